// A new user's road from nothing, in the running program: Datei > Neu, the
// mask chooser, fields inserted through "Neues Datenfeld einfügen" and set
// up in the field properties dialog, two records typed, saved under a name,
// closed and reopened; the files read back with the document's own reader.
// And a mask saved as a template lays out the next new document.
#include "AppTestUtil.h"

#include "app/RecordView.h"
#include "framework/ControlBar.h"
#include "framework/InputDialog.h"
#include "views/fields/FieldView.h"
#include "views/fields/FieldViewManager.h"
#include "views/mask/MaskFile.h"
#include "views/mask/win32/MaskDialog.h"
#include "views/props/CommonDialogAnswers.h"
#include "views/props/FieldPropertiesRules.h"
#include "views/props/win32/DatypDialog.h"

#include <cstdio>
#include <deque>

namespace {

using props_test::AnswerCommonDialogs;
using props_test::CommonDialogChoice;

// What one run of the properties dialog is to enter; the type also serves as the index in the type
// combo.
struct FieldSpec {
    std::uint16_t type;
    const char* title;
};

// Slot n gets fields[n].
const FieldSpec Fields[] = {{FieldText, "Name"},      {FieldNumber, "Betrag"}, {FieldDate, "Geboren"},
                            {FieldLogical, "Kunde"},  {FieldList, "Farbe"},    {FieldPicture, "Foto"}};
constexpr int FieldCount = int(std::size(Fields));

// Takes at most 511 characters of the window's text; a longer text is cut.
std::string Text(HWND window)
{
    char text[512] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// The part of a layout that must survive saving and reopening. The strings are copies, so a value
// stays usable after its view is closed, and the defaulted comparison covers all members.
struct Saved {
    std::uint16_t type;
    std::string title, face, titleFace;
    TRect rect;
    bool operator==(const Saved&) const = default;
};

Saved SavedOf(const KLXFieldInfoStruct& layout)
{
    return {layout.Type, layout.Title, layout.FieldFont.LogFont.lfFaceName, layout.TitleFont.LogFont.lfFaceName,
            layout.WindowRect};
}

// Runs the program on a data directory of its own. The answers must be registered before the
// command that opens a dialog, because the dialogs are modal and the command waits for them.
class Road : public RunningApp {
protected:
    void SetUp() override
    {
        dataDir = ScratchDir() + "daten\\";
        CreateDirectoryA(dataDir.c_str(), nullptr);
        // A template file left by an earlier run would bring up the mask chooser, so each test
        // starts without one.
        DeleteFileA((dataDir + "KARTOLIX.MSK").c_str());
        // The settings have to name the directory before Start, which the tests call themselves
        // once their files are laid out.
        WritePrivateProfileStringA("DATA", "PATH", dataDir.c_str(), SettingsFileName().c_str());
        AnswerCommonDialogs(answers, choice);
    }
    void TearDown() override
    {
        // The program is shut down before its mask file is deleted.
        RunningApp::TearDown();
        DeleteFileA((dataDir + "KARTOLIX.MSK").c_str());
    }
    // Gives the live layout of the current view, so View() must not be null and the reference ends
    // with that view; SavedOf makes the copy to keep.
    KLXFieldInfoStruct& Layout(int n) const { return View()->GetFieldViewManager()->GetFieldInfo(n); }
    HWND FieldWindow(int n) const { return GetDlgItem(View()->GetHandle(), FieldViewIdBase + n); }
    // The properties dialog of each new field is answered with the next spec.
    void AnswerProperties()
    {
        // Each dialog takes one spec off the queue. With none left it is cancelled, so a dialog
        // nobody expected cannot hang the test.
        answers.On(TDatypDialog::ResourceId, [this](HWND dialog) {
            if (pending.empty()) {
                DialogAnswers::Click(dialog, IDCANCEL);
                return;
            }
            // A copy, because pop_front destroys the element that front refers to.
            const FieldSpec spec = pending.front();
            pending.pop_front();
            // CB_SETCURSEL sends no notification to the parent, so CBN_SELCHANGE is sent by hand;
            // without it the dialog would not learn of the new type.
            SendDlgItemMessageA(dialog, DatypControl::Type, CB_SETCURSEL, spec.type, 0);
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(DatypControl::Type, CBN_SELCHANGE),
                         LPARAM(GetDlgItem(dialog, DatypControl::Type)));
            DialogAnswers::TypeText(GetDlgItem(dialog, DatypControl::Title), spec.title);
            // A picture has no text of its own to set in a font, so only its title font is chosen.
            if (spec.type != FieldPicture)
                DialogAnswers::Click(dialog, DatypControl::FieldFont);
            DialogAnswers::Click(dialog, DatypControl::TitleFont);
            if (spec.type == FieldText)
                SaveWindowShot(dialog, "test_views_mask_road_properties");
            DialogAnswers::Click(dialog, IDOK);
        });
    }

    std::string dataDir;
    DialogAnswers answers;
    CommonDialogChoice choice;
    // Specs still to be entered, in slot order; AnswerProperties consumes them from the front.
    std::deque<FieldSpec> pending;
};

TEST_F(Road, ANewUsersRoadFromNothing)
{
    // A template is there: the chooser comes first and is left with Cancel.
    {
        TMaskList list;
        auto mask = std::make_unique<TKLXMaskInfo>();
        std::snprintf(mask->Title, sizeof mask->Title, "Vorhanden");
        list.Add(std::move(mask));
        ASSERT_TRUE(list.Write((dataDir + "KARTOLIX.MSK").c_str()));
    }
    const std::string path = ScratchDir() + "Neukunden.klx";
    // Cuts the four characters of ".klx" and puts each extension in turn, so no file of an earlier
    // run is found beside the new document.
    for (const char* ext : {".klx", ".kli", ".DSK", ".CLC", ".RPT", ".PRN", ".CLP", ".FIL"})
        DeleteFileA((path.substr(0, path.size() - 4) + ext).c_str());
    const std::string listFile = ScratchDir() + "Farben.txt";
    std::ofstream(listFile, std::ios::binary) << "rot\r\nblau";
    // The first file dialog to come is the one for the Liste, so it must be given the list file;
    // the name is changed before saving.
    choice.FileName = listFile;
    Start();
    std::string chooserCaption;
    answers.On(TMaskDialog::ResourceId, [&](HWND dialog) {
        chooserCaption = Text(dialog);
        DialogAnswers::Click(dialog, IDCANCEL);
    });
    // Answers the prompt for the number of fields with one, leaving the others to be inserted
    // through the menu.
    answers.On(TInputDialog::TemplateId, [](HWND dialog) {
        DialogAnswers::TypeText(GetDlgItem(dialog, TInputDialog::EditId), "1");
        DialogAnswers::Click(dialog, IDOK);
    });
    AnswerProperties();
    pending.assign(std::begin(Fields), std::end(Fields));
    Command(24331);
    PumpFor(300);
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(chooserCaption, "Maskenvorlage ausw\xE4hlen");
    // Six specs less the one used by the prompt's field leaves five.
    EXPECT_EQ(pending.size(), std::size_t(FieldCount - 1)) << "the one field of the prompt was set up";

    // The other fields through the menu, each set up in its dialog.
    HMENU menu = GetMenu(Main());
    char item[64] = "";
    GetMenuStringA(menu, 109, item, sizeof item, MF_BYCOMMAND);
    EXPECT_STREQ(item, "Neues Datenfeld einf\xFCgen");
    // The loop ends because each pick opens a properties dialog, whose answer removes one spec:
    // five picks here.
    while (!pending.empty())
        Pick(109);
    EXPECT_EQ(choice.Files, 1) << "the Liste's file";
    // Two fonts for each field, less the field font the picture does without: 2 * 6 - 1 = 11.
    EXPECT_GE(choice.Fonts, 2 * FieldCount - 1);
    ASSERT_FALSE(choice.Face.empty());
    std::vector<Saved> laidOut;
    for (int n = 0; n < FieldCount; ++n) {
        EXPECT_EQ(Layout(n).Type, Fields[n].type) << n;
        EXPECT_STREQ(Layout(n).Title, Fields[n].title);
        // Face holds the choice of the last font dialog, so this also requires that all title
        // fonts were given the same face.
        EXPECT_EQ(Layout(n).TitleFont.LogFont.lfFaceName, choice.Face) << n;
        laidOut.push_back(SavedOf(Layout(n)));
    }
    // Slot 4 is the Liste. The comparison ignores case, as Windows does with file names.
    EXPECT_STRCASEEQ(Layout(4).FileName.c_str(), listFile.c_str());

    // Two records typed in.
    DialogAnswers::TypeText(FieldWindow(0), "Zander");
    DialogAnswers::TypeText(FieldWindow(1), "3");
    DialogAnswers::TypeText(FieldWindow(2), "31.12.1999");
    // Moves on to a second record, so what is typed next does not replace Zander.
    Pick(117);
    DialogAnswers::TypeText(FieldWindow(0), "Albers");
    DialogAnswers::TypeText(FieldWindow(1), "12");
    DialogAnswers::TypeText(FieldWindow(2), "1.1.2000");
    SaveWindowShot(Main(), "test_views_mask_road_records");

    // Saved under a name, closed and reopened.
    choice.FileName = path;
    Pick(24334);
    // One for the Liste's file and one for the save; a third would mean the name was asked for
    // twice.
    EXPECT_EQ(choice.Files, 2) << "the save dialog asked for the name";
    Pick(24339);
    PumpFor(200);
    ASSERT_TRUE(DocumentWindows().empty());
    ASSERT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
    // Only real message boxes are kept here, so an empty list means that nothing was warned of or
    // asked on the way.
    EXPECT_TRUE(choice.Messages.empty());
    Command(24332);
    PumpFor(300);
    EXPECT_EQ(choice.Files, 3) << "opened through the file dialog";
    ASSERT_NE(View(), nullptr);
    for (int n = 0; n < FieldCount; ++n)
        EXPECT_EQ(SavedOf(Layout(n)), laidOut[std::size_t(n)]) << n;
    // The record typed second is shown first: Albers comes ahead of Zander by name, not by the
    // order of entry.
    EXPECT_EQ(std::string(ProgramObjects().RecordText->GetText()), "Satz Nr. 1 von 2");
    EXPECT_EQ(Text(FieldWindow(0)), "Albers");
    // Typed as 12 and shown with two decimals.
    EXPECT_EQ(Text(FieldWindow(1)), "12.00");
    SaveWindowShot(Main(), "test_views_mask_road_reopened");
    Pick(24339);
    PumpFor(200);

    // On disk, through the document's own reader.
    TPlainDocumentOwner owner(path.c_str());
    TKLXFileDataManager manager(&owner);
    ASSERT_TRUE(manager.Open(nullptr));
    for (int n = 0; n < FieldCount; ++n)
        EXPECT_EQ(SavedOf(manager.Head.Layouts[std::size_t(n)]), laidOut[std::size_t(n)]) << n;
    ASSERT_EQ(manager.RecordCount(), 2);
    std::vector<std::string> names;
    for (int i = 0; i < 2; ++i) {
        // ReadRecord fills manager.Values, which the next call fills anew, so the texts are copied
        // out at once. Slot 0 is the name and slot 2 the date.
        ASSERT_TRUE(manager.ReadRecord(i, false));
        names.push_back(std::string(manager.Values[0].Text.c_str()) + " " + manager.Values[2].Text.c_str());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Albers 1.1.2000", "Zander 31.12.1999"}));
}

// The mask of one document saved as a template is offered for the next new
// document and lays it out.
TEST_F(Road, ASavedMaskLaysOutTheNextNewDocument)
{
    Start();
    answers.On(TInputDialog::TemplateId, [](HWND dialog) {
        DialogAnswers::TypeText(GetDlgItem(dialog, TInputDialog::EditId), "2");
        DialogAnswers::Click(dialog, IDOK);
    });
    AnswerProperties();
    pending = {{FieldNumber, "Menge"}, {FieldDate, "Termin"}};
    Command(24331);
    PumpFor(300);
    ASSERT_NE(View(), nullptr);
    // Copied now, because a later command makes another document the current one.
    const Saved first = SavedOf(Layout(0)), second = SavedOf(Layout(1));
    // On this first visit the dialog is used for saving: the title is typed and OK stores the mask
    // under it.
    answers.On(TMaskDialog::ResourceId, [](HWND dialog) {
        DialogAnswers::TypeText(GetDlgItem(dialog, 100), "Bestellung");
        DialogAnswers::Click(dialog, IDOK);
    });
    Pick(122);
    std::vector<std::string> offered;
    // The same dialog now comes up as the chooser for a new document. Its list is read while it is
    // open, and OK takes the template without a selection being made.
    answers.On(TMaskDialog::ResourceId, [&](HWND dialog) {
        const int count = int(SendDlgItemMessageA(dialog, 102, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[64] = "";
            SendDlgItemMessageA(dialog, 102, LB_GETTEXT, WPARAM(i), LPARAM(text));
            offered.push_back(text);
        }
        DialogAnswers::Click(dialog, IDOK);
    });
    // Should the prompt for a number of fields come up, it is cancelled, so the layouts checked
    // below can only stem from the template.
    answers.On(TInputDialog::TemplateId, [](HWND dialog) { DialogAnswers::Click(dialog, IDCANCEL); });
    Command(24331);
    PumpFor(300);
    EXPECT_EQ(offered, (std::vector<std::string>{"Bestellung"}));
    ASSERT_EQ(DocumentWindows().size(), 2u);
    const auto& documents = app->GetDocumentManager().GetDocuments();
    // The newest document stands last in the manager's list; the cast gives null for a view of
    // another kind, which the next line catches.
    auto* second_view = dynamic_cast<TKartolixSetView*>(documents.back()->GetViews()[0]);
    ASSERT_NE(second_view, nullptr);
    EXPECT_EQ(SavedOf(second_view->GetFieldViewManager()->GetFieldInfo(0)), first);
    EXPECT_EQ(SavedOf(second_view->GetFieldViewManager()->GetFieldInfo(1)), second);
    // The template has two fields, so slot 2 must stay unused.
    EXPECT_FALSE(second_view->GetFieldViewManager()->GetFieldInfo(2).IsUsed());
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(second_view->GetHandle(), FieldViewIdBase + 1)));
    SaveWindowShot(Main(), "test_views_mask_road_from_template");
    // Message boxes from here on, such as one at closing the open documents, are answered with No.
    answers.OnMessageBox([](const std::string&, const std::string&) { return IDNO; });
}

}  // namespace
