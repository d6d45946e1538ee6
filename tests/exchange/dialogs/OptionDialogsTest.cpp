// The print, export and clipboard option dialogs on a layout of their own:
// what each shows for the layout's values, what OK stores, that Abbruch and
// a refused input store nothing, and the same numbers in a German locale.
#include "exchange/dialogs/DialogFixture.h"

#include "exchange/dialogs/win32/ClipboardOptionsDialog.h"
#include "exchange/dialogs/win32/ExportOptionsDialog.h"
#include "exchange/dialogs/win32/LabelOptionsDialog.h"
#include "exchange/dialogs/win32/PageSetupDialog.h"
#include "exchange/dialogs/win32/TableOptionsDialog.h"
#include "support/TFile.h"

#include <clocale>

namespace {

using namespace dialog_test;
using Names = std::vector<std::string>;

class OptionDialogs : public DialogTest {
protected:
    // The layout's stored form, every member in it.
    Bytes Stored(const TPrintData& layout)
    {
        // Each call overwrites the same file; only the returned bytes are kept for comparing.
        const std::string file = scratch.Path("layout.bin");
        {
            // The inner block closes the file before it is read back.
            TFile out(file.c_str(), TFile::Create);
            EXPECT_TRUE(layout.Write(out));
        }
        return ReadAllBytes(file);
    }
    template <class Dialog, class... Args>
    int Run(DialogAnswers::Answer answer, Args&&... args)
    {
        // The answer must be registered first, since Execute returns only once the dialog has
        // ended. The layout is forwarded as a reference, so what the dialog stores shows in the
        // test's own layout.
        answers.On(Dialog::ResourceId, std::move(answer));
        Dialog dialog(&parent, std::forward<Args>(args)...);
        return dialog.Execute();
    }
    TPrintData layout;
};

TEST_F(OptionDialogs, AbbruchInEveryDialogLeavesTheLayout)
{
    const Bytes before = Stored(layout);
    auto changeAndCancel = [](std::vector<int> edits) {
        // The list is copied into the answer, because the parameter is gone by the time the dialog
        // runs.
        return [edits](HWND d) {
            for (int id : edits)
                Type(d, id, "55");
            Press(d, IDCANCEL);
        };
    };
    EXPECT_EQ(Run<TEtikettOptDialog>(changeAndCancel({101, 106, 111}), layout, 3), IDCANCEL);
    EXPECT_EQ(Run<TTabelleOptDialog>([](HWND d) {
        // Box 103 decides whether edit 101 is enabled, so it is pressed before typing there.
        Press(d, 103);
        Type(d, 101, "55");
        Press(d, IDCANCEL);
    }, layout, 3), IDCANCEL);
    EXPECT_EQ(Run<TDruckDialog>(changeAndCancel({7800, 7805}), layout), IDCANCEL);
    EXPECT_EQ(Run<TOptExportDialog>([](HWND d) {
        Choose(d, 101, "dBase");
        Press(d, IDCANCEL);
    }, layout), IDCANCEL);
    // One comparison after all four dialogs: a change left by any of them shows here.
    EXPECT_EQ(Stored(layout), before);
}

TEST_F(OptionDialogs, LabelCountsTakeEveryDigitAndMillimetresOnlyDigitsAndThePoint)
{
    EXPECT_EQ(Run<TEtikettOptDialog>([](HWND d) {
        Type(d, 106, "30");
        // The filter drops single characters and keeps the rest: "x2" becomes "2", and "9,5" loses
        // its comma and becomes 95.
        Type(d, 107, "x2");
        Type(d, 112, "ab");
        Type(d, 101, "9,5");
        EXPECT_EQ(Text(d, 106), "30");
        EXPECT_EQ(Text(d, 107), "2");
        EXPECT_EQ(Text(d, 112), "") << "letters are refused in the gap edits too";
        EXPECT_EQ(Text(d, 101), "95");
        Type(d, 104, "");
        Choose(d, 105, "zentriert");
        Press(d, IDOK);
    }, layout, 5), IDOK);
    EXPECT_EQ(layout.LabelsAcross, 30);
    EXPECT_EQ(layout.LabelsDown, 2);
    EXPECT_FLOAT_EQ(layout.LabelGapY, 0.0f);
    EXPECT_FLOAT_EQ(layout.LabelWidth, 95.0f);
    EXPECT_FLOAT_EQ(layout.LabelLeftMargin, 0.0f) << "an emptied edit stores 0";
    EXPECT_EQ(layout.FieldAlign[5], 1);
    // The dialog was opened for position 5, so its neighbour must keep its alignment.
    EXPECT_EQ(layout.FieldAlign[4], 0);
}

TEST_F(OptionDialogs, TheLabelFontOfAPositionChangesOnlyOnOk)
{
    // A copy, because the second pass changes the layout.
    const TFontData before = layout.LineFonts[4];
    // Abbruch comes first, while the layout still holds its old font. The flags must be equal
    // after it and differ after OK.
    for (int end : {IDCANCEL, IDOK}) {
        EXPECT_EQ(Run<TEtikettOptDialog>([end](HWND d) {
            Press(d, 108);   // the font dialog, confirmed
            Press(d, end);
        }, layout, 4), end);
        EXPECT_EQ(layout.LineFonts[4].Flags == before.Flags, end == IDCANCEL) << end;
    }
    EXPECT_EQ(layout.LineFonts[3].Flags, before.Flags) << "only the position's font";
}

TEST_F(OptionDialogs, APastedTextTheFilterRefusesKeepsTheDialogOpenAndStoresNothing)
{
    const Bytes before = Stored(layout);
    bool stayed = false;
    EXPECT_EQ(Run<TDruckDialog>([&](HWND d) {
        Type(d, 7805, "Titel");
        // Setting the text directly gets round the filter on typed keys, as a paste does.
        SetDlgItemTextA(d, 7801, "1x");
        Press(d, IDOK);
        // Noted between the two presses: OK must have left the dialog open, and only Abbruch then
        // ends it.
        stayed = IsWindowVisible(d);
        Press(d, IDCANCEL);
    }, layout), IDCANCEL);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(messages, (std::vector<Seen>{{"Ung\xFCltiges Zeichen in der Eingabe", kTitle}}));
    // The valid title typed into 7805 must not be stored either, so a refused edit holds back the
    // others.
    EXPECT_EQ(Stored(layout), before);
}

TEST_F(OptionDialogs, TheTableEditsFollowTheirBoxesFromTheStart)
{
    // Width by hand and height automatic, so at the start edit 101 must be enabled and 102
    // disabled. Pressing both boxes later turns this round.
    layout.AutoWidth[2] = 0;
    layout.AutoHeight[2] = 1;
    layout.FieldAlign[2] = 7;
    EXPECT_EQ(Run<TTabelleOptDialog>([](HWND d) {
        EXPECT_TRUE(Enabled(d, 101));
        EXPECT_FALSE(Enabled(d, 102));
        EXPECT_FALSE(Checked(d, 103));
        EXPECT_TRUE(Checked(d, 104));
        EXPECT_EQ(Selected(d, 105), "") << "an alignment outside 0..2 selects nothing";
        Type(d, 101, "33.3");
        Press(d, 103);
        EXPECT_FALSE(Enabled(d, 101));
        Press(d, 104);
        EXPECT_TRUE(Enabled(d, 102));
        Press(d, IDOK);
    }, layout, 2), IDOK);
    EXPECT_FLOAT_EQ(layout.ColumnWidth[2], 33.3f) << "stored while its box is ticked";
    EXPECT_EQ(layout.AutoWidth[2], 1);
    EXPECT_EQ(layout.AutoHeight[2], 0);
    EXPECT_EQ(layout.FieldAlign[2], 7) << "kept while nothing is chosen";
}

TEST_F(OptionDialogs, PageSetupKeepsAnAlignmentWithoutButtonAndDropsFontChangesOnAbbruch)
{
    // 4 belongs to none of the three alignment buttons, so none is checked and OK has nothing to
    // store in its place.
    layout.TitleAlign = 4;
    const Bytes before = Stored(layout);
    EXPECT_EQ(Run<TDruckDialog>([](HWND d) {
        Press(d, 7821);   // the font dialog, confirmed
        Press(d, 7822);
        Press(d, IDCANCEL);
    }, layout), IDCANCEL);
    // The font dialogs reach the fixture's message handler, which records them and answers IDOK.
    EXPECT_EQ(messages.size(), 2u) << "two font dialogs were shown";
    EXPECT_EQ(Stored(layout), before);
    EXPECT_EQ(Run<TDruckDialog>([](HWND d) {
        for (int id : {7819, 7818, 7820})
            EXPECT_FALSE(Checked(d, id)) << id;
        Press(d, IDOK);
    }, layout), IDOK);
    EXPECT_EQ(layout.TitleAlign, 4);
}

TEST_F(OptionDialogs, TheExportFormatShownIsTheLastOfItsBitsAndOkSetsExactlyOne)
{
    struct Case {
        std::uint32_t flags;
        const char* shown;
        std::uint32_t stored;   // after OK without a change
    };
    // 0x11 holds two format bits: 0x10 is shown as Text, and OK clears 0x01. With no bit set RTF
    // is shown, and OK stores its 0x02.
    const Case cases[] = {
        {0x11, "Text", 0x10},
        {0x00, "RTF", 0x02},
        {0x2C, "Kartolix", 0x2C},
        {0x49, "dBase", 0x49},   // bits outside the dialog's stay
    };
    for (const Case& c : cases) {
        // Set anew in each pass, since OK has written to the flags.
        layout.ExportFlags = c.flags;
        EXPECT_EQ(Run<TOptExportDialog>([&](HWND d) {
            EXPECT_EQ(Selected(d, 101), c.shown) << c.flags;
            Press(d, IDOK);
        }, layout), IDOK);
        EXPECT_EQ(layout.ExportFlags, c.stored) << c.flags;
    }
}

TEST_F(OptionDialogs, AClipboardCodeOutsideTheChoicesSelectsNothingAndStays)
{
    // Not through Run, which destroys its dialog on return; the results are read from the dialog's
    // own members after Execute.
    answers.On(TOptClipbDialog::ResourceId, [&](HWND d) {
        EXPECT_EQ(Selected(d, 101), "");
        EXPECT_EQ(Selected(d, 102), "Leerzeichen");
        // The record separator changes from 2 to 5, while the field separator 6, with nothing
        // selected, must survive the same OK.
        Choose(d, 102, "Kein Trennzeichen");
        Press(d, IDOK);
    });
    TOptClipbDialog dialog(&parent, 6, 2, 1230);
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_EQ(dialog.FieldEnd, 6);
    EXPECT_EQ(dialog.RecordEnd, 5);
}

// The program runs under the user's locale: the numbers stay as they are.
TEST_F(OptionDialogs, NumbersAreTheSameInAGermanLocale)
{
    // Without this locale the test would prove nothing, so it stops here if the locale can't be
    // set.
    ASSERT_NE(std::setlocale(LC_ALL, "German_Germany.1252"), nullptr);
    EXPECT_EQ(Run<TEtikettOptDialog>([](HWND d) {
        EXPECT_EQ(Text(d, 101), "102.00");
        EXPECT_EQ(Text(d, 104), "0.10");
        // A reader that follows the locale would stop at the point and store 12.
        Type(d, 102, "12.5");
        Press(d, IDOK);
    }, layout, 0), IDOK);
    // The locale holds for the whole process and would otherwise reach the tests that run later.
    std::setlocale(LC_ALL, "C");
    EXPECT_FLOAT_EQ(layout.LabelHeight, 12.5f);
}

} // namespace
