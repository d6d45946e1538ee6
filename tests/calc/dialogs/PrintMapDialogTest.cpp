// The layout dialog of print, export and clipboard layouts: kinds, active
// fields and every option dialog change the selected layout at once, and
// what the option dialogs were given comes back in them and in the saved
// list file.
#include "exchange/dialogs/DialogFixture.h"

#include "calc/dialogs/PrintMapDialog.h"

#include <cstring>

namespace {

using namespace dialog_test;
using Lists = TKLXFileDataManager;
using Names = std::vector<std::string>;

// Control ids of the layout dialog itself. Several option dialogs number their own controls from
// 101 too, so 101 in their answers is not IdDescription.
enum : int {
    IdTitle = 100, IdDescription = 101, IdEntries = 102, IdNew = 105, IdAvailable = 106, IdFieldFont = 107,
    IdActive = 108, IdAdd = 109, IdRemove = 110, IdUp = 111, IdDown = 112, IdTitleFont = 113, IdOptions = 114,
    IdPageSetup = 115, IdKind = 116, IdKindLabel = 120,
};
// The available fields, sorted by title: their places in the list box.
enum { Aktiv, Betrag, Brief, Farbe, Foto, Geboren, Name };

// Expected message texts: Up, Remove and Option without a selected active field give the first,
// Add without a selected available field the second. Tests compare the whole list of messages, so
// an extra box fails them too.
constexpr char kSelectRight[] = "Selektieren Sie zuerst einen Eintrag der rechten Seite!";
constexpr char kSelectLeft[] = "Selektieren Sie zuerst einen (oder mehrere) Eintra(e)g(e) der linken Seite!";

// The layouts of a saved list file, through the list reader.
std::vector<std::unique_ptr<TPrintData>> ReadLayouts(const std::string& file, std::int16_t type)
{
    TKLXMapFile reader(file.c_str(), type);
    EXPECT_TRUE(reader.Read()) << file;
    std::vector<std::unique_ptr<TPrintData>> layouts;
    for (int i = 0; i < reader.Count(); ++i) {
        layouts.push_back(std::make_unique<TPrintData>());
        layouts.back()->CopyFrom(reader.Entry(i)->Layout());
    }
    return layouts;
}

std::vector<int> ActiveFields(const TPrintData& layout)
{
    return std::vector<int>(layout.ActiveFields, layout.ActiveFields + TPrintData::kSlots);
}

class LayoutDialog : public DialogTest {
protected:
    // Registers the answer for the layout dialog, replacing that of an earlier run, and opens the
    // dialog for the given list. Answers for option dialogs have to be registered before this
    // call. The tests expect true after IDOK and false after IDCANCEL.
    bool RunWith(int list, DialogAnswers::Answer answer)
    {
        answers.On(TKLXPrintMapDialog::ResourceId, std::move(answer));
        return RunLayoutDefinitions(&parent, *manager, list);
    }
    // The print layouts of the saved document.
    std::vector<std::unique_ptr<TPrintData>> Saved(int list, std::int16_t type)
    {
        // Save comes first, so that the tests see what was stored and not what is held in memory.
        // The type has to fit the list.
        EXPECT_TRUE(manager->Save());
        return ReadLayouts(ListFile(list), type);
    }
};

// Switches the first layout to labels, adds a second and goes back: the kind is kept per layout,
// and the visible buttons follow the selected one.
TEST_F(LayoutDialog, TheKindShowsItsButtonsAndStaysWithItsLayout)
{
    EXPECT_TRUE(RunWith(Lists::PrintList, [](HWND d) {
        EXPECT_EQ(Items(d, IdKind), (Names{"Etiketten", "Maske", "Tabelle"}));
        EXPECT_EQ(Selected(d, IdKind), "Tabelle") << "a new layout is a table";
        EXPECT_EQ(Items(d, IdActive), (Names{"Name", "Brief", "Aktiv", "Betrag"}));
        EXPECT_EQ(Items(d, IdAvailable), (Names{"Aktiv", "Betrag", "Brief", "Farbe", "Foto", "Geboren", "Name"}));
        for (int id : {IdFieldFont, IdTitleFont, IdPageSetup, IdOptions, IdKind, IdKindLabel})
            EXPECT_TRUE(Visible(d, id)) << id;
        Shot(d, "test_calc_dialogs_print_layouts");

        Choose(d, IdKind, "Etiketten");
        for (int id : {IdFieldFont, IdTitleFont, IdPageSetup})
            EXPECT_FALSE(Visible(d, id)) << id;
        EXPECT_TRUE(Visible(d, IdOptions));
        Press(d, IdNew);
        EXPECT_EQ(Selected(d, IdKind), "Tabelle");
        EXPECT_TRUE(Visible(d, IdPageSetup));
        ClickItem(d, IdEntries, 0);
        EXPECT_EQ(Selected(d, IdKind), "Etiketten") << "the choice stayed in the layout";
        EXPECT_FALSE(Visible(d, IdPageSetup));
        Choose(d, IdKind, "Maske");
        EXPECT_FALSE(Visible(d, IdOptions));
        EXPECT_TRUE(Visible(d, IdPageSetup) && Visible(d, IdFieldFont));
        Press(d, IDOK);
    }));
    auto saved = Saved(Lists::PrintList, KLXListPrint);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0]->Kind, TPrintData::KindMask);
    EXPECT_EQ(saved[1]->Kind, TPrintData::KindTable);
}

TEST_F(LayoutDialog, ActiveFieldsAreAddedInListOrderRemovedAndMoved)
{
    EXPECT_TRUE(RunWith(Lists::PrintList, [](HWND d) {
        // Place 3 is Betrag, the last of the four. Removing it leaves no selection, which the
        // three presses after the checks rely on: Up and Remove then complain about the right
        // side, Add about the left.
        ClickItem(d, IdActive, 3);
        Press(d, IdRemove);
        EXPECT_EQ(Items(d, IdActive), (Names{"Name", "Brief", "Aktiv"}));
        EXPECT_EQ(SelectedIndex(d, IdActive), -1) << "the last one went";
        Press(d, IdUp);
        Press(d, IdRemove);
        Press(d, IdAdd);

        // Clicked as places 3, 5, 4, yet added as Farbe, Foto, Geboren: the place in the left list
        // decides, not the order of the clicks.
        for (int field : {Farbe, Geboren, Foto})
            ClickItem(d, IdAvailable, field);
        Press(d, IdAdd);
        EXPECT_EQ(Items(d, IdActive), (Names{"Farbe", "Foto", "Geboren", "Name", "Brief", "Aktiv"}))
            << "to the top, in the order of the left list";
        ClickItem(d, IdAvailable, Name);
        Press(d, IdAdd);
        EXPECT_EQ(Items(d, IdActive).size(), 6u) << "active fields are not added twice";

        // The first item can't go up and the last, at place 5, can't go down. Both presses leave
        // the list as it is and show no message, as the three messages checked at the end prove.
        ClickItem(d, IdActive, 0);
        Press(d, IdUp);
        ClickItem(d, IdActive, 5);
        Press(d, IdDown);
        EXPECT_EQ(Items(d, IdActive), (Names{"Farbe", "Foto", "Geboren", "Name", "Brief", "Aktiv"}));
        ClickItem(d, IdActive, 0);
        Press(d, IdDown);
        EXPECT_EQ(Items(d, IdActive), (Names{"Foto", "Farbe", "Geboren", "Name", "Brief", "Aktiv"}));
        EXPECT_EQ(Selected(d, IdActive), "Farbe");
        // Place 4 is Brief. After its removal Aktiv moves from 5 to 4 and is selected, unlike the
        // removal of the last item, which leaves nothing selected.
        ClickItem(d, IdActive, 4);
        Press(d, IdRemove);
        EXPECT_EQ(Selected(d, IdActive), "Aktiv") << "the item that took the place";
        Press(d, IDOK);
    }));
    EXPECT_EQ(messages, (std::vector<Seen>{{kSelectRight, kTitle}, {kSelectRight, kTitle}, {kSelectLeft, kTitle}}));
    auto saved = Saved(Lists::PrintList, KLXListPrint);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]->ActiveCount, 5);
    // The slots start as kNoField and the first five get the fields in the final order Foto,
    // Farbe, Geboren, Name, Aktiv. The stored numbers are those of calc_document, not the places
    // in the left list.
    std::vector<int> expected(TPrintData::kSlots, TPrintData::kNoField);
    for (int i : {0, 1, 2, 3, 4})
        expected[i] = std::vector<int>{calc_document::Photo, calc_document::Colour, calc_document::Born,
                                       calc_document::Name, calc_document::Active}[i];
    EXPECT_EQ(ActiveFields(*saved[0]), expected) << "the slots behind the active ones name no field";
}

TEST_F(LayoutDialog, ExportAndClipboardLayoutsShowOnlyTheirOptionButtonUnderTheDescription)
{
    for (int list : {Lists::ExportList, Lists::ClipboardList}) {
        EXPECT_FALSE(RunWith(list, [list](HWND d) {
            for (int id : {IdFieldFont, IdTitleFont, IdPageSetup, IdKind, IdKindLabel})
                EXPECT_FALSE(Visible(d, id)) << id;
            EXPECT_TRUE(Visible(d, IdOptions));
            EXPECT_EQ(Text(d, IdOptions), list == Lists::ExportList ? "Dateiformat" : "Option");
            // Both rectangles are in screen coordinates, so they can be compared directly: the
            // button starts at the description's left edge and 4 pixels below its bottom.
            RECT description, options;
            GetWindowRect(GetDlgItem(d, IdDescription), &description);
            GetWindowRect(GetDlgItem(d, IdOptions), &options);
            EXPECT_EQ(options.left, description.left);
            EXPECT_EQ(options.top, description.bottom + 4);
            Shot(d, list == Lists::ExportList ? "test_calc_dialogs_export_layouts"
                                                        : "test_calc_dialogs_clipboard_layouts");
            Press(d, IDCANCEL);
        }));
    }
}

// One answer serves both openings of the options, told apart by opened. The first checks the
// defaults and accepts new separators, the second must show them and then cancels a further
// change.
TEST_F(LayoutDialog, ClipboardSeparatorsRoundTripThroughTheirDialog)
{
    int opened = 0;
    answers.On(1800, [&](HWND d) {
        if (opened++ == 0) {
            EXPECT_EQ(Items(d, 101), (Names{"Kein Trennzeichen", "Komma", "Leerzeichen", "Semikolon", "Tabulator",
                                            "Zeilenumbruch"}));
            EXPECT_EQ(Selected(d, 101), "Zeilenumbruch");
            EXPECT_EQ(Selected(d, 102), "Zeilenumbruch");
            Shot(d, "test_calc_dialogs_clipboard_options");
            Choose(d, 101, "Komma");
            Choose(d, 102, "Semikolon");
            Press(d, IDOK);
        } else {
            EXPECT_EQ(Selected(d, 101), "Komma");
            EXPECT_EQ(Selected(d, 102), "Semikolon");
            Choose(d, 101, "Tabulator");
            Press(d, IDCANCEL);
        }
    });
    EXPECT_TRUE(RunWith(Lists::ClipboardList, [](HWND d) {
        Press(d, IdOptions);
        Press(d, IdOptions);
        Press(d, IDOK);
    }));
    EXPECT_EQ(opened, 2);
    auto saved = Saved(Lists::ClipboardList, KLXListClipboard);
    ASSERT_EQ(saved.size(), 1u);
    // The stored number is not the place in the box: Komma stands at place 1 of the sorted items
    // but is saved as 4.
    EXPECT_EQ(saved[0]->FieldSeparator, 4);
    EXPECT_EQ(saved[0]->RecordSeparator, 3);
}

TEST_F(LayoutDialog, TheExportFormatRoundTripsThroughItsDialog)
{
    int opened = 0;
    answers.On(1900, [&](HWND d) {
        if (opened++ == 0) {
            EXPECT_EQ(Items(d, 101), (Names{"RTF", "dBase", "Kartolix", "Text"}));
            EXPECT_EQ(Selected(d, 101), "Kartolix");
            EXPECT_FALSE(Visible(d, 102));
            EXPECT_FALSE(Visible(d, 103));
            // dBase shows and ticks both boxes. The tick of 103 is what later ends up in the file:
            // Text hides that box without clearing it, so ExportDatesAsText is stored next to
            // ExportText.
            Choose(d, 101, "dBase");
            EXPECT_TRUE(Visible(d, 102) && Checked(d, 102));
            EXPECT_TRUE(Visible(d, 103) && Checked(d, 103));
            Shot(d, "test_calc_dialogs_export_options");
            Choose(d, 101, "Text");
            EXPECT_TRUE(Visible(d, 102));
            EXPECT_FALSE(Checked(d, 102));
            EXPECT_FALSE(Visible(d, 103));
            Choose(d, 101, "RTF");
            EXPECT_TRUE(Visible(d, 102));
            EXPECT_FALSE(Checked(d, 102)) << "RTF changes no box";
            Choose(d, 101, "Text");
            Press(d, IDOK);
        } else {
            EXPECT_EQ(Selected(d, 101), "Text");
            Press(d, IDCANCEL);
        }
    });
    EXPECT_TRUE(RunWith(Lists::ExportList, [](HWND d) {
        Press(d, IdOptions);
        Press(d, IdOptions);
        Press(d, IDOK);
    }));
    auto saved = Saved(Lists::ExportList, KLXListExport);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]->ExportFlags, TPrintData::ExportText | TPrintData::ExportDatesAsText)
        << "the hidden date box is stored as it was";
}

// Table, label and page options of one print layout, each given in its
// dialog, shown again there and read back from the saved list file.
TEST_F(LayoutDialog, PrintOptionsRoundTripThroughTheirDialogs)
{
    // The first run of each dialog checks defaults and enters new values, the second must show
    // them. The totals are checked later, because an answer that never ran would report nothing.
    int tableRuns = 0, labelRuns = 0, pageRuns = 0;
    answers.On(2400, [&](HWND d) {
        if (tableRuns++ == 0) {
            EXPECT_EQ(Text(d, 101), "40.00");
            EXPECT_FALSE(Enabled(d, 101)) << "a ticked box greys its edit from the start";
            EXPECT_FALSE(Enabled(d, 102));
            EXPECT_EQ(Selected(d, 105), "links");
            // Unticks box 103, which frees edit 101 for the new width. This is why AutoWidth is
            // saved as 0, while AutoHeight, whose box nobody presses, is saved as 1.
            Press(d, 103);
            EXPECT_TRUE(Enabled(d, 101));
            Type(d, 101, "25.5");
            Choose(d, 105, "rechts");
            Shot(d, "test_calc_dialogs_table_options");
            Press(d, IDOK);
        } else {
            EXPECT_EQ(Text(d, 101), "25.50");
            EXPECT_TRUE(Enabled(d, 101));
            EXPECT_FALSE(Checked(d, 103));
            EXPECT_EQ(Selected(d, 105), "rechts");
            Press(d, IDCANCEL);
        }
    });
    answers.On(2500, [&](HWND d) {
        if (labelRuns++ == 0) {
            const std::pair<int, const char*> defaults[] = {
                {101, "102.00"}, {102, "38.00"}, {106, "2"},    {107, "7"},    {103, "16.00"},
                {104, "0.10"},   {111, "0.40"},  {112, "0.00"}, {109, "4.00"}, {110, "4.00"},
            };
            for (auto [id, text] : defaults)
                EXPECT_EQ(Text(d, id), text) << id;
            EXPECT_EQ(Selected(d, 105), "links");
            // These values try what the edits accept: 10 fits, 120 comes back as 12, and a1.5
            // loses its letter and comes back as 1.50.
            Type(d, 106, "10");
            Type(d, 107, "120");
            Type(d, 111, "a1.5");
            Shot(d, "test_calc_dialogs_label_options");
            Press(d, IDOK);
        } else {
            EXPECT_EQ(Text(d, 106), "10") << "ten labels can be typed";
            EXPECT_EQ(Text(d, 107), "12") << "two digits at most";
            EXPECT_EQ(Text(d, 111), "1.50");
            Press(d, IDCANCEL);
        }
    });
    answers.On(300, [&](HWND d) {
        if (pageRuns++ == 0) {
            EXPECT_EQ(Text(d, 7801), "10.00");
            EXPECT_TRUE(Checked(d, 7820) && Checked(d, 7809)) << "centred";
            EXPECT_TRUE(Checked(d, 7812) && Checked(d, 7813));
            Type(d, 7801, "12.5");
            Type(d, 7805, "Adressen");
            Press(d, 7819);
            Press(d, 7813);
            Shot(d, "test_calc_dialogs_page_setup");
            Press(d, IDOK);
        } else {
            EXPECT_EQ(Text(d, 7801), "12.50");
            EXPECT_EQ(Text(d, 7805), "Adressen");
            EXPECT_TRUE(Checked(d, 7819));
            EXPECT_FALSE(Checked(d, 7820));
            EXPECT_FALSE(Checked(d, 7813));
            Press(d, IDCANCEL);
        }
    });
    EXPECT_TRUE(RunWith(Lists::PrintList, [](HWND d) {
        // With no active field selected this press only shows the message and opens no dialog.
        Press(d, IdOptions);
        ClickItem(d, IdActive, 1);
        Press(d, IdOptions);
        // The click with true opens the table options too, without the button: together with the
        // press before it this makes the two runs in tableRuns.
        ClickItem(d, IdActive, 1, true);
        Press(d, IdPageSetup);
        Press(d, IdPageSetup);
        // The kind decides which dialog Option opens, so from here on it is 2500 instead of 2400.
        Choose(d, IdKind, "Etiketten");
        ClickItem(d, IdActive, 0);
        Press(d, IdOptions);
        Press(d, IdOptions);
        // Back to a table before OK: the label settings checked below have to stay in the layout
        // although it is no label layout any more.
        Choose(d, IdKind, "Tabelle");
        Press(d, IDOK);
    }));
    EXPECT_EQ(tableRuns, 2);
    EXPECT_EQ(labelRuns, 2);
    EXPECT_EQ(pageRuns, 2);
    EXPECT_EQ(messages, (std::vector<Seen>{{kSelectRight, kTitle}})) << "Option without an active field";
    auto saved = Saved(Lists::PrintList, KLXListPrint);
    ASSERT_EQ(saved.size(), 1u);
    const TPrintData& layout = *saved[0];
    EXPECT_EQ(layout.Kind, TPrintData::KindTable);
    // Index 1 is the place in the active list that was clicked before Option, since the column
    // options are kept by position.
    EXPECT_FLOAT_EQ(layout.ColumnWidth[1], 25.5f);
    EXPECT_EQ(layout.AutoWidth[1], 0);
    EXPECT_EQ(layout.AutoHeight[1], 1);
    EXPECT_EQ(layout.FieldAlign[1], 2);
    EXPECT_FLOAT_EQ(layout.ColumnWidth[0], 40.0f) << "other positions keep theirs";
    EXPECT_EQ(layout.LabelsAcross, 10);
    EXPECT_EQ(layout.LabelsDown, 12);
    EXPECT_FLOAT_EQ(layout.LabelGapX, 1.5f);
    EXPECT_FLOAT_EQ(layout.MarginLeft, 12.5f);
    EXPECT_STREQ(layout.PageTitle, "Adressen");
    EXPECT_EQ(layout.TitleAlign, 0);
    EXPECT_EQ(layout.PageNumberAlign, 6);
    EXPECT_EQ(layout.ShowPageNumber, 0);
}

// An accepted option dialog changes the layout only within the layout dialog. When that one is
// cancelled, everything goes with it, down to the same bytes in the file.
TEST_F(LayoutDialog, AbbruchLeavesTheLayoutsAsTheyWere)
{
    ASSERT_TRUE(RunWith(Lists::PrintList, [](HWND d) { Press(d, IDOK); }));
    const Bytes before = ReadAllBytes(WorkListFile(Lists::PrintList));
    answers.On(2400, [](HWND d) {
        Press(d, 103);
        Type(d, 101, "1");
        Press(d, IDOK);
    });
    EXPECT_FALSE(RunWith(Lists::PrintList, [](HWND d) {
        Choose(d, IdKind, "Maske");
        // Back to a table, because a mask hides Option and the answer registered above is for the
        // table options.
        Choose(d, IdKind, "Tabelle");
        ClickItem(d, IdActive, 0);
        Press(d, IdOptions);
        Press(d, IdRemove);
        Press(d, IDCANCEL);
    }));
    EXPECT_EQ(ReadAllBytes(WorkListFile(Lists::PrintList)), before);
}

} // namespace
