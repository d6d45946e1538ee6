// The exports as the search dialog's action "Speichern als..." runs them in
// the running program: each format the file-export layout asks for, in
// order, through the save-file dialog, into files read back here.
#include "tests/app/DocumentFixture.h"

#include "exchange/dbase/DBase.h"
#include "exchange/search/win32/SearchDialog.h"
#include "framework/InputDialog.h"
#include "storage/lists/PrintData.h"
#include "tests/calc/CalcDocument.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

// Runs the export action in the started program and checks the files it leaves. SetUp opens a
// document of sample people and its search dialog; a test then marks records and fills the export
// list's layout. The answers to the file dialogs must be registered before StartSaveAs, because
// the export asks for its file names as it runs. Afterwards the files are read back with TDBASE, a
// plain stream or a second data manager.
enum : int { IdActions = 112, IdStartAction = 119 };

class ExportActions : public DocumentApp {
protected:
    // The document must be on disk before Start is given its path, and the view must exist before
    // the command is picked.
    void SetUp() override
    {
        DocumentApp::SetUp();
        path = FreshDocumentPath("Export.klx");
        ASSERT_TRUE(calc_document::MakeDocument(path, calc_document::SamplePeople()));
        Start(path.c_str());
        ASSERT_NE(View(), nullptr);
        Pick(24351);
        // Dialog() goes through this pointer without a check, so a missing dialog has to end the
        // test here.
        ASSERT_NE(View()->SearchDialog, nullptr);
    }
    TKLXFileDataManager& Data() const { return View()->GetKartolixDocument().DataManager(); }
    HWND Dialog() const { return View()->SearchDialog->GetHandle(); }
    // The save-file dialogs, answered in turn with the names; the names
    // they offered go into offered.
    void AnswerFileDialogs(std::vector<std::string> names, std::vector<std::string>& offered)
    {
        // The names are captured by value because the handler outlives this call. The list of
        // offered names is held by reference, so the caller's vector must live until the last
        // dialog has closed.
        answers.OnMessageBox([names, &offered](const std::string&, const std::string&) {
            HWND dialog = GetActiveWindow();
            char initial[MAX_PATH] = "";
            GetDlgItemTextA(dialog, 0x47c, initial, sizeof initial);
            // The suggested name may be in either of two controls, so the second is read when the
            // first gives nothing.
            if (!*initial)
                GetDlgItemTextA(dialog, 0x480, initial, sizeof initial);
            offered.push_back(initial);
            // The size already counts this dialog: the first takes names[0]. With two names a
            // third dialog gets the second name again instead of reading past the end, and the
            // test sees it in the size of offered. The list of names must not be empty.
            const std::string& name = names[std::min(offered.size(), names.size()) - 1];
            SetDlgItemTextA(dialog, 0x480, name.c_str());
            SetDlgItemTextA(dialog, 0x47c, name.c_str());
            return IDOK;
        });
    }
    // "Speichern als..." chosen and started.
    void StartSaveAs()
    {
        HWND actions = GetDlgItem(Dialog(), IdActions);
        SendMessageA(actions, CB_SELECTSTRING, WPARAM(-1), LPARAM("Speichern als..."));
        // Selecting by message does not notify the dialog, so the notification a user's choice
        // would cause is sent by hand.
        SendMessageA(Dialog(), WM_COMMAND, MAKEWPARAM(IdActions, CBN_SELCHANGE), LPARAM(actions));
        // A failure here leaves only this helper. The test goes on and then fails at the number of
        // offered names.
        ASSERT_TRUE(IsWindowEnabled(GetDlgItem(Dialog(), IdStartAction)));
        DialogAnswers::Click(Dialog(), IdStartAction);
    }

    std::string path;
    DialogAnswers answers;
};

TEST_F(ExportActions, SaveAsWritesEachFormatOfTheLayoutInItsOrder)
{
    TKLXFileDataManager& data = Data();
    for (std::int32_t p = 0; p < data.RecordCount(); ++p) {
        if (p != 1)  // all but the second in index order
            ASSERT_TRUE(data.SetSelected(p, 1));
    }
    TPrintData* layout = data.Lists[TKLXFileDataManager::ExportList]->WorkEntry.Layout();
    ASSERT_NE(layout, nullptr);
    // ActiveCount tells how many entries of ActiveFields count, so the two are set together.
    layout->ActiveCount = 2;
    layout->ActiveFields[0] = calc_document::Name;
    layout->ActiveFields[1] = calc_document::Born;
    layout->ExportFlags = TPrintData::ExportRtf | TPrintData::ExportDbase;
    const std::string dbf = ScratchDir() + "auswahl.dbf", rtf = ScratchDir() + "auswahl.rtf";
    // A file left by an earlier run could otherwise pass for the new export.
    DeleteFileA(dbf.c_str());
    DeleteFileA(rtf.c_str());
    std::vector<std::string> offered;
    // The names must be given in the order in which the dialogs appear, which does not follow the
    // order of the flags above.
    AnswerFileDialogs({dbf, rtf}, offered);
    StartSaveAs();
    PumpFor(300);
    ASSERT_EQ(offered.size(), 2u) << "dBase first, then RTF";

    TDBASE table(dbf.c_str());
    ASSERT_EQ(table.Status(), TDBASE::StatusOk);
    std::vector<std::string> rows;
    for (std::uint32_t r = 0; r < table.RecordCount(); ++r) {
        std::string name, born;
        table.GetField(r, 0, name);
        // The name is cut at its first blank, which also removes the padding of a dBase character
        // field. The date comes as eight digits, year first, while the RTF file below keeps
        // 31.12.1999.
        table.GetField(r, 1, born);
        rows.push_back(name.substr(0, name.find(' ')) + "|" + born);
    }
    // index order Albers, Huber, Meier, Zander; Huber unmarked
    EXPECT_EQ(rows, (std::vector<std::string>{"Albers|20000101", "Meier|19960307", "Zander|19991231"}));
    std::ifstream in(rtf, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.rfind("{\\rtf1\\ansi", 0), 0u);
    // The title cell is bold (\b) and the value cell below is not.
    EXPECT_NE(text.find("\\ql\\b \\f0\\fs20 Geboren\\cell"), std::string::npos);
    EXPECT_NE(text.find("\\ql\\f0\\fs20 31.12.1999\\cell"), std::string::npos);
    EXPECT_EQ(text.find("Huber"), std::string::npos);
    // the names are offered again next time
    EXPECT_EQ(View()->GetSearchValues().DbfExpName.str(), dbf);
    EXPECT_EQ(View()->GetSearchValues().RtfExpName.str(), rtf);
}

TEST_F(ExportActions, NewDocumentAndTextFileWithTheSeparatorTyped)
{
    TKLXFileDataManager& data = Data();
    for (std::int32_t p = 0; p < data.RecordCount(); ++p)
        ASSERT_TRUE(data.SetSelected(p, 1));
    TPrintData* layout = data.Lists[TKLXFileDataManager::ExportList]->WorkEntry.Layout();
    ASSERT_NE(layout, nullptr);
    layout->ActiveCount = 2;
    // Amount is placed before Name, so the text lines must start with the amount.
    layout->ActiveFields[0] = calc_document::Amount;
    layout->ActiveFields[1] = calc_document::Name;
    layout->ExportFlags = TPrintData::ExportText | TPrintData::ExportDocument;
    const std::string klx = FreshDocumentPath("Auszug.klx"), txt = ScratchDir() + "auszug.txt";
    DeleteFileA(txt.c_str());
    std::vector<std::string> offered;
    AnswerFileDialogs({klx, txt}, offered);
    answers.On(TInputDialog::TemplateId, [&](HWND dialog) {
        // The field is emptied first, so that the typed semicolon is its whole content.
        SetWindowTextA(GetDlgItem(dialog, TInputDialog::EditId), "");
        DialogAnswers::TypeText(GetDlgItem(dialog, TInputDialog::EditId), ";");
        DialogAnswers::Click(dialog, IDOK);
    });
    StartSaveAs();
    PumpFor(300);
    ASSERT_EQ(offered.size(), 2u) << "the new document first, then the text";
    EXPECT_NE(offered[0].find("UNBEN"), std::string::npos) << offered[0];

    std::ifstream in(txt, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Huber's amount is a bare 0 without decimals, the form ExportValueText gives an empty number.
    EXPECT_EQ(text, "12.00;Albers\r\n0;Huber\r\n3.50;Meier\r\n-0.13;Zander\r\n");
    // A separate manager opens the new file, so the checks rest on what was written and not on the
    // program's open document.
    TPlainDocumentOwner owner(klx.c_str());
    TKLXFileDataManager copy(&owner);
    ASSERT_TRUE(copy.Open(nullptr));
    EXPECT_EQ(copy.RecordCount(), 4);
    // Amount was an active field and stays in use. Photo was not, so the new document has it
    // switched off.
    EXPECT_TRUE(copy.Head.Layouts[calc_document::Amount].IsUsed());
    EXPECT_FALSE(copy.Head.Layouts[calc_document::Photo].IsUsed());
}

}  // namespace
