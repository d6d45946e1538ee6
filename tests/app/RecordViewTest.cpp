// The record view as a new user meets it: a document opened from the file
// menu, records inserted and typed into the field views, saved, closed and
// reopened, browsed with the keys and the menu, edited, duplicated, deleted
// and calculated on; then the files on disk are read back. And a new
// document, which asks how many fields it gets.
#include "DocumentFixture.h"

#include "app/RecordView.h"
#include "calc/SymbolTable.h"
#include "framework/ControlBar.h"
#include "framework/DC.h"
#include "framework/InputDialog.h"
#include "storage/lists/CalcData.h"
#include "views/fields/FieldView.h"
#include "views/props/win32/DatypDialog.h"

#include <cstdio>

namespace {

enum Field { Name, Amount, Born };

// A document with a Text, a Zahl and a Datum field, laid out one below the
// other, sorted by name, a step of 2 for the Tab moves and the calculation
// "Betrag := #Betrag + 1;"; no records.
std::string MakeAddressBook()
{
    const std::string path = FreshDocumentPath("Adressen.klx");
    TPlainDocumentOwner owner(path.c_str());
    TKLXFileDataManager manager(&owner);
    if (!manager.Open(nullptr))
        return path;
    const struct {
        const char* title;
        std::uint16_t type;
        int top;
    } fields[] = {{"Name", FieldText, 20}, {"Betrag", FieldNumber, 60}, {"Geboren", FieldDate, 100}};
    for (int i = 0; i < 3; ++i)
        LayOutField(manager, i, fields[i].type, fields[i].title, TRect(100, fields[i].top, 300, fields[i].top + 24),
                    FieldFlag::Default | FieldFlag::Assignable);
    manager.Head.Header.RecordStep = 2;
    TKLXMapFile& calculations = *manager.Lists[TKLXFileDataManager::CalcList];
    auto entry = std::make_unique<TKLXMap>(calculations.ListType());
    entry->Title = "Plus eins";
    entry->Calc()->Statement = "Betrag := #Betrag + 1;";
    calculations.CurrentIndex = std::int16_t(calculations.Insert(std::move(entry)));
    calculations.Changed = 1;
    owner.SetDirty(true);
    manager.Save();
    return path;
}

struct StoredRecord {
    std::string name, amount, born;
    bool operator==(const StoredRecord&) const = default;
};

// The records as the document's own reader finds them, in index order.
std::vector<StoredRecord> ReadRecords(const std::string& path)
{
    TPlainDocumentOwner owner(path.c_str());
    TKLXFileDataManager manager(&owner);
    std::vector<StoredRecord> records;
    if (!manager.Open(nullptr))
        return records;
    for (std::int32_t i = 0; i < manager.RecordCount(); ++i) {
        if (!manager.ReadRecord(i, false))
            break;
        records.push_back({manager.Values[Name].Text.c_str(), manager.Values[Amount].Text.c_str(),
                           manager.Values[Born].Text.c_str()});
    }
    return records;
}

std::string WindowText(HWND window)
{
    char text[512] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

class RecordView : public DocumentApp {
protected:
    HWND FieldWindow(Field field) const { return GetDlgItem(View()->GetHandle(), FieldViewIdBase + field); }
    std::string FieldText(Field field) const { return WindowText(FieldWindow(field)); }
    std::string RecordText() const { return ProgramObjects().RecordText->GetText(); }
    // A key pressed in the focused window, through the frame's accelerators.
    void Press(UINT key)
    {
        HWND focus = GetFocus();
        PostMessageA(focus ? focus : Main(), WM_KEYDOWN, key, 1);
        PostMessageA(focus ? focus : Main(), WM_KEYUP, key, 0xC0000001);
        app->PumpWaitingMessages();
    }
    void Type(Field field, const std::string& text) { DialogAnswers::TypeText(FieldWindow(field), text); }
    void TypeRecord(const std::string& name, const std::string& amount, const std::string& born)
    {
        Type(Name, name);
        Type(Amount, amount);
        Type(Born, born);
    }
    // Opens the document through the file menu's dialog, which comes to
    // the answers with the message boxes.
    void OpenFromMenu(const std::string& path)
    {
        opening = path;
        Command(24332);
        PumpFor(300);
        opening.clear();
    }
    // Message boxes are answered Yes; everything shown is kept.
    void AnswerMessages()
    {
        answers.OnMessageBox([this](const std::string& text, const std::string&) {
            if (opening.empty()) {
                shown.push_back(text);
                return IDYES;
            }
            HWND dialog = GetActiveWindow();
            SetDlgItemTextA(dialog, 0x480, opening.c_str());
            SetDlgItemTextA(dialog, 0x47c, opening.c_str());
            return IDOK;
        });
    }

    DialogAnswers answers;
    std::string opening;
    std::vector<std::string> shown;
};

TEST_F(RecordView, ANewUsersWholeRoad)
{
    const std::string path = MakeAddressBook();
    Start();
    AnswerMessages();
    OpenFromMenu(path);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(RecordText(), "Satz Nr. 1 von 1") << "an empty document gets its first record";
    EXPECT_FALSE(Enabled(118)) << "the only record cannot be deleted";
    EXPECT_TRUE(Enabled(24351)) << "the search dialog opens";

    // Three records typed in: each insert stores the one before.
    TypeRecord("Zander", "3", "31.12.1999");
    Pick(117);
    TypeRecord("Albers", "12", "1.1.2000");
    Pick(117);
    TypeRecord("Meier", "3.5", "7.3.1996");
    Pick(117);
    EXPECT_EQ(RecordText(), "Satz Nr. 1 von 4") << "an empty name sorts first";
    SaveWindowShot(Main(), "test_app_record_view_new_record");
    Pick(24333);
    EXPECT_FALSE(View()->GetDocument().IsDirty());
    Pick(24339);
    PumpFor(200);
    ASSERT_TRUE(DocumentWindows().empty());
    EXPECT_EQ(ReadRecords(path), (std::vector<StoredRecord>{{"", "", ""},
                                                            {"Albers", "12.00", "1.1.2000"},
                                                            {"Meier", "3.50", "7.3.1996"},
                                                            {"Zander", "3.00", "31.12.1999"}}));

    // Reopened from the recent files; the keys and the Tab step move.
    Command(150);
    PumpFor(300);
    ASSERT_NE(View(), nullptr);
    SetFocus(FieldWindow(Name));
    EXPECT_EQ(RecordText(), "Satz Nr. 1 von 4");
    const struct {
        UINT key;  // 0: the command instead
        UINT command;
        const char* record;
        const char* name;
    } moves[] = {
        {VK_F9, 0, "Satz Nr. 4 von 4", "Zander"}, {VK_F8, 0, "Satz Nr. 1 von 4", ""},
        {VK_F6, 0, "Satz Nr. 2 von 4", "Albers"}, {0, 115, "Satz Nr. 4 von 4", "Zander"},
        {VK_F7, 0, "Satz Nr. 3 von 4", "Meier"},  {0, 112, "Satz Nr. 1 von 4", ""},
    };
    for (const auto& move : moves) {
        if (move.key)
            Press(move.key);
        else
            Pick(move.command);
        EXPECT_EQ(RecordText(), move.record);
        EXPECT_EQ(FieldText(Name), move.name) << move.record;
    }
    EXPECT_FALSE(Enabled(112)) << "no record two before the first";
    EXPECT_FALSE(Enabled(111));

    // Albers edited (the move stores it), Meier duplicated, the empty one deleted.
    Press(VK_F6);
    Type(Amount, "7");
    Press(VK_F6);
    EXPECT_EQ(FieldText(Name), "Meier");
    Pick(101);
    EXPECT_EQ(RecordText(), "Satz Nr. 4 von 5");
    Press(VK_F8);
    EXPECT_TRUE(shown.empty());
    Pick(118);
    EXPECT_EQ(shown, (std::vector<std::string>{"Soll ich diesen Datensatz wirklich l\xF6schen?"}));
    EXPECT_EQ(RecordText(), "Satz Nr. 1 von 4");
    EXPECT_EQ(FieldText(Name), "Albers");

    // The calculation on all records, then saved and closed.
    Pick(127);
    EXPECT_EQ(RecordText(), "Satz Nr. 1 von 4");
    EXPECT_EQ(FieldText(Name), "Albers");
    EXPECT_EQ(FieldText(Amount), "8.00");
    EXPECT_EQ(FieldText(Born), "1.1.2000");
    SaveWindowShot(Main(), "test_app_record_view_calculated");
    Pick(24333);
    Pick(24339);
    PumpFor(200);
    EXPECT_TRUE(DocumentWindows().empty());
    EXPECT_EQ(shown.size(), 1u) << "nothing asked to save";
    EXPECT_EQ(ReadRecords(path), (std::vector<StoredRecord>{{"Albers", "8.00", "1.1.2000"},
                                                            {"Meier", "4.50", "7.3.1996"},
                                                            {"Meier", "4.50", "7.3.1996"},
                                                            {"Zander", "4.00", "31.12.1999"}}));
}

TEST_F(RecordView, ANewDocumentAsksForItsFieldCount)
{
    Start();
    std::string prompt;
    answers.On(TInputDialog::TemplateId, [&](HWND dialog) {
        prompt = WindowText(GetDlgItem(dialog, TInputDialog::PromptId));
        EXPECT_EQ(WindowText(GetDlgItem(dialog, TInputDialog::EditId)), "4");
        DialogAnswers::TypeText(GetDlgItem(dialog, TInputDialog::EditId), "200");
        DialogAnswers::Click(dialog, IDOK);
    });
    answers.On(TDatypDialog::ResourceId, [](HWND dialog) { DialogAnswers::Click(dialog, IDOK); });
    Command(24331);
    PumpFor(300);
    EXPECT_EQ(prompt, "Geben Sie die Anzahl der Datenfelder ein!");
    ASSERT_NE(View(), nullptr);
    int used = 0;
    for (int n = 0; n < KLXFieldCount; ++n)
        used += View()->GetFieldViewManager()->GetFieldInfo(n).IsUsed();
    EXPECT_EQ(used, 64) << "200 fields are 64";
    EXPECT_EQ(RecordText(), "Satz Nr. 1 von 1");
    SaveWindowShot(Main(), "test_app_record_view_new_document");

    // The mask is taller than the window: scrolling moves the fields and
    // the mask origin with them.
    SendMessageA(View()->GetHandle(), WM_VSCROLL, SB_LINEDOWN, 0);
    Pump();
    EXPECT_EQ(View()->GetFieldViewManager()->GetMaskOrigin(), TPoint(0, -10));

    // Cancelled, the new window closes again.
    answers.On(TInputDialog::TemplateId, [](HWND dialog) { DialogAnswers::Click(dialog, IDCANCEL); });
    answers.OnMessageBox([](const std::string&, const std::string&) { return IDNO; });
    Command(24331);
    PumpFor(300);
    EXPECT_EQ(DocumentWindows().size(), 1u);
}

TEST_F(RecordView, TheViewsMenuJoinsTheMainMenu)
{
    const std::string path = MakeAddressBook();
    Start(path.c_str());
    PumpFor(200);
    ASSERT_NE(View(), nullptr);
    HMENU bar = GetMenu(Main());
    std::vector<std::string> popups;
    for (int i = 0, n = GetMenuItemCount(bar); i < n; ++i) {
        char text[64] = "";
        GetMenuStringA(bar, UINT(i), text, sizeof text, MF_BYPOSITION);
        popups.push_back(text);
    }
    EXPECT_EQ(popups, (std::vector<std::string>{"&Datei", "&Bearbeiten", "&Gehezu", "&Suchen", "&Einstellungen",
                                                "E&xtras", "&Fenster", "&Hilfe"}));
    // Answered now: the record and field commands, the calculations.
    for (UINT id : {117u, 101u, 109u, 126u, 127u, 107u, 134u, 135u, 24334u, 129u, 140u, 120u, 128u, 138u, 110u,
                    122u, 123u, 24351u, 24337u, 137u, 131u, 132u, 133u, 139u, 24352u, 141u, 143u, 144u})
        EXPECT_TRUE(Enabled(id)) << id;
    // Greyed here: picture printing without a focused picture field, hiding or showing a search dialog that is not open.
    for (UINT id : {148u, 145u, 146u})
        EXPECT_FALSE(Enabled(id)) << id;

    // The mask moved: -20 to the left, a text without a number not at all.
    RECT before, after;
    GetWindowRect(FieldWindow(Name), &before);
    answers.On(TInputDialog::TemplateId, [](HWND dialog) {
        DialogAnswers::TypeText(GetDlgItem(dialog, TInputDialog::EditId), "-20");
        DialogAnswers::Click(dialog, IDOK);
    });
    View()->GetDocument().SetDirty(false);
    Pick(134);
    GetWindowRect(FieldWindow(Name), &after);
    EXPECT_EQ(after.left, before.left - 20);
    EXPECT_EQ(after.top, before.top);
    EXPECT_TRUE(View()->GetDocument().IsDirty());
    answers.On(TInputDialog::TemplateId, [](HWND dialog) {
        DialogAnswers::TypeText(GetDlgItem(dialog, TInputDialog::EditId), "abc");
        DialogAnswers::Click(dialog, IDOK);
    });
    Pick(135);
    GetWindowRect(FieldWindow(Name), &before);
    EXPECT_EQ(before.top, after.top);

    // In mask edit mode no record command works; the mode itself does.
    Pick(107);
    EXPECT_FALSE(Enabled(117));
    EXPECT_FALSE(Enabled(126));
    EXPECT_TRUE(Enabled(107));
    SaveWindowShot(Main(), "test_app_record_view_edit_mode");
    Pick(107);
    EXPECT_TRUE(Enabled(117));
}

// Extras > "Berechnung bearbeiten" and Einstellungen > "Listenansicht" open
// their dialogs on the document; cancelled, they leave it as it was.
TEST_F(RecordView, TheCalculationAndListColumnDialogsOpen)
{
    const std::string path = MakeAddressBook();
    Start(path.c_str());
    PumpFor(200);
    ASSERT_NE(View(), nullptr);
    View()->GetDocument().SetDirty(false);
    for (int dialogId : {1500, 2300})
        answers.On(dialogId, [](HWND dialog) { DialogAnswers::Click(dialog, IDCANCEL); });
    Pick(128);
    Pick(138);
    EXPECT_EQ(answers.DialogsAnswered(), (std::vector<int>{1500, 2300}));
    EXPECT_FALSE(View()->GetDocument().IsDirty());
}

// The grid of the mask edit mode: a black dot every WIDTH pixels across the
// client area; none when the grid is off or its width is not positive.
TEST_F(RecordView, TheGridDotsTheClientArea)
{
    const std::string path = MakeAddressBook();
    Start(path.c_str());
    PumpFor(200);
    ASSERT_NE(View(), nullptr);
    RECT client;
    GetClientRect(View()->GetHandle(), &client);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    auto dots = [&] {
        PatBlt(memory, 0, 0, client.right, client.bottom, WHITENESS);
        TDC dc(memory);
        View()->PaintGrid(dc);
        int count = 0;
        for (int x = 0; x < client.right; ++x)
            for (int y = 0; y < client.bottom; ++y)
                count += GetPixel(memory, x, y) == RGB(0, 0, 0);
        return count;
    };
    const int columns = (client.right + 9) / 10, rows = (client.bottom + 9) / 10;
    EXPECT_EQ(dots(), columns * rows);
    EXPECT_EQ(GetPixel(memory, 20, 10), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(memory, 25, 10), RGB(255, 255, 255));
    ProgramSettings().GridWidth = 0;
    EXPECT_EQ(dots(), 0) << "a width of 0 draws nothing (and ends)";
    ProgramSettings().GridWidth = 10;
    ProgramSettings().GridUse = 0;
    EXPECT_EQ(dots(), 0);
    ProgramSettings().GridUse = 1;
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

}  // namespace

namespace {

// The search settings in the settings file, under a section of the
// document's path: the defaults, every key written in its order, read back;
// a missing number and an empty text keep what was there.
TEST(SearchValues, DefaultsSaveAndLoad)
{
    SettingsFileGuard settings;
    const char section[] = "C:\\DATEN\\ADRESSEN.KLX";
    TSearchValues values;
    EXPECT_EQ(values.SearchIndex, 0);
    EXPECT_EQ(values.SearchInAll, 1);
    EXPECT_EQ(values.SearchOp, 1);
    EXPECT_EQ(values.OnlyNumbers, 1);
    EXPECT_EQ(values.Exclusiv, 1);
    EXPECT_EQ(values.DlgX, 200);
    EXPECT_EQ(values.DlgY, 200);
    const std::string dbf = values.DbfExpName.str();
    EXPECT_NE(dbf.find("UNBEN"), std::string::npos) << dbf;
    EXPECT_EQ(dbf.substr(dbf.size() - 4), ".DBF");
    EXPECT_EQ(values.TxtExpName.str().substr(values.TxtExpName.length() - 4), ".TXT");

    values.SearchWord = "Meier";
    values.SearchOp = 3;
    values.DlgX = 340;
    values.Save(section);
    EXPECT_EQ(IniValue(section, "SEARCH_WORD"), "Meier");
    EXPECT_EQ(IniValue(section, "SEARCH_OP"), "3");
    EXPECT_EQ(IniValue(section, "DLG_X"), "340");
    const std::string file = ReadFileText(SettingsFileName().str());
    std::size_t at = 0;
    for (const char* key : {"SEARCHINDEX=", "SEARCH_IN_ALL=", "SEARCH_WORD=", "SEARCH_OP=", "FIELD_TYPE=", "BIG_SMALL=",
                            "WHOLE_WORD=", "ONLY_NUMBERS=", "ONLY_DATE=", "EXTENDED_SEARCH=", "EXCLUSIV=",
                            "ACTIONINDEX=", "DLG_X=", "DLG_Y=", "DBF_EXP_NAME=", "RTF_EXP_NAME=", "TXT_EXP_NAME="}) {
        const std::size_t found = file.find(key, at);
        ASSERT_NE(found, std::string::npos) << key << " in its place";
        at = found;
    }

    TSearchValues loaded;
    loaded.Load(section);
    EXPECT_EQ(loaded.SearchWord.str(), "Meier");
    EXPECT_EQ(loaded.SearchOp, 3);
    EXPECT_EQ(loaded.DlgX, 340);

    WritePrivateProfileStringA(section, "SEARCH_WORD", "", SettingsFileName().c_str());
    WritePrivateProfileStringA(section, "DLG_Y", nullptr, SettingsFileName().c_str());
    loaded.DlgY = 55;
    loaded.Load(section);
    EXPECT_EQ(loaded.SearchWord.str(), "Meier");
    EXPECT_EQ(loaded.DlgY, 55);
}

}  // namespace
