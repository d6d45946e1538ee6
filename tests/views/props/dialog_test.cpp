// The field properties dialog on a mask: what it shows, what OK writes,
// what Cancel keeps, and the font, colour and file dialogs it opens.
#include "MaskFixture.h"
#include "views/props/CommonDialogAnswers.h"
#include "views/props/FieldPropertiesRules.h"
#include "views/props/win32/DatypDialog.h"

#include <cstring>
#include <map>

namespace views_test {
namespace {

using namespace DatypControl;
using props_test::AnswerCommonDialogs;
using props_test::CommonDialogChoice;

std::string ItemText(HWND dialog, int id)
{
    return TextOf(GetDlgItem(dialog, id));
}

// Selects as a user would: CB_SETCURSEL alone changes the combo silently, and the dialog reacts
// only to the CBN_SELCHANGE sent after it.
void Select(HWND dialog, int comboId, int index)
{
    SendDlgItemMessageA(dialog, comboId, CB_SETCURSEL, WPARAM(index), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE), LPARAM(GetDlgItem(dialog, comboId)));
}

// A click toggles the box, so it is sent only when the state differs; the call gives the same
// result whatever the box held before.
void Tick(HWND dialog, int id, bool on)
{
    if ((IsDlgButtonChecked(dialog, id) == BST_CHECKED) != on)
        DialogAnswers::Click(dialog, id);
}

// Connects the real properties dialog to the mask and has its system dialogs answered from choice,
// where a test sets what to pick before Edit and finds what was answered after it.
class Properties : public Mask {
protected:
    void SetUp() override
    {
        Mask::SetUp();
        // EditProperties reaches the dialog through this registered function, which TearDown takes
        // out again so that it does not carry over to other tests.
        SetFieldPropertiesDialog(RunFieldPropertiesDialog);
        AnswerCommonDialogs(*answers, choice);
    }
    void TearDown() override
    {
        SetFieldPropertiesDialog(nullptr);
        Mask::TearDown();
    }
    // Runs the dialog for slot with the given answer; the view's own run.
    void Edit(int slot, DialogAnswers::Answer answer)
    {
        // The answer must be in place before EditProperties, which does not return until the
        // dialog is closed. Each answer therefore has to end with a click that closes it.
        answers->On(TDatypDialog::ResourceId, std::move(answer));
        View(slot).EditProperties();
        Pump();
    }

    // The registered answer keeps a reference to this, so it has to live as long as the fixture's
    // answers are used.
    CommonDialogChoice choice;
};

TEST_F(Properties, TheDialogShowsTheLayout)
{
    Start();
    const TRect r = Layout(AmountSlot).WindowRect;
    // The dialog's windows are gone once Edit returns, so texts and visibility are collected
    // inside the answer and checked afterwards.
    std::map<int, std::string> texts;
    bool visible[2] = {};
    Edit(AmountSlot, [&, this](HWND dialog) {
        for (int id : {X, Y, Width, Height, Lines, Decimals, Title, TitleX, TitleY, CounterValue})
            texts[id] = ItemText(dialog, id);
        texts[DatypControl::Type] = ItemText(dialog, DatypControl::Type);
        texts[TitlePosition] = ItemText(dialog, TitlePosition);
        visible[0] = IsWindowVisible(GetDlgItem(dialog, CounterValue));
        visible[1] = IsWindowVisible(GetDlgItem(dialog, ListFile));
        // Gives the dialog time to paint before its picture is taken.
        Pump(50);
        SaveWindowShot(dialog, "test_views_props_dialog");
        DialogAnswers::Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(texts[DatypControl::Type], "Zahl");
    EXPECT_EQ(texts[TitlePosition], "Links");
    EXPECT_EQ(texts[X], std::to_string(r.left));
    EXPECT_EQ(texts[Y], std::to_string(r.top));
    EXPECT_EQ(texts[Width], std::to_string(r.Width()));
    EXPECT_EQ(texts[Height], std::to_string(r.Height()));
    EXPECT_EQ(texts[Lines], "1");
    EXPECT_EQ(texts[Decimals], "2");
    EXPECT_EQ(texts[Title], "Betrag");
    // A title position may be negative, and the edit shows the sign.
    EXPECT_EQ(texts[TitleX], "-4");
    EXPECT_TRUE(visible[0]) << "the counter for a Zahl";
    EXPECT_FALSE(visible[1]) << "the list file only for a Liste";
}

TEST_F(Properties, OkWritesTheValuesWithTheirLowerBounds)
{
    Start();
    Edit(NameSlot, [](HWND dialog) {
        DialogAnswers::TypeText(GetDlgItem(dialog, Title), "Nachname");
        // Below the lower bound on purpose. OK does not refuse it but raises it to MinFieldExtent,
        // unlike the 999 lines of the next test, which keep the dialog open.
        DialogAnswers::TypeText(GetDlgItem(dialog, Width), "3");
        Select(dialog, TitlePosition, 3);
        Tick(dialog, StandardTab, false);
        Tick(dialog, Assignable, true);
        DialogAnswers::TypeText(GetDlgItem(dialog, DefaultText), "unbekannt");
        DialogAnswers::Click(dialog, IDOK);
    });
    EXPECT_STREQ(Layout(NameSlot).Title, "Nachname");
    EXPECT_EQ(Layout(NameSlot).WindowRect.Width(), MinFieldExtent) << "a width of 3 is 10";
    // The combo's index is stored as it is.
    EXPECT_EQ(Layout(NameSlot).TitlePosition, 3);
    EXPECT_FALSE(Layout(NameSlot).Has(FieldFlag::StandardTab));
    EXPECT_TRUE(Layout(NameSlot).Has(FieldFlag::Assignable));
    EXPECT_TRUE(Layout(NameSlot).Has(FieldFlag::Linked)) << "bits the dialog does not show stay";
    EXPECT_STREQ(Layout(NameSlot).DefaultText, "unbekannt");
    EXPECT_TRUE(View(NameSlot).IsModified());
}

// A value the check refuses never reaches the layout; Cancel then also
// undoes what the font and colour buttons chose.
TEST_F(Properties, ARefusedValueAndCancelLeaveTheLayoutAsItWas)
{
    Start();
    // A copy, not a reference, since the live layout is what the dialog might change.
    const KLXFieldInfoStruct before = Layout(NoteSlot);
    choice.Color = RGB(10, 200, 30);
    std::string shownAfterOk;
    Edit(NoteSlot, [&](HWND dialog) {
        // A valid change made together with the refused line count: neither it nor the new X may
        // reach the layout on its own.
        Select(dialog, DatypControl::Type, FieldDate);
        DialogAnswers::TypeText(GetDlgItem(dialog, Lines), "999");
        DialogAnswers::TypeText(GetDlgItem(dialog, X), "77");
        // These buttons open their dialogs at once and are answered with OK, so there is a choice
        // for Cancel to undo.
        DialogAnswers::Click(dialog, BackColor);
        DialogAnswers::Click(dialog, FieldFont);
        DialogAnswers::Click(dialog, IDOK);
        // Tells a refused OK from an accepted one while the answer still runs.
        shownAfterOk = IsWindow(dialog) ? "open" : "closed";
        // The refused OK left the dialog open; without this click Edit would never return.
        DialogAnswers::Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(shownAfterOk, "open") << "999 lines are refused";
    // The colour and font dialogs are counted apart, so only the check's own message is in this
    // list.
    EXPECT_EQ(choice.Messages.size(), 1u) << "the check's message";
    EXPECT_EQ(choice.Colors, 1);
    EXPECT_EQ(choice.Fonts, 1);
    EXPECT_EQ(Layout(NoteSlot).Type, FieldText) << "no type change went by the reorganisation check";
    EXPECT_EQ(Layout(NoteSlot).LineCount, before.LineCount);
    EXPECT_EQ(Layout(NoteSlot).WindowRect, before.WindowRect);
    EXPECT_EQ(Layout(NoteSlot).BackColor, before.BackColor) << "the colour chosen is undone";
    EXPECT_STREQ(Layout(NoteSlot).FieldFont.LogFont.lfFaceName, before.FieldFont.LogFont.lfFaceName);
    EXPECT_EQ(Layout(NoteSlot).FieldFont.PointSize, before.FieldFont.PointSize);
}

TEST_F(Properties, ColourAndFontsComeFromTheirDialogs)
{
    Start();
    choice.Color = RGB(10, 200, 30);
    Edit(NoteSlot, [](HWND dialog) {
        DialogAnswers::Click(dialog, BackColor);
        DialogAnswers::Click(dialog, FieldFont);
        DialogAnswers::Click(dialog, TitleFont);
        DialogAnswers::Click(dialog, IDOK);
    });
    EXPECT_EQ(choice.Colors, 1);
    EXPECT_EQ(choice.Fonts, 2);
    EXPECT_EQ(Layout(NoteSlot).BackColor, RGB(10, 200, 30));
    // Guards the comparisons below: an empty face would mean that the font dialog had offered
    // nothing to choose.
    ASSERT_FALSE(choice.Face.empty());
    EXPECT_EQ(Layout(NoteSlot).FieldFont.LogFont.lfFaceName, choice.Face) << "the font dialog's face";
    EXPECT_EQ(Layout(NoteSlot).TitleFont.LogFont.lfFaceName, choice.Face);
    EXPECT_GT(Layout(NoteSlot).TitleFont.PointSize, 0);
    Pump();
    SaveWindowShot(window->GetHandle(), "test_views_props_coloured_field");
    const TRect r = Layout(NoteSlot).WindowRect;
    HDC dc = GetDC(window->GetHandle());
    // Eight pixels in from the lower right corner of the field, so that the point lies on the
    // background and not on the border.
    const COLORREF inside = GetPixel(dc, r.right - 8, r.bottom - 8);
    ReleaseDC(window->GetHandle(), dc);
    EXPECT_EQ(inside, RGB(10, 200, 30)) << "the field paints its new colour";
}

// Choosing Liste opens the list-file dialog at once, ticks "Vertikal" and
// creates the chosen file when it is missing.
TEST_F(Properties, ChoosingListeAsksForItsFile)
{
    Start();
    // Only the name is given and the file is not created here, so finding it at the end shows that
    // the dialog made it.
    choice.FileName = WinPath(scratch.Path("Orte.txt"));
    bool vertical = false;
    Edit(NameSlot, [&](HWND dialog) {
        Select(dialog, DatypControl::Type, FieldList);
        // Read straight after the selection and before OK: the tick comes with the choice of type.
        vertical = IsDlgButtonChecked(dialog, VScroll) == BST_CHECKED;
        DialogAnswers::Click(dialog, IDOK);
    });
    EXPECT_EQ(choice.Files, 1);
    EXPECT_TRUE(vertical);
    EXPECT_EQ(Layout(NameSlot).Type, FieldList);
    EXPECT_STRCASEEQ(Layout(NameSlot).FileName.c_str(), choice.FileName.c_str());
    EXPECT_TRUE(std::ifstream(scratch.Path("Orte.txt")).good()) << "created empty";
}

TEST_F(Properties, AnExistingListeDoesNotAskForItsFileAtSetUp)
{
    Start();
    // The type is loaded into the combo and not chosen by the user, so the request for a file must
    // not be triggered; an OK without changes shows it.
    Edit(ColourSlot, [](HWND dialog) { DialogAnswers::Click(dialog, IDOK); });
    EXPECT_EQ(choice.Files, 0);
}

TEST_F(Properties, RtfFormatGreysColourAndAssignment)
{
    Start();
    // The first two states are taken as the dialog opens and the last two after the click on
    // RtfFormat. The field starts with the format on, so the click turns it off and frees both
    // controls.
    bool states[4] = {};
    Edit(LetterSlot, [&](HWND dialog) {
        states[0] = IsWindowEnabled(GetDlgItem(dialog, BackColor));
        states[1] = IsWindowEnabled(GetDlgItem(dialog, Assignable));
        DialogAnswers::Click(dialog, DatypControl::RtfFormat);
        states[2] = IsWindowEnabled(GetDlgItem(dialog, BackColor));
        states[3] = IsWindowEnabled(GetDlgItem(dialog, Assignable));
        DialogAnswers::Click(dialog, IDCANCEL);
    });
    EXPECT_FALSE(states[0]);
    EXPECT_FALSE(states[1]);
    EXPECT_TRUE(states[2]);
    EXPECT_TRUE(states[3]);
}

// What the dialog set is what the document's own reader finds after a save.
TEST_F(Properties, EverythingSetSurvivesSaveAndReopen)
{
    Start();
    choice.Color = RGB(200, 100, 50);
    // Must be set before the type is selected, because choosing Liste asks for the file at once.
    choice.FileName = WinPath(scratch.Path("Orte.txt"));
    Edit(NoteSlot, [](HWND dialog) {
        // Also ticks the vertical scroll bar, which is why VScroll is expected to be 1 at the end
        // although no line here sets it.
        Select(dialog, DatypControl::Type, FieldList);
        DialogAnswers::TypeText(GetDlgItem(dialog, Title), "Ort");
        DialogAnswers::Click(dialog, BackColor);
        DialogAnswers::Click(dialog, FieldFont);
        DialogAnswers::Click(dialog, TitleFont);
        Select(dialog, TitlePosition, 2);
        DialogAnswers::TypeText(GetDlgItem(dialog, DatypControl::TitleY), "-3");
        // These three are turned off and the two below turned on, so both directions are carried
        // through the save.
        Tick(dialog, SortedList, false);
        Tick(dialog, DatypControl::TabStop, false);
        Tick(dialog, DatypControl::ShowTitle, false);
        Tick(dialog, DatypControl::StandardTab, true);
        Tick(dialog, Assignable, true);
        DialogAnswers::Click(dialog, IDOK);
    });
    // Copied before the window is deleted; it serves as the reference for values the test does not
    // pick itself, such as the point size and the remaining flag bits.
    const KLXFieldInfoStruct set = Layout(NoteSlot);
    ASSERT_EQ(set.Type, FieldList);
    ASSERT_EQ(set.BackColor, RGB(200, 100, 50));
    // The document is marked as changed by hand, as the test saves through the data manager and
    // not through a command of the program.
    owner->SetDirty(true);
    ASSERT_TRUE(data->Save());
    delete window;
    // Cleared so that the fixture is not left with a pointer to the deleted window.
    window = nullptr;
    // The first manager goes before a second one opens the same document, so what is read comes
    // from the file and not from memory.
    data.reset();
    TKLXFileDataManager again(owner.get());
    ASSERT_TRUE(again.Open(nullptr));
    const KLXFieldInfoStruct& read = again.Head.Layouts[NoteSlot];
    EXPECT_EQ(read.Type, FieldList);
    EXPECT_STREQ(read.Title, "Ort");
    EXPECT_EQ(read.BackColor, RGB(200, 100, 50));
    EXPECT_STRCASEEQ(read.FileName.c_str(), choice.FileName.c_str());
    EXPECT_EQ(read.FieldFont.LogFont.lfFaceName, choice.Face);
    EXPECT_EQ(read.TitleFont.LogFont.lfFaceName, choice.Face);
    EXPECT_EQ(read.FieldFont.PointSize, set.FieldFont.PointSize);
    EXPECT_EQ(read.TitlePosition, 2);
    EXPECT_EQ(read.TitleY, -3);
    EXPECT_EQ(read.SortedList, 0);
    EXPECT_EQ(read.TabStop, 0);
    EXPECT_EQ(read.ShowTitle, 0);
    EXPECT_EQ(read.VScroll, 1) << "ticked with the choice of Liste";
    // Compares the whole set of bits, including those the dialog does not show; the next line
    // makes sure that the one ticked here is among them.
    EXPECT_EQ(read.Flags, set.Flags);
    EXPECT_TRUE(read.Has(FieldFlag::Assignable));
}

}  // namespace
}  // namespace views_test
