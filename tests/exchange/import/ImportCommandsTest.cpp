// The imports and the clipboard export in the running program: the dBase
// import from the menu through the file dialog and the link dialog, the
// link dialog's modes, messages and links driven through its controls, and
// the clipboard's text after the clipboard export.
#include "tests/app/DocumentFixture.h"

#include "exchange/dbase/DBase.h"
#include "exchange/export/win32/ExportCommands.h"
#include "exchange/import/Import.h"
#include "exchange/import/win32/LinkDialog.h"
#include "framework/InputDialog.h"
#include "storage/lists/PrintData.h"
#include "tests/calc/CalcDocument.h"
#include "tests/common/WindowShot.h"

#include <cstring>
#include <fstream>

namespace {

// Drives three imports, the link dialog and the clipboard export in the started program. The
// import tests register their answers first, since the dialogs open one after another while the
// picked command runs, and then read all records back through Data() in index order. The values
// seen inside a dialog are kept in locals of the test and compared after it has closed. One test
// calls RunLinkDialog directly with lists of its own, so that the links can be inspected
// afterwards.
enum : int { IdSource = 101, IdTarget = 102, IdLink = 103, IdUnlink = 104, IdConvert = 107, IdLabel = 108 };

std::string Text(HWND window)
{
    char text[512] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Selects the list item with this text as a click would, with the
// notification the list sends.
void Choose(HWND dialog, int list, const char* text)
{
    HWND box = GetDlgItem(dialog, list);
    // Starting at -1 searches the whole list. A text that is not found gives -1, and selecting
    // that clears the selection, so a wrong text shows up later as a missing link.
    int item = int(SendMessageA(box, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(text)));
    SendMessageA(box, LB_SETCURSEL, WPARAM(item), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE), LPARAM(box));
}

std::string Selected(HWND dialog, int list)
{
    HWND box = GetDlgItem(dialog, list);
    int item = int(SendMessageA(box, LB_GETCURSEL, 0, 0));
    // A list without a selection gives a negative index. The empty result lets a test see that a
    // source has no target.
    if (item < 0)
        return "";
    char text[256] = "";
    SendMessageA(box, LB_GETTEXT, WPARAM(item), LPARAM(text));
    return text;
}

// A dBase table of three records: NAME (C, cp850 umlaut), BETRAG (N), NOTIZ (M).
std::string MakeTable(const char* file)
{
    const std::string path = ScratchDir() + file;
    TDBASE table(path.c_str(), 3, 3);
    // All fields are described before Create and all values put before Finish, which gets the
    // number of records.
    table.SetField(0, "NAME", TDBASE::CodeC, 12, 0);
    table.SetField(1, "BETRAG", TDBASE::CodeN, 6, 2);
    table.SetField(2, "NOTIZ", TDBASE::CodeM, 10, 0);
    table.Create();
    const char* rows[][3] = {{"M\x81ller", "1.50", "erste Notiz"}, {"Berg", "2.00", ""}, {"Kranz", "", "dritte"}};
    // Empty cells are put with length 0: Berg has no note and Kranz no amount.
    for (std::uint32_t r = 0; r < 3; ++r)
        for (std::size_t f = 0; f < 3; ++f)
            table.PutField(r, f, rows[r][f], std::strlen(rows[r][f]));
    table.Finish(3);
    return path;
}

class ImportCommands : public DocumentApp {
protected:
    void SetUp() override
    {
        DocumentApp::SetUp();
        path = FreshDocumentPath("Import.klx");
        // One record is there from the start, so the tests can see that an import adds records and
        // does not replace them.
        ASSERT_TRUE(calc_document::MakeDocument(path, {{"Anfang", "", "0", "1", "", "", "rot"}}));
        Start(path.c_str());
        ASSERT_NE(View(), nullptr);
    }
    TKLXFileDataManager& Data() const { return View()->GetKartolixDocument().DataManager(); }

    std::string path;
    DialogAnswers answers;
};

TEST_F(ImportCommands, DbaseTableFromTheMenuThroughTheLinkDialog)
{
    const std::string table = MakeTable("kunden.dbf");
    // The system's file dialog is answered by the same handler as message boxes, so the name is
    // entered here. Both controls are set because either may be the name field.
    answers.OnMessageBox([&](const std::string&, const std::string&) {
        // the file dialog: the name typed into its name field
        HWND dialog = GetActiveWindow();
        SetDlgItemTextA(dialog, 0x480, table.c_str());
        SetDlgItemTextA(dialog, 0x47c, table.c_str());
        return IDOK;
    });
    std::string caption, label, linkedToName;
    bool converting = false;
    answers.On(TDBaseImportDialog::ResourceId, [&](HWND dialog) {
        caption = Text(dialog);
        label = Text(GetDlgItem(dialog, IdLabel));
        converting = SendDlgItemMessageA(dialog, IdConvert, BM_GETCHECK, 0, 0) == BST_CHECKED;
        Choose(dialog, IdSource, "NAME");
        // Choosing a source selects the target it is linked to, so this reads the link without
        // changing it.
        linkedToName = Selected(dialog, IdTarget);
        // No field of the document is called NOTIZ, so this link has to be made by hand. BETRAG
        // needs none, as its amounts arrive through the link made by name.
        Choose(dialog, IdSource, "NOTIZ");
        Choose(dialog, IdTarget, "Farbe");
        DialogAnswers::Click(dialog, IdLink);
        SaveWindowShot(dialog, "exchange-link-dialog");
        DialogAnswers::Click(dialog, IDOK);
    });
    Pick(131);
    PumpFor(300);
    EXPECT_EQ(caption, "dBase-Importfelder festlegen");
    EXPECT_EQ(label, "dBase-Feld");
    EXPECT_TRUE(converting);
    EXPECT_EQ(linkedToName, "Name") << "linked by name before the dialog opened";
    ASSERT_EQ(Data().RecordCount(), 4);
    std::vector<std::string> records;
    for (std::int32_t p = 0; p < Data().RecordCount(); ++p) {
        ASSERT_TRUE(Data().ReadRecord(p, false));
        records.push_back(Data().Values[calc_document::Name].Text.str() + "|" +
                          Data().Values[calc_document::Amount].Text.str() + "|" +
                          Data().Values[calc_document::Colour].Text.str());
    }
    // The table's 0x81 arrives as \xFC because the conversion box was checked. Kranz's missing
    // amount stays empty and does not become 0.
    EXPECT_EQ(records, (std::vector<std::string>{"Anfang|1.00|rot", "Berg|2.00|", "Kranz||dritte",
                                                 "M\xFCller|1.50|erste Notiz"}));
    EXPECT_TRUE(View()->GetKartolixDocument().IsDirty());
}

TEST_F(ImportCommands, TextFileFromTheMenuWithTheSeparatorTyped)
{
    const std::string file = ScratchDir() + "liste.txt";
    {
        // cp850 umlaut, CR LF, a short last line
        std::ofstream out(file, std::ios::binary);
        // The first line is not taken as column titles: "Name" and "Farbe" arrive as a record of
        // their own. The last line has no second value and leaves Farbe empty.
        out << "Name;Farbe\r\nK\x94hler;gr\x81n\r\nOhne\r\n";
    }
    answers.OnMessageBox([&](const std::string&, const std::string&) {
        HWND dialog = GetActiveWindow();
        SetDlgItemTextA(dialog, 0x480, file.c_str());
        SetDlgItemTextA(dialog, 0x47c, file.c_str());
        return IDOK;
    });
    std::string prompt;
    answers.On(TInputDialog::TemplateId, [&](HWND dialog) {
        char text[256] = "";
        GetWindowTextA(GetDlgItem(dialog, TInputDialog::EditId), text, sizeof text);
        prompt = text;
        // The preset comma must go first, or it would stand beside the typed semicolon.
        SetWindowTextA(GetDlgItem(dialog, TInputDialog::EditId), "");
        DialogAnswers::TypeText(GetDlgItem(dialog, TInputDialog::EditId), ";");
        DialogAnswers::Click(dialog, IDOK);
    });
    std::vector<std::string> sources;
    answers.On(TDBaseImportDialog::ResourceId, [&](HWND dialog) {
        for (int item = 0; item < int(SendDlgItemMessageA(dialog, IdSource, LB_GETCOUNT, 0, 0)); ++item) {
            char text[64] = "";
            SendDlgItemMessageA(dialog, IdSource, LB_GETTEXT, WPARAM(item), LPARAM(text));
            sources.push_back(text);
        }
        // The sources are only numbered, so no title matches them and both links are made by hand.
        Choose(dialog, IdSource, "FeldNr0");
        Choose(dialog, IdTarget, "Name");
        DialogAnswers::Click(dialog, IdLink);
        Choose(dialog, IdSource, "FeldNr1");
        Choose(dialog, IdTarget, "Farbe");
        DialogAnswers::Click(dialog, IdLink);
        DialogAnswers::Click(dialog, IDOK);
    });
    Pick(132);
    PumpFor(300);
    EXPECT_EQ(prompt, ",") << "preset";
    EXPECT_EQ(sources, (std::vector<std::string>{"FeldNr0", "FeldNr1"}));
    std::vector<std::string> records;
    for (std::int32_t p = 0; p < Data().RecordCount(); ++p) {
        ASSERT_TRUE(Data().ReadRecord(p, false));
        records.push_back(Data().Values[calc_document::Name].Text.str() + "|" +
                          Data().Values[calc_document::Colour].Text.str());
    }
    // The three lines follow the old record in, sorted by name. The cp850 bytes 0x94 and 0x81 have
    // become ö and ü of the ANSI code page.
    EXPECT_EQ(records, (std::vector<std::string>{"Anfang|rot", "K\xF6hler|gr\xFCn", "Name|Farbe", "Ohne|"}));
}

TEST_F(ImportCommands, RecordsChosenInAnotherDocumentThroughTheSearchDialog)
{
    const std::string otherPath = FreshDocumentPath("Andere.klx");
    ASSERT_TRUE(calc_document::MakeDocument(otherPath, calc_document::SamplePeople()));
    // The whole file is kept as bytes, so that even a change to its header would be noticed.
    const std::string before = ReadFileText(otherPath);
    std::vector<std::string> boxes;
    answers.OnMessageBox([&](const std::string& text, const std::string&) {
        HWND dialog = GetActiveWindow();
        // File dialog and message box reach the same handler. Only the file dialog has one of
        // these controls, so only real messages go into boxes.
        if (GetDlgItem(dialog, 0x480) || GetDlgItem(dialog, 0x47c)) {  // the file dialog
            SetDlgItemTextA(dialog, 0x480, otherPath.c_str());
            SetDlgItemTextA(dialog, 0x47c, otherPath.c_str());
        } else {
            boxes.push_back(text);
        }
        return IDOK;
    });
    std::string searchCaption;
    answers.On(1600, [&](HWND dialog) {
        searchCaption = Text(dialog);
        DialogAnswers::Click(dialog, 113);  // "Alle Selektieren"
        DialogAnswers::Click(dialog, IDOK);
    });
    // OK is enough because equal titles are linked already. Without a link the dialog would ask
    // first, and that question would appear in boxes.
    answers.On(TDBaseImportDialog::ResourceId, [&](HWND dialog) { DialogAnswers::Click(dialog, IDOK); });
    Pick(133);
    PumpFor(500);
    EXPECT_EQ(searchCaption, "Datensatzauswahl zum Kartolix-Import");
    EXPECT_EQ(boxes, (std::vector<std::string>{
                         "W\xE4hlen Sie die zu importierenden Datens\xE4tze aus und best\xE4tigen Sie mit OK."}));
    std::vector<std::string> names;
    for (std::int32_t p = 0; p < Data().RecordCount(); ++p) {
        ASSERT_TRUE(Data().ReadRecord(p, false));
        names.push_back(Data().Values[calc_document::Name].Text.str());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Albers", "Anfang", "Huber", "Meier", "Zander"}));
    EXPECT_EQ(app->GetDocumentManager().GetDocuments().size(), 1u) << "the other document closed";
    EXPECT_EQ(ReadFileText(otherPath), before) << "and unchanged";
}

TEST_F(ImportCommands, LinkDialogAsksAndTellsAsItsButtonsAreUsed)
{
    TDBASE::TConnectList source(2, 0), target(2, 1);
    // The last argument is the key: for a source its column number, for a target the field number,
    // such as 3 for Betrag.
    source.SetEntry(0, "FeldNr0", 0);
    source.SetEntry(1, "FeldNr1", 1);
    target.SetEntry(0, "Name", 0);
    target.SetEntry(1, "Betrag", 3);
    std::vector<std::string> boxes;
    // The handler holds this by reference, so setting it later changes the answer without
    // registering a new handler.
    int answer = IDNO;
    answers.OnMessageBox([&](const std::string& text, const std::string& caption) {
        boxes.push_back(caption + ": " + text);
        return answer;
    });
    std::string caption, label, afterLink, afterMove;
    answers.On(TDBaseImportDialog::ResourceId, [&](HWND dialog) {
        caption = Text(dialog);
        label = Text(GetDlgItem(dialog, IdLabel));
        // The order of the clicks decides the order of the three expected messages: Unlink without
        // a link, OK without a link, then Link without a target.
        DialogAnswers::Click(dialog, IdUnlink);  // no target chosen
        DialogAnswers::Click(dialog, IDOK);      // no link: asks, No stays
        Choose(dialog, IdSource, "FeldNr1");
        DialogAnswers::Click(dialog, IdLink);    // no target chosen
        Choose(dialog, IdTarget, "Name");
        DialogAnswers::Click(dialog, IdLink);
        // Moving to the other source and back makes the dialog select the target from its stored
        // link. Otherwise the check would only see the last click.
        Choose(dialog, IdSource, "FeldNr0");
        Choose(dialog, IdSource, "FeldNr1");
        afterLink = Selected(dialog, IdTarget);
        Choose(dialog, IdTarget, "Betrag");      // the link moves to Betrag
        DialogAnswers::Click(dialog, IdLink);
        Choose(dialog, IdSource, "FeldNr1");
        afterMove = Selected(dialog, IdTarget);
        // Now a link exists, so OK closes without asking and boxes stays at three entries.
        DialogAnswers::Click(dialog, IDOK);
    });
    EXPECT_TRUE(RunLinkDialog(View(), ImportModeText, source, target));
    EXPECT_EQ(caption, "Text-Importfelder festlegen");
    EXPECT_EQ(label, "Text-Importfeld");
    EXPECT_EQ(boxes, (std::vector<std::string>{
                         "Info: Es liegt keine Verkn\xFCpfung vor!",
                         "Info: Es wurde kein Datenfeld verkn\xFCpft!\nTrotzdem beenden?",
                         "Info: Selektieren Sie zuerst einen Eintrag der rechten Listenauswahl!"}));
    EXPECT_EQ(afterLink, "Name");
    EXPECT_EQ(afterMove, "Betrag");
    // Each target holds the key of its source, or -1 for none. Betrag has 1, the key of FeldNr1,
    // and Name is free again, as a source keeps just one target.
    EXPECT_EQ(target.LinkedKeys, (std::vector<std::int32_t>{-1, 1}));

    // Own documents: no code-page box, and the flag stays for the next import.
    ImportConvertAnsi = true;
    bool boxShown = true;
    answer = IDYES;
    answers.On(TDBaseImportDialog::ResourceId, [&](HWND dialog) {
        caption = Text(dialog);
        boxShown = IsWindowVisible(GetDlgItem(dialog, IdConvert));
        target.LinkedKeys = {-1, -1};
        DialogAnswers::Click(dialog, IDOK);      // no link: Yes ends without import
    });
    TDBASE::TConnectList fresh(2, 1);
    // Names and keys are taken over but no links, so OK asks again. This time the answer is Yes,
    // which ends the dialog with false.
    fresh.Names = target.Names;
    fresh.Keys = target.Keys;
    EXPECT_FALSE(RunLinkDialog(View(), ImportModeOwn, source, fresh));
    EXPECT_EQ(caption, "Kartolix-Importfelder festlegen");
    EXPECT_FALSE(boxShown);
    EXPECT_TRUE(ImportConvertAnsi);
}

TEST_F(ImportCommands, ClipboardExportPutsTheMarkedRecordsOnTheClipboard)
{
    TKLXFileDataManager& data = Data();
    ASSERT_TRUE(data.SetSelected(0, 1));
    TPrintData* layout = data.Lists[TKLXFileDataManager::ClipboardList]->WorkEntry.Layout();
    ASSERT_NE(layout, nullptr);
    layout->ActiveCount = 2;
    layout->ActiveFields[0] = calc_document::Name;
    layout->ActiveFields[1] = calc_document::Amount;
    // Code 1 is the tab and code 3 the semicolon, the same codes that ClipboardSeparator takes.
    layout->FieldSeparator = 1;
    layout->RecordSeparator = 3;
    ExportClipboardAction(View(), data);
    ASSERT_TRUE(OpenClipboard(Main()));
    HANDLE block = GetClipboardData(CF_TEXT);
    // The text is copied while the block is locked and the clipboard open, since the block belongs
    // to the clipboard. If there is no text, the comparison fails on an empty string.
    std::string text = block ? static_cast<const char*>(GlobalLock(block)) : "";
    if (block)
        GlobalUnlock(block);
    CloseClipboard();
    // The semicolon follows even a single record, as each record is ended by its separator.
    EXPECT_EQ(text, "Anfang\t1.00;");
}

}  // namespace
