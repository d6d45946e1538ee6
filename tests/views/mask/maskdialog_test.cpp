// The mask template dialog on the shared mask file: saving the document's
// mask, choosing a template for it, renaming and deleting templates, and a
// rewrite that cannot be made.
#include "MaskFixture.h"
#include "storage/utils/FileUtils.h"
#include "storage/utils/InfoStruct.h"
#include "support/TDate.h"
#include "views/mask/MaskFile.h"
#include "views/mask/win32/MaskDialog.h"

#include <filesystem>

namespace views_test {
namespace {

// The tests run the real dialog in its save, choose and edit modes against a mask file in a
// scratch directory. Run registers what to do in the dialog, answers message boxes with Yes and
// executes the dialog; code in the lambda sees the open dialog, code after Run sees the file and
// the document it left. Templates made here use one field, so every other field counts as unused.
// Results are read back from the file with a list of their own, not taken from the dialog.
std::unique_ptr<TKLXMaskInfo> Template(const char* title, const char* fieldTitle)
{
    auto mask = std::make_unique<TKLXMaskInfo>();
    std::snprintf(mask->Title, sizeof mask->Title, "%s", title);
    std::snprintf(mask->Description, sizeof mask->Description, "Beschreibung von %s", title);
    KLXFieldInfoStruct& layout = mask->Layouts[0];
    layout.InUse = 1;
    layout.Type = FieldNumber;
    layout.WindowRect = TRect(40, 30, 200, 54);
    layout.ClientRect = TRect(41, 31, 199, 53);
    std::snprintf(layout.Title, sizeof layout.Title, "%s", fieldTitle);
    return mask;
}

std::vector<std::string> ListTitles(HWND dialog)
{
    std::vector<std::string> titles;
    const int count = int(SendDlgItemMessageA(dialog, 102, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // LB_GETTEXT is not told the size of the buffer, so titles in these tests have to fit into
        // 64 bytes with their terminator.
        char text[64] = "";
        SendDlgItemMessageA(dialog, 102, LB_GETTEXT, WPARAM(i), LPARAM(text));
        titles.push_back(text);
    }
    return titles;
}

int Selected(HWND dialog)
{
    // Without a selection this is LB_ERR, which is -1.
    return int(SendDlgItemMessageA(dialog, 102, LB_GETCURSEL, 0, 0));
}

void SelectEntry(HWND dialog, int i)
{
    SendDlgItemMessageA(dialog, 102, LB_SETCURSEL, WPARAM(i), 0);
    // LB_SETCURSEL sends no LBN_SELCHANGE, so the notice a click would cause is sent by hand.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(102, LBN_SELCHANGE), LPARAM(GetDlgItem(dialog, 102)));
}

class MaskTemplates : public Mask {
protected:
    void SetUp() override
    {
        // The data path is shared by all managers and is set before the base fixture runs, so that
        // the mask file lies in the scratch directory.
        TKLXFileDataManager::SetDataPath(string((scratch.Path("daten") + "\\").c_str()));
        std::filesystem::create_directories(scratch.Path("daten"));
        Mask::SetUp();
        // Asked for after the base SetUp, because it needs the document in data.
        maskFile = data->Path(TKLXFileDataManager::MaskFilePath).c_str();
    }
    void TearDown() override
    {
        Mask::TearDown();
        // The path outlives the test, so the default from a fresh TInfoStruct is put back for
        // whatever runs next.
        TKLXFileDataManager::SetDataPath(TInfoStruct().DataPath);
    }
    void WriteTemplates(std::initializer_list<std::pair<const char*, const char*>> templates)
    {
        TMaskList list;
        for (const auto& t : templates)
            list.Add(Template(t.first, t.second));
        ASSERT_TRUE(list.Write(maskFile.c_str()));
    }
    int Run(std::uint16_t mode, DialogAnswers::Answer answer)
    {
        // Both answers have to be in place before Execute, which returns when the dialog is
        // closed.
        answers->On(TMaskDialog::ResourceId, std::move(answer));
        answers->OnMessageBox([this](const std::string& text, const std::string&) {
            // The texts pile up over several runs; a test that looks at one run alone clears boxes
            // first.
            boxes.push_back(text);
            return IDYES;
        });
        const int result = TMaskDialog(window, mode, window->Manager.get()).Execute();
        Pump();
        return result;
    }
    TMaskList ReadBack()
    {
        TMaskList list;
        TFile file(maskFile.c_str(), TFile::ReadOnly);
        EXPECT_TRUE(list.Read(file));
        return list;
    }

    std::string maskFile;
    std::vector<std::string> boxes;
};

TEST_F(MaskTemplates, SavingCreatesTheFileAndAddsTheMask)
{
    Start();
    ASSERT_FALSE(FileExists(maskFile.c_str()));
    std::string caption, proposal;
    // Both start with the opposite of what is expected, so a dialog that did not open fails the
    // test.
    bool listEnabled = true, deleteShown = true;
    const int result = Run(TMaskDialog::SaveMode, [&](HWND dialog) {
        caption = TextOf(dialog);
        // Read before the typing below replaces the proposed title.
        proposal = TextOf(GetDlgItem(dialog, 100));
        listEnabled = IsWindowEnabled(GetDlgItem(dialog, 102));
        deleteShown = IsWindowVisible(GetDlgItem(dialog, 103));
        DialogAnswers::TypeText(GetDlgItem(dialog, 100), "Alles drin");
        DialogAnswers::TypeText(GetDlgItem(dialog, 101), "Neun Felder");
        Pump(50);
        SaveWindowShot(dialog, "test_views_mask_dialog_save");
        DialogAnswers::Click(dialog, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(caption, "Aktuelle Maske speichern");
    const TDate today = TDate::Today();
    // Day and month are expected without leading zeros.
    EXPECT_EQ(proposal, "Maske erstellt am: " + std::to_string(today.Day()) + "." + std::to_string(today.Month()) +
                            "." + std::to_string(today.Year()));
    EXPECT_FALSE(listEnabled);
    EXPECT_FALSE(deleteShown);
    // Two bytes stand before the one stored mask.
    EXPECT_EQ(ReadAll(maskFile).size(), 2 + TKLXMaskInfo::StoredSize);
    TMaskList list = ReadBack();
    ASSERT_EQ(list.Count(), 1);
    EXPECT_STREQ(list.At(0).Title, "Alles drin");
    EXPECT_STREQ(list.At(0).Description, "Neun Felder");
    for (int n : {int(NameSlot), int(PhotoSlot), int(PlainSlot)}) {
        EXPECT_STREQ(list.At(0).Layouts[std::size_t(n)].Title, Layout(n).Title);
        EXPECT_EQ(list.At(0).Layouts[std::size_t(n)].WindowRect, Layout(n).WindowRect);
    }
}

TEST_F(MaskTemplates, ChoosingLaysTheDocumentOut)
{
    // Written out of order on purpose for the list check below, which expects the titles sorted.
    WriteTemplates({{"Kunden", "Kundennummer"}, {"Adressen", "Strasse"}});
    Start();
    std::string caption, description;
    bool readOnly = false;
    const int result = Run(TMaskDialog::ChooseMode, [&](HWND dialog) {
        caption = TextOf(dialog);
        EXPECT_EQ(ListTitles(dialog), (std::vector<std::string>{"Adressen", "Kunden"}));
        EXPECT_EQ(Selected(dialog), 0);
        // Entry 0 is selected at the start, so taking entry 1 shows that the selection decides and
        // not the default.
        SelectEntry(dialog, 1);
        description = TextOf(GetDlgItem(dialog, 101));
        readOnly = (GetWindowLongA(GetDlgItem(dialog, 100), GWL_STYLE) & ES_READONLY) != 0;
        Pump(50);
        SaveWindowShot(dialog, "test_views_mask_dialog_choose");
        DialogAnswers::Click(dialog, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(caption, "Maskenvorlage ausw\xE4hlen");
    EXPECT_EQ(description, "Beschreibung von Kunden");
    EXPECT_TRUE(readOnly);
    EXPECT_STREQ(Layout(0).Title, "Kundennummer");
    EXPECT_EQ(Layout(0).Type, FieldNumber);
    EXPECT_FALSE(Layout(PhotoSlot).IsUsed()) << "the template's unused field";
    EXPECT_FALSE(IsWindowVisible(Handle(PhotoSlot)));
    RECT r;
    GetWindowRect(Handle(0), &r);
    // GetWindowRect gives screen coordinates, while the template's 40, 30 counts from the parent's
    // client area.
    POINT corner{r.left, r.top};
    ScreenToClient(window->GetHandle(), &corner);
    EXPECT_EQ(corner.x, 40);
    EXPECT_EQ(corner.y, 30);
    Pump();
    SaveWindowShot(window->GetHandle(), "test_views_mask_dialog_chosen_mask");
}

TEST_F(MaskTemplates, AnEmptyFileClosesTheDialogAtOnce)
{
    Start();
    ASSERT_TRUE(CreateMaskFile(maskFile.c_str()));
    // The lambda would press OK, yet the result is IDCANCEL: the dialog closes by itself when
    // there is nothing to choose. In this mode it does so without a message.
    EXPECT_EQ(Run(TMaskDialog::ChooseMode, [](HWND dialog) { DialogAnswers::Click(dialog, IDOK); }), IDCANCEL);
    EXPECT_TRUE(boxes.empty());
    // Edit mode closes the same way, but tells the user why.
    EXPECT_EQ(Run(TMaskDialog::EditMode, [](HWND dialog) { DialogAnswers::Click(dialog, IDOK); }), IDCANCEL);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Es wurde noch keine Maske gesichert!"}));
}

TEST_F(MaskTemplates, EditingRenamesAndDeletes)
{
    WriteTemplates({{"Adressen", "a"}, {"Kunden", "k"}, {"Lager", "l"}});
    Start();
    const std::string before = ReadAll(maskFile);
    // Cancelled: the file stays.
    Run(TMaskDialog::EditMode, [](HWND dialog) {
        // The question is answered with Yes, so the entry leaves the list; Cancel must still keep
        // that from reaching the file.
        DialogAnswers::Click(dialog, 103);
        DialogAnswers::Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(ReadAll(maskFile), before);
    // The cancelled run has already asked once, and the count below is for the next run.
    boxes.clear();
    Run(TMaskDialog::EditMode, [&](HWND dialog) {
        // The first entry, \"Adressen\", is selected. Renamed to \"Zettel\" it sorts behind
        // \"Lager\" and moves from row 0 to row 2.
        DialogAnswers::TypeText(GetDlgItem(dialog, 100), "Zettel");
        DialogAnswers::Click(dialog, 104);
        EXPECT_EQ(ListTitles(dialog), (std::vector<std::string>{"Kunden", "Lager", "Zettel"}));
        EXPECT_EQ(Selected(dialog), 2) << "the renamed one stays selected";
        Pump(50);
        SaveWindowShot(dialog, "test_views_mask_dialog_edit");
        // This deletes the entry just renamed. No row follows it, so nothing is selected and the
        // title field is emptied and disabled.
        DialogAnswers::Click(dialog, 103);
        EXPECT_EQ(Selected(dialog), -1) << "the last one deleted";
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 100)));
        EXPECT_EQ(TextOf(GetDlgItem(dialog, 100)), "");
        DialogAnswers::Click(dialog, IDOK);
    });
    // One question for the deletion; renaming asks nothing.
    EXPECT_EQ(boxes, (std::vector<std::string>{"Soll ich diesen Eintrag wirklich l\xF6schen?"}));
    TMaskList list = ReadBack();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_STREQ(list.At(0).Title, "Kunden");
    EXPECT_STREQ(list.At(1).Title, "Lager");
}

// A rewrite that cannot be made is told, and the old file stays whole.
TEST_F(MaskTemplates, AFailedRewriteIsReportedAndKeepsTheFile)
{
    WriteTemplates({{"Adressen", "a"}});
    Start();
    const std::string before = ReadAll(maskFile);
    // A read-only file makes the rewrite fail.
    SetFileAttributesA(maskFile.c_str(), FILE_ATTRIBUTE_READONLY);
    const int result = Run(TMaskDialog::SaveMode, [](HWND dialog) { DialogAnswers::Click(dialog, IDOK); });
    // Lifted before the checks, so that a failed ASSERT does not leave a read-only file behind.
    SetFileAttributesA(maskFile.c_str(), FILE_ATTRIBUTE_NORMAL);
    // OK was pressed, but a save that failed must not be reported as done.
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(boxes.size(), 1u);
    // rfind from position 0 finds the text just at the start; what follows the line break is left
    // open.
    EXPECT_EQ(boxes[0].rfind("Die Maskendatei konnte nicht geschrieben werden:\n", 0), 0u) << boxes[0];
    EXPECT_EQ(ReadAll(maskFile), before);
}

}  // namespace
}  // namespace views_test
