// The floating "Gehezu-Liste" of a running program: command 129 shows and
// hides it, it follows the record view, a pick in it moves the view, and
// what the user changes in it (a column's width, the settings dialog's
// colours and font) goes into the document's data file.
#include "app/AppTestUtil.h"

#include "app/RecordView.h"
#include "views/fields/FieldView.h"
#include "tests/views/list/ListDocument.h"

#include <dlgs.h>

using namespace list_test;

namespace {

std::string MakeListBook(int records)
{
    const std::string path = ScratchDir() + "Liste.klx";
    DeleteFileA(path.c_str());
    DeleteFileA((path.substr(0, path.size() - 4) + ".kli").c_str());
    TPlainDocumentOwner owner(path.c_str());
    TKLXFileDataManager manager(&owner);
    if (!manager.Open(nullptr))
        return path;
    LayOut(manager);
    for (int i = 0; i < 3; ++i) {
        KLXFieldInfoStruct& layout = manager.Head.Layouts[i];
        layout.WindowRect = TRect(300, 20 + 40 * i, 500, 44 + 40 * i);
        layout.ClientRect = layout.WindowRect;
    }
    Append(manager, records);
    owner.SetDirty(true);
    manager.Save();
    return path;
}

std::string Caption(HWND window)
{
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// The colour dialog gets red, green and blue typed, the font dialog Tahoma
// of 16 points picked from its lists.
int AnswerCommonDialog(HWND dialog)
{
    if (GetDlgItem(dialog, 706)) {
        const char* parts[] = {"250", "240", "10"};
        for (int i = 0; i < 3; ++i)
            DialogAnswers::TypeText(GetDlgItem(dialog, 706 + i), parts[i]);
        return IDOK;
    }
    HWND faces = GetDlgItem(dialog, cmb1);
    HWND sizes = GetDlgItem(dialog, cmb3);
    if (!faces || !sizes)
        return IDCANCEL;
    const LRESULT face = SendMessageA(faces, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("Tahoma"));
    SendMessageA(faces, CB_SETCURSEL, WPARAM(face), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), LPARAM(faces));
    const LRESULT at = SendMessageA(sizes, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("16"));
    SendMessageA(sizes, CB_SETCURSEL, WPARAM(at), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(cmb3, CBN_SELCHANGE), LPARAM(sizes));
    return IDOK;
}

class FloatingList : public RunningApp {
protected:
    TListWindow* List() const { return View()->GetRecordList(); }
    bool Checked() const
    {
        return (GetMenuState(GetMenu(Main()), 129, MF_BYCOMMAND) & MF_CHECKED) != 0;
    }
    // The program on a new document of that many records, its list shown.
    void ShowList(int records)
    {
        path = MakeListBook(records);
        Start(path.c_str());
        PumpFor(200);
        ASSERT_NE(View(), nullptr);
        Command(129);
        PumpFor(100);
        ASSERT_NE(List(), nullptr);
    }
    // A click on the row of a shown record, as the mouse gives it.
    void ClickRecord(std::int32_t record)
    {
        const TListWindowManager& m = *List()->GetManager();
        const int h = m.Info->RowHeight;
        const LPARAM at = MAKELPARAM(20, m.DataRect.top + (record - m.TopRecord) * h + h / 2);
        SendMessageA(List()->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(List()->GetHandle(), WM_LBUTTONUP, 0, at);
        app->PumpWaitingMessages();
    }

    std::string path;
};

TEST_F(FloatingList, FollowsTheRecordViewAndMovesItOnAPick)
{
    ASSERT_NO_FATAL_FAILURE(ShowList(8));
    EXPECT_EQ(Caption(List()->GetHandle()), "Gehezu-Liste");
    EXPECT_TRUE(Checked());
    EXPECT_EQ(List()->GetManager()->Current, 0);
    Command(114);  // next record
    EXPECT_EQ(View()->CurrentRecord, 1);
    EXPECT_EQ(List()->GetManager()->Current, 1);
    Command(116);  // last record
    EXPECT_EQ(List()->GetManager()->Current, 7);
    ClickRecord(3);
    EXPECT_EQ(View()->CurrentRecord, 3);
    EXPECT_EQ(Caption(GetDlgItem(View()->GetHandle(), FieldViewIdBase + 0)), "Name003");
    PumpFor(100);
    SaveWindowShot(View()->GetHandle(), "list-floating");
    Command(129);
    PumpFor(100);
    EXPECT_EQ(List(), nullptr);
    EXPECT_FALSE(Checked());
    EXPECT_EQ(GetDlgItem(View()->GetHandle(), TListWindow::ControlId), nullptr) << "the window went";
}

// Storing the edited record moves it to the end of the sort order; the
// record picked is still the one the user saw in the list.
TEST_F(FloatingList, APickAfterAnEditShowsTheRecordPicked)
{
    ASSERT_NO_FATAL_FAILURE(ShowList(8));
    Command(114);
    ASSERT_EQ(View()->CurrentRecord, 1);
    DialogAnswers::TypeText(GetDlgItem(View()->GetHandle(), FieldViewIdBase + 0), "Zander");
    ClickRecord(3);
    EXPECT_EQ(Caption(GetDlgItem(View()->GetHandle(), FieldViewIdBase + 0)), "Name003");
    EXPECT_EQ(View()->CurrentRecord, 2);
    EXPECT_EQ(List()->GetManager()->Current, 2);
}

TEST_F(FloatingList, ItsWidthsColoursAndFontAreStoredWithTheDocument)
{
    ASSERT_NO_FATAL_FAILURE(ShowList(5));
    TListWindowManager& m = *List()->GetManager();
    const int h = m.Info->RowHeight;
    const std::int16_t rowHeight = m.Info->RowHeight;
    HWND list = List()->GetHandle();
    SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(80, h / 2));
    SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(60, h / 2));
    SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(60, h / 2));
    EXPECT_EQ(m.Info->Stored.ColumnWidth[0], 60);
    EXPECT_TRUE(View()->GetKartolixDocument().IsDirty());

    {
        DialogAnswers answers;
        answers.OnMessageBox([](const std::string&, const std::string&) { return AnswerCommonDialog(GetActiveWindow()); });
        answers.On(TListWindowManager::SettingsDialogId, [](HWND dialog) {
            DialogAnswers::Click(dialog, 102);
            DialogAnswers::Click(dialog, 100);
            DialogAnswers::Click(dialog, IDOK);
        });
        const TRect button = m.GetButtonRect();
        SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(button.left + 2, button.top + 2));
        app->PumpWaitingMessages();
    }
    EXPECT_EQ(m.Info->Stored.SelBackColor, RGB(250, 240, 10));
    EXPECT_EQ(m.Info->Stored.FontRecord.PointSize, 160);
    EXPECT_STREQ(m.Info->Stored.FontRecord.LogFont.lfFaceName, "Tahoma");
    EXPECT_GT(m.Info->RowHeight, rowHeight);
    PumpFor(100);
    SaveWindowShot(View()->GetHandle(), "list-settings-applied");
    Command(24333);  // save
    EXPECT_FALSE(View()->GetKartolixDocument().IsDirty());
    Command(24339);  // close
    PumpFor(200);
    ASSERT_TRUE(DocumentWindows().empty());

    TPlainDocumentOwner owner(path.c_str());
    TKLXFileDataManager stored(&owner);
    ASSERT_TRUE(stored.Open(nullptr));
    EXPECT_EQ(stored.Head.RecordList.ColumnWidth[0], 60);
    EXPECT_EQ(stored.Head.RecordList.SelBackColor, RGB(250, 240, 10));
    EXPECT_EQ(stored.Head.RecordList.FontRecord.PointSize, 160);
    EXPECT_STREQ(stored.Head.RecordList.FontRecord.LogFont.lfFaceName, "Tahoma");
}

}  // namespace
