// The control's messages by group, each case sent to a real control and
// checked through the rich-text edit control's own state: its text,
// selection, character and paragraph formats.
#include "ControlFixture.h"
#include "highedit/control/HedFile.h"

#include <cstring>
#include <regex>

namespace {

// Reading moves the selection: EM_GETPARAFORMAT answers for the selected paragraph, so the caret
// is put at the position first and stays there. Callers that need the old selection must set it
// again, and some tests rely on the caret being left here.
PARAFORMAT2 ParagraphAt(HWND editor, LONG at)
{
    CHARRANGE range{at, at};
    SendMessageA(editor, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    PARAFORMAT2 format{};
    format.cbSize = sizeof format;
    SendMessageA(editor, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
    return format;
}

TEST_F(Control, TheVersionReadsAsMajorMinorAndLetter)
{
    const DWORD version = HIGHEDITVERSION();
    char text[32];
    // The high word is the major number; the low word holds the minor number in its high byte and
    // the letter in its low byte. Version 1.00a is therefore 1, 0 and 'a'.
    wsprintfA(text, "Version %u.%02u%c", HIWORD(version), HIBYTE(LOWORD(version)), LOBYTE(LOWORD(version)));
    EXPECT_STREQ(text, "Version 1.00a");
}

TEST_F(Control, ANewControlTellsItsParentWhileItIsCreated)
{
    EXPECT_FALSE(Log.Status.empty()) << "the control made in SetUp";
    // Cleared so that the checks below see nothing of the control made in SetUp.
    Log = {};
    HWND second = CreateWindowExA(0, HighEditClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 50, parent,
                                  reinterpret_cast<HMENU>(ControlId), GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(second, nullptr);
    // Nothing was pumped: what arrived came from inside CreateWindowEx.
    ASSERT_FALSE(Log.Status.empty());
    EXPECT_EQ(Log.Status.front(), HEN_DOCINIT);
    // HEN_DOCINIT has to come first; these four must merely be among the rest, in whatever order
    // they arrive.
    for (WORD code : {HEN_CARETMOVED, HEN_CHARATTRCHANGED, HEN_PARAGRAPHCHANGED, HEN_FONTCHANGED})
        EXPECT_NE(std::find(Log.Status.begin(), Log.Status.end(), code), Log.Status.end()) << code;
    EXPECT_TRUE(Log.Codes.empty());
    DestroyWindow(second);
}

TEST_F(Control, MovingTheCaretReportsWhatChangesUnderIt)
{
    ASSERT_EQ(Load(HEM_LOADRTF, Fixture("Brief.rtf")), TRUE);
    const std::string letter = Text();
    // The offset of one puts the caret behind a word's first letter. A caret takes its format from
    // the character before it, so exactly at the start of "Auftrag" it would still show the format
    // of the text in front.
    const LONG plain = 2, bold = LONG(letter.find("Auftrag")) + 1, last = LONG(letter.find("Mit")) + 1;
    const struct {
        LONG at;
        // The whole list is compared, so order and repetition count: the last move expects
        // HEN_CHARATTRCHANGED twice.
        std::vector<WORD> reported;
    } moves[] = {
        {plain + 1, {HEN_CARETMOVED}},
        // Into the second line's Times New Roman, bold.
        {bold, {HEN_CARETMOVED, HEN_CHARATTRCHANGED, HEN_FONTCHANGED}},
        // Back to Arial, not bold, red and smaller.
        {last, {HEN_CARETMOVED, HEN_CHARATTRCHANGED, HEN_CHARATTRCHANGED, HEN_FONTCHANGED, HEN_FONTSIZECHANGED}},
    };
    // The starting point is set before the loop and its notifications are thrown away. The first
    // move then goes from 2 to 3, within one format, and may report the caret alone.
    SendMessageA(editor, EM_SETSEL, plain, plain);
    for (const auto& move : moves) {
        SCOPED_TRACE(move.at);
        Log = {};
        SendMessageA(editor, EM_SETSEL, move.at, move.at);
        EXPECT_EQ(Log.Status, move.reported);
    }
    Log = {};
    // The loop left the caret at last, so just that paragraph is centred. Going to the start and
    // back then crosses between two paragraph formats.
    Send(HEM_SETALIGNMENT, HEALIGN_CENTER);
    SendMessageA(editor, EM_SETSEL, 0, 0);
    SendMessageA(editor, EM_SETSEL, last, last);
    EXPECT_NE(std::find(Log.Status.begin(), Log.Status.end(), HEN_PARAGRAPHCHANGED), Log.Status.end());
}

TEST_F(Control, CharacterAttributesGoOntoTheSelection)
{
    // The rows build on each other, as all go onto the same word, "zwei". Attributes replace the
    // earlier ones, so italic with underline clears bold. A color of -1 keeps the color, which is
    // why the last row still shows RGB(192, 0, 0), and HEATTR_COLORONLY keeps the attributes, here
    // the superscript of the row before. A shown value of 0 means that the color is not checked.
    const struct {
        WPARAM attributes;
        LPARAM color;
        DWORD effects; // of CFE_BOLD ... CFE_SUPERSCRIPT
        COLORREF shown;
    } cases[] = {
        {HEATTR_BOLD, -1, CFE_BOLD, 0},
        {HEATTR_ITALIC | HEATTR_UNDERLINE, -1, CFE_ITALIC | CFE_UNDERLINE, 0},
        {HEATTR_STRIKEOUT | HEATTR_SUBSCRIPT, -1, CFE_STRIKEOUT | CFE_SUBSCRIPT, 0},
        {HEATTR_SUPERSCRIPT, RGB(0, 0, 255), CFE_SUPERSCRIPT, RGB(0, 0, 255)},
        {HEATTR_COLORONLY, RGB(192, 0, 0), CFE_SUPERSCRIPT, RGB(192, 0, 0)},
        {0, -1, 0, RGB(192, 0, 0)},
    };
    // The mask leaves out effect bits these attributes do not cover, such as CFE_AUTOCOLOR, which
    // changes along with the color.
    const DWORD all = CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT | CFE_SUBSCRIPT | CFE_SUPERSCRIPT;
    Type("eins zwei drei");
    for (const auto& test : cases) {
        SCOPED_TRACE(test.attributes);
        SendMessageA(editor, EM_SETSEL, 5, 9);
        EXPECT_EQ(Send(HEM_SETCHARATTR, test.attributes, test.color), TRUE);
        const CHARFORMAT2A format = FormatAt(5, 9);
        EXPECT_EQ(format.dwEffects & all, test.effects);
        if (test.shown != 0) {
            EXPECT_EQ(format.crTextColor, test.shown);
        }
        EXPECT_EQ(FormatAt(0, 4).dwEffects & all, 0u) << "outside the selection nothing changes";
        SendMessageA(editor, EM_SETSEL, 6, 6);
        // HEATTR_COLORONLY tells how to set and is not an attribute of the text, so reading gives
        // the superscript that was left in place.
        const WPARAM expected = test.attributes == HEATTR_COLORONLY ? HEATTR_SUPERSCRIPT : test.attributes;
        EXPECT_EQ(WPARAM(Send(HEM_GETCHARATTR)), expected);
        if (test.shown != 0) {
            EXPECT_EQ(COLORREF(Send(HEM_GETTEXTCOLOR, WPARAM(-1))), test.shown);
        }
    }

    HECHARFORMAT block{};
    block.Size = 48;
    block.Font.lfWeight = 700;
    block.Font.lfItalic = 1;
    lstrcpynA(block.Font.lfFaceName, "Courier New", LF_FACESIZE);
    block.Color = RGB(0, 128, 0);
    SendMessageA(editor, EM_SETSEL, 10, 14);
    ASSERT_EQ(Send(HEM_SETCHARFORMAT, 0xF1, reinterpret_cast<LPARAM>(&block)), TRUE);
    HECHARFORMAT back{};
    // The read selection is one letter inside "drei", away from the ends of the range the format
    // was set on.
    SendMessageA(editor, EM_SETSEL, 11, 12);
    ASSERT_EQ(Send(HEM_GETCHARFORMAT, WPARAM(-1), reinterpret_cast<LPARAM>(&back)), TRUE);
    EXPECT_EQ(back.Size, 48);
    EXPECT_STREQ(back.Font.lfFaceName, "Courier New");
    // Any bold weight will do here; the exact 700 that was set need not come back.
    EXPECT_GE(back.Font.lfWeight, 600);
    EXPECT_EQ(back.Font.lfItalic, 1);
    EXPECT_EQ(back.Color, RGB(0, 128, 0));
}

TEST_F(Control, AlignmentAndLineSpacingGoOntoTheParagraphsOfTheSelection)
{
    Type("erster Absatz\nzweiter Absatz\ndritter Absatz");
    const LONG second = LONG(Text().find("zweiter")), third = LONG(Text().find("dritter"));
    // The rows share one document, so each starts from what the one before left. HEALIGN_LEFT is
    // the last alignment for that reason: the spacing rows then expect PFA_LEFT and show at once
    // that spacing does not touch alignment. In bLineSpacingRule 0 is single, 1 one and a half and
    // 2 double.
    const struct {
        UINT set, get;
        WPARAM value;
        WORD alignment;
        BYTE spacing;
    } cases[] = {
        {HEM_SETALIGNMENT, HEM_GETALIGNMENT, HEALIGN_RIGHT, PFA_RIGHT, 0},
        {HEM_SETALIGNMENT, HEM_GETALIGNMENT, HEALIGN_CENTER, PFA_CENTER, 0},
        {HEM_SETALIGNMENT, HEM_GETALIGNMENT, HEALIGN_JUSTIFY, PFA_JUSTIFY, 0},
        {HEM_SETALIGNMENT, HEM_GETALIGNMENT, HEALIGN_LEFT, PFA_LEFT, 0},
        {HEM_SETLINESPACING, HEM_GETLINESPACING, HESPACING_ONEANDHALF, PFA_LEFT, 1},
        {HEM_SETLINESPACING, HEM_GETLINESPACING, HESPACING_DOUBLE, PFA_LEFT, 2},
        {HEM_SETLINESPACING, HEM_GETLINESPACING, HESPACING_SINGLE, PFA_LEFT, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.set << " " << test.value);
        // From inside the first paragraph into the second: both change.
        SendMessageA(editor, EM_SETSEL, 3, second + 2);
        EXPECT_EQ(Send(test.set, test.value), TRUE);
        // ParagraphAt leaves the caret at the position it read, and so the get message below
        // answers for the same paragraph.
        for (LONG at : {LONG(1), second + 1}) {
            const PARAFORMAT2 format = ParagraphAt(editor, at);
            EXPECT_EQ(format.wAlignment, test.alignment);
            EXPECT_EQ(format.bLineSpacingRule, test.spacing);
            EXPECT_EQ(WPARAM(Send(test.get)), test.value);
        }
        EXPECT_EQ(ParagraphAt(editor, third + 1).wAlignment, PFA_LEFT) << "the third stays";
    }
    // A value that names no alignment or spacing is answered with FALSE.
    EXPECT_EQ(Send(HEM_SETALIGNMENT, 4), FALSE);
    EXPECT_EQ(Send(HEM_SETLINESPACING, 3), FALSE);
}

TEST_F(Control, TabStopsAreSetMovedAndRemovedInTheParagraph)
{
    Type("Name\tBetrag\nZweite Zeile");
    SendMessageA(editor, EM_SETSEL, 1, 1);
    // Every step works on the tabs the one before left. Setting answers the position, or -1 for an
    // unknown kind; deleting answers whether a tab stood exactly there. A second tab at 1440
    // replaces the kind of the first instead of adding one, and the list stays sorted by position
    // whatever the order of setting.
    const struct {
        const char* step;
        UINT msg;
        WPARAM wp;
        LPARAM lp;
        LRESULT answer;
        std::vector<std::pair<std::uint32_t, std::uint8_t>> tabs; // position, kind
    } steps[] = {
        {"links", HEM_SETTAB, HETAB_LEFT, 1440, 1440, {{1440, 0}}},
        {"rechts davor", HEM_SETTAB, HETAB_RIGHT, 720, 720, {{720, 1}, {1440, 0}}},
        {"dezimal", HEM_SETTAB, HETAB_DECIMAL, 2880, 2880, {{720, 1}, {1440, 0}, {2880, 3}}},
        {"neue Art", HEM_SETTAB, HETAB_CENTER, 1440, 1440, {{720, 1}, {1440, 2}, {2880, 3}}},
        {"falsche Art", HEM_SETTAB, 4, 3000, -1, {{720, 1}, {1440, 2}, {2880, 3}}},
        {"entfernt", HEM_DELETETAB, 0, 1440, TRUE, {{720, 1}, {2880, 3}}},
        {"keiner da", HEM_DELETETAB, 0, 1000, FALSE, {{720, 1}, {2880, 3}}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        EXPECT_EQ(Send(step.msg, step.wp, step.lp), step.answer);
        // This also puts the caret back into the first paragraph, which HEM_GETTABS and the next
        // step work on.
        const PARAFORMAT2 format = ParagraphAt(editor, 1);
        ASSERT_EQ(std::size_t(format.cTabCount), step.tabs.size());
        HETABS tabs{};
        ASSERT_EQ(std::size_t(Send(HEM_GETTABS, 0, reinterpret_cast<LPARAM>(&tabs))), step.tabs.size());
        for (std::size_t i = 0; i < step.tabs.size(); ++i) {
            // The low 24 bits of an entry are the position; the bits above carry the alignment and
            // leader of the tab and would spoil the comparison.
            EXPECT_EQ(format.rgxTabs[i] & 0xFFFFFF, LONG(step.tabs[i].first));
            EXPECT_EQ(tabs.Position[i], step.tabs[i].first);
            EXPECT_EQ(tabs.Kind[i], step.tabs[i].second);
        }
    }
    // From 720 to 4320. The tab at 2880 was second and becomes first, so the moved one is looked
    // for at index 1.
    HEMOVE move{720, 4320};
    EXPECT_EQ(Send(HEM_MOVETAB, 0, reinterpret_cast<LPARAM>(&move)), TRUE);
    HETABS tabs{};
    ASSERT_EQ(Send(HEM_GETTABS, 0, reinterpret_cast<LPARAM>(&tabs)), 2);
    EXPECT_EQ(tabs.Position[0], 2880u);
    EXPECT_EQ(tabs.Position[1], 4320u);
    EXPECT_EQ(tabs.Kind[1], HETAB_RIGHT) << "a moved tab keeps its kind";
    EXPECT_EQ(ParagraphAt(editor, LONG(Text().find("Zweite")) + 1).cTabCount, 0) << "the next paragraph has none";
}

TEST_F(Control, TheCaretSelectionAndSearchFollowTheText)
{
    Type("Erste Zeile\nzweite Zeile mit Wort und wort");
    const std::string text = Text();
    HECARETPOS caret{3, 0, 1};
    ASSERT_EQ(Send(HEM_SETCARETPOS, 0, reinterpret_cast<LPARAM>(&caret)), TRUE);
    const LONG second = LONG(text.find("zweite"));
    EXPECT_EQ(Selection().cpMin, second + 3);
    HECARETPOS back{};
    Send(HEM_GETCARETPOS, 0, reinterpret_cast<LPARAM>(&back));
    EXPECT_EQ(back.Column, 3);
    EXPECT_EQ(back.Line, 1u);
    EXPECT_EQ(Send(HEM_HASSELECTION), FALSE);
    // The caret stands inside the word, so the selection has to grow to the left as well, back to
    // the start of "zweite".
    Send(HEM_SELECTWORD);
    EXPECT_EQ(Selection().cpMin, second);
    EXPECT_EQ(text.substr(Selection().cpMin, 6), "zweite");
    EXPECT_EQ(Send(HEM_HASSELECTION), TRUE);

    // The answers are 1 for found, 0 for not found and 2 for an empty search text. Without options
    // case is ignored, so "wort" stops at "Wort", while HEFIND_MATCHCASE goes on to the last word.
    // "Zeil" is found as part of "Zeile" from position 4 on, but not as a whole word. HEFIND_UP
    // starts at the end and meets the second "Zeile" first.
    const struct {
        WPARAM options;
        const char* text;
        LONG from;
        LRESULT answer;
        LONG found; // where the selection starts afterwards
    } searches[] = {
        {0, "wort", 0, 1, LONG(text.find("Wort"))},
        {HEFIND_MATCHCASE, "wort", 0, 1, LONG(text.rfind("wort"))},
        {HEFIND_WHOLEWORD, "Zeil", 0, 0, 0},
        {0, "Zeil", 4, 1, LONG(text.find("Zeile"))},
        {HEFIND_UP, "Zeile", LONG(text.size()), 1, LONG(text.rfind("Zeile"))},
        {0, "fehlt", 0, 0, 0},
        {0, "", 0, 2, 0},
    };
    for (const auto& search : searches) {
        SCOPED_TRACE(search.text);
        SendMessageA(editor, EM_SETSEL, search.from, search.from);
        EXPECT_EQ(Send(HEM_FIND, search.options, reinterpret_cast<LPARAM>(search.text)), search.answer);
        if (search.answer == 1) {
            EXPECT_EQ(Selection().cpMin, search.found);
            // A hit is selected in full, so the length of the selection must be that of the search
            // text.
            EXPECT_EQ(Selection().cpMax - Selection().cpMin, LONG(std::strlen(search.text)));
        } else {
            EXPECT_EQ(Selection().cpMin, search.from) << "the caret stays";
        }
    }
    SendMessageA(editor, EM_SETSEL, 0, 5);
    Send(HEM_REPLACESEL, 0, reinterpret_cast<LPARAM>("Neue"));
    EXPECT_EQ(Text().substr(0, 10), "Neue Zeile");
    EXPECT_EQ(Send(HEM_GETMODIFY), TRUE);
    EXPECT_EQ(Send(HEM_CANUNDO), TRUE);
    // One undo must take back the whole replacement, both the removed "Erste" and the inserted
    // "Neue".
    Send(HEM_UNDO, 0);
    EXPECT_EQ(Text().substr(0, 11), "Erste Zeile");
}

TEST_F(Control, OptionsSwitchTheEditorsBehaviour)
{
    EXPECT_EQ(Send(HEM_GETWORDWRAP), TRUE);
    Send(HEM_SETWORDWRAP, 0);
    EXPECT_EQ(Send(HEM_GETWORDWRAP), FALSE);
    // A single word without spaces: with wrapping on, it must still be broken at the window's edge
    // to give more than one line.
    Type(std::string(300, 'x'));
    EXPECT_EQ(SendMessageA(editor, EM_GETLINECOUNT, 0, 0), 1) << "no wrap: one long line";
    Send(HEM_SETWORDWRAP, 1);
    EXPECT_GT(SendMessageA(editor, EM_GETLINECOUNT, 0, 0), 1);

    Send(HEM_NEWDOCUMENT);
    Type("abcdef");
    SendMessageA(editor, EM_SETSEL, 1, 1);
    Log = {};
    SendMessageA(editor, WM_KEYDOWN, VK_INSERT, 0x01520001);
    EXPECT_NE(std::find(Log.Status.begin(), Log.Status.end(), HEN_INSERTKEY), Log.Status.end());
    // The Insert key is just reported to the parent. Overwriting stays off until HEM_SETOVERWRITE
    // switches it on.
    EXPECT_EQ(Send(HEM_GETOPTIONS), 0);
    Send(HEM_SETOVERWRITE, 1);
    EXPECT_EQ(Send(HEM_GETOPTIONS), 1);
    // The caret is still at 1, so "XY" takes the place of "bc". With overwriting off again, "Z"
    // goes in at 3 and "def" moves along.
    Type("XY");
    EXPECT_EQ(Text(), "aXYdef");
    Send(HEM_SETOVERWRITE, 0);
    Type("Z");
    EXPECT_EQ(Text(), "aXYZdef");
}

// The forms that insert read their file into the selection; OEM text
// passes through code page 850 both ways.
TEST_F(Control, FilesInsertIntoTheSelectionInEveryForm)
{
    // The same four letters in both code pages, in the same order: E4 is 84 in code page 850, F6
    // is 94, FC is 81 and DF is E1. A file read with the wrong table shows other characters.
    const std::string umlauts = "\xE4\xF6\xFC\xDF";
    const std::string oem = "\x84\x94\x81\xE1";
    const std::string body = "{\\rtf1 {\\b fett}}";
    const struct {
        UINT insert;
        std::string name, bytes, shown;
        bool bold;
    } cases[] = {
        {HEM_INSERTTEXT, "ansi.txt", umlauts, umlauts, false},
        {HEM_INSERTOEMTEXT, "oem.txt", oem, umlauts, false},
        {HEM_INSERTRTF, "fett.rtf", body, "fett", true},
        {HEM_INSERTHED, "fett.hed", HedDocument(body), "fett", true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Send(HEM_NEWDOCUMENT);
        Type("vorher nachher");
        // Position 7 is right before "nachher", so the insertion must leave text on both sides
        // alone.
        SendMessageA(editor, EM_SETSEL, 7, 7);
        ASSERT_EQ(Load(test.insert, temp.Write(test.name, test.bytes)), TRUE);
        EXPECT_EQ(Text(), "vorher " + test.shown + "nachher");
        // The character from 8 to 9 is the second one of the inserted text, in all four cases.
        EXPECT_EQ((FormatAt(8, 9).dwEffects & CFE_BOLD) != 0, test.bold);
        EXPECT_EQ(Send(HEM_GETMODIFY), TRUE);
    }
    EXPECT_TRUE(Log.Codes.empty());

    Send(HEM_NEWDOCUMENT);
    Type("Gr" + umlauts + "\nZeile");
    ASSERT_EQ(Save(HEM_SAVEOEMTEXT, temp.Path("oem-aus.txt")), TRUE);
    // One paragraph end has two forms: "\r\n" in the file and a single "\r" in the editor's text.
    EXPECT_EQ(temp.Read("oem-aus.txt"), "Gr" + oem + "\r\nZeile");
    Send(HEM_NEWDOCUMENT);
    ASSERT_EQ(Load(HEM_LOADOEMTEXT, temp.Path("oem-aus.txt")), TRUE);
    EXPECT_EQ(Text(), "Gr" + umlauts + "\rZeile");
}

// A damaged file is reported with its notification and changes nothing,
// whether it was to replace the document or go into it.
TEST_F(Control, ADamagedFileLeavesTheOpenDocumentAsItWas)
{
    const std::string cut = "{\\rtf1 Anfang {\\b fett";
    std::string fields = HedDocument("{\\rtf1 Anfang}");
    // The new section goes in front of the six bytes of the end. It has kind 1, length 3 and three
    // bytes of content, so its length is true and the reader finds the end behind it; the refusal
    // has to come from the content.
    fields.insert(fields.size() - 6, std::string("\x01\x00\x03\x00\x00\x00\x01\x00\x07", 9));
    // A damaged RTF body inside a .HED file counts as a damaged .HED file, so the code follows the
    // message and not the part that failed. In the last case the body has 9 bytes, so 10 bytes
    // after the header keep the body whole and one byte of the end.
    const struct {
        UINT msg;
        std::string name, bytes;
        WORD code;
    } cases[] = {
        {HEM_LOADRTF, "offen.rtf", cut, HEN_NOTRTFFILE},
        {HEM_LOADRTF, "zuviel.rtf", "{\\rtf1 a}}", HEN_NOTRTFFILE},
        {HEM_LOADRTF, "danach.rtf", "{\\rtf1 a} b", HEN_NOTRTFFILE},
        {HEM_INSERTRTF, "offen2.rtf", cut, HEN_NOTRTFFILE},
        {HEM_LOADHED, "offen.hed", HedDocument(cut), HEN_NOTHEDFILE},
        {HEM_INSERTHED, "offen2.hed", HedDocument(cut), HEN_NOTHEDFILE},
        {HEM_LOADHED, "felder.hed", fields, HEN_NOTHEDFILE}, // a field section cut short
        {HEM_LOADHED, "ohne-ende.hed", HedDocument("{\\rtf1 a}").substr(0, HedHeaderSize + 10), HEN_NOTHEDFILE},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Loaded anew for each case, so that damage done by one case cannot hide in the next.
        // Loading also clears the modified flag, which the refused file must not set.
        ASSERT_EQ(Load(HEM_LOADRTF, Fixture("Brief.rtf")), TRUE);
        const std::string before = Text();
        SendMessageA(editor, EM_SETSEL, 4, 9);
        Log = {};
        EXPECT_EQ(Load(test.msg, temp.Write(test.name, test.bytes)), FALSE);
        // Exactly one notification: a second report of the same failure would fail the comparison
        // too.
        EXPECT_EQ(Log.Codes, std::vector<WORD>{test.code});
        EXPECT_EQ(Text(), before);
        EXPECT_EQ(Selection().cpMin, 4);
        EXPECT_EQ(Selection().cpMax, 9);
        EXPECT_EQ(Send(HEM_GETMODIFY), FALSE);
        const LONG bold = LONG(before.find("Auftrag"));
        EXPECT_TRUE(FormatAt(bold, bold + 3).dwEffects & CFE_BOLD) << "the formats are back too";
    }
}

} // namespace

namespace {

std::string FieldText(HWND control, WPARAM id)
{
    const auto* text = reinterpret_cast<const char*>(SendMessageA(control, HEM_LOCKFIELDTEXT, id, 0));
    std::string copy = text ? text : "<none>";
    SendMessageA(control, HEM_UNLOCKFIELDTEXT, id, 0);
    return copy;
}

TEST_F(Control, InputFieldsShowTheirTextWhereverTheyStand)
{
    Type("Sehr geehrte(r) , wohnhaft in .");
    ASSERT_EQ(Send(HEM_DEFINEFIELD, 121, reinterpret_cast<LPARAM>("Name")), TRUE);
    ASSERT_EQ(Send(HEM_DEFINEFIELD, 122, reinterpret_cast<LPARAM>("Ort")), TRUE);
    // "Sehr geehrte(r) " has 16 characters, so the field goes right before the comma.
    SendMessageA(editor, EM_SETSEL, 16, 16);
    const WPARAM flags = HEFIELD_VISIBLE | HEFIELD_EDITABLE | HEFIELD_WIDTHCHOICE | HEFIELD_FIXEDWIDTH;
    // The low byte of the parameter is the field's id and the byte above it holds the flags, hence
    // the factor 256.
    ASSERT_EQ(Send(HEM_INSERTFIELD, 121 + flags * 256, reinterpret_cast<LPARAM>("Name")), TRUE);
    EXPECT_EQ(Text(), "Sehr geehrte(r) Name, wohnhaft in .");
    EXPECT_EQ(WPARAM(Send(HEM_GETFIELDFLAGS)), flags) << "the caret stands right after the field";
    SendMessageA(editor, EM_SETSEL, LONG(Text().find(" .")) + 1, LONG(Text().find(" .")) + 1);
    Send(HEM_INSERTFIELD, 122 + 0x2C * 256, reinterpret_cast<LPARAM>("Ort"));
    Type(" (");
    // Field 121 is placed a second time and without a name; it shows the text the field already
    // has.
    Send(HEM_INSERTFIELD, 121 + flags * 256, 0);
    Type(")");
    EXPECT_EQ(Text(), "Sehr geehrte(r) Name, wohnhaft in Ort (Name).");
    EXPECT_TRUE(FormatAt(16, 20).dwEffects & CFE_PROTECTED);
    EXPECT_FALSE(FormatAt(20, 21).dwEffects & CFE_PROTECTED) << "typed text after a field is text";

    // A new text goes to all places of its field, and the places behind have to move along. "Frau
    // Müller" is 7 characters longer than "Name", so the place of field 122 shifts by 7; the next
    // row only hits the right text if that was tracked. An id nobody defined is answered with
    // FALSE and changes nothing.
    const struct {
        WPARAM id;
        const char* text;
        const char* shown;
        BOOL answer;
    } fills[] = {
        {121, "Frau M\xFCller", "Sehr geehrte(r) Frau M\xFCller, wohnhaft in Ort (Frau M\xFCller).", TRUE},
        {122, "Bonn", "Sehr geehrte(r) Frau M\xFCller, wohnhaft in Bonn (Frau M\xFCller).", TRUE},
        {121, "Herr Li", "Sehr geehrte(r) Herr Li, wohnhaft in Bonn (Herr Li).", TRUE},
        {123, "nirgends", "Sehr geehrte(r) Herr Li, wohnhaft in Bonn (Herr Li).", FALSE},
    };
    for (const auto& fill : fills) {
        SCOPED_TRACE(fill.text);
        // In front of all fields, so no change of length further on may move the caret.
        SendMessageA(editor, EM_SETSEL, 2, 2);
        EXPECT_EQ(Send(HEM_SETFIELDTEXT, fill.id, reinterpret_cast<LPARAM>(fill.text)), fill.answer);
        EXPECT_EQ(Text(), fill.shown);
        EXPECT_EQ(Selection().cpMin, 2) << "the caret stays";
        if (fill.answer) {
            EXPECT_EQ(FieldText(control, fill.id), fill.text);
        }
    }
    EXPECT_EQ(FieldText(control, 123), "<none>");

    // The user cannot type into a field, only beside it.
    const LONG inField = LONG(Text().find("Herr")) + 2;
    SendMessageA(editor, EM_SETSEL, inField, inField);
    const std::string before = Text();
    // The field's text is protected, so a typed character must be dropped there, although
    // HEM_SETFIELDTEXT may change it.
    SendMessageA(editor, WM_CHAR, 'x', 1);
    EXPECT_EQ(Text(), before);
    EXPECT_EQ(WPARAM(Send(HEM_GETFIELDFLAGS)), flags);
    // The caret is still inside the field, and that is how the message knows which one is meant.
    // At position 1 there is no field: reading then gives 0 and setting FALSE.
    EXPECT_EQ(Send(HEM_SETFIELDFLAGS, HEFIELD_VISIBLE | 1), TRUE);
    EXPECT_EQ(Send(HEM_GETFIELDFLAGS), HEFIELD_VISIBLE | 1);
    SendMessageA(editor, EM_SETSEL, 1, 1);
    EXPECT_EQ(Send(HEM_GETFIELDFLAGS), 0);
    EXPECT_EQ(Send(HEM_SETFIELDFLAGS, 0), FALSE);

    // A double click on a field is the field's, elsewhere the text's.
    const struct {
        LONG at;
        WORD code;
    } clicks[] = {{inField, HEN_FIELDDBLCLK}, {2, HEN_DBLCLK}};
    for (const auto& click : clicks) {
        POINTL at{};
        // The rich-edit form of this message writes the point through the first parameter and
        // takes the character index in the second.
        SendMessageA(editor, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), click.at);
        Log = {};
        // A few pixels to the right and down, so that the click falls into the character and not
        // on its edge.
        SendMessageA(editor, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x + 2, at.y + 4));
        SendMessageA(editor, WM_LBUTTONUP, 0, MAKELPARAM(at.x + 2, at.y + 4));
        EXPECT_NE(std::find(Log.Status.begin(), Log.Status.end(), click.code), Log.Status.end())
            << click.at << " " << testing::PrintToString(Log.Status);
    }

    // A .HED document keeps the fields with their places, texts and flags.
    ASSERT_EQ(Save(HEM_SAVEHED, temp.Path("felder.hed")), TRUE);
    // Both files are written from the same state, before the document is emptied, so the two ways
    // back can be compared with one saved text.
    ASSERT_EQ(Save(HEM_SAVERTF, temp.Path("felder.rtf")), TRUE);
    const std::string saved = Text();
    Send(HEM_NEWDOCUMENT);
    EXPECT_EQ(FieldText(control, 121), "<none>") << "a new document has no fields";
    ASSERT_EQ(Load(HEM_LOADHED, temp.Path("felder.hed")), TRUE);
    EXPECT_EQ(Text(), saved);
    EXPECT_EQ(FieldText(control, 122), "Bonn");
    // The saved text is the same, so the old position still falls into the first field.
    SendMessageA(editor, EM_SETSEL, inField, inField);
    EXPECT_EQ(Send(HEM_GETFIELDFLAGS), HEFIELD_VISIBLE | 1);
    // Filling the field again proves that both its places came back, not merely the text that
    // stood there.
    ASSERT_EQ(Send(HEM_SETFIELDTEXT, 121, reinterpret_cast<LPARAM>("Dr. Ott")), TRUE);
    EXPECT_EQ(Text(), "Sehr geehrte(r) Dr. Ott, wohnhaft in Bonn (Dr. Ott).");
    // RTF keeps the text alone.
    ASSERT_EQ(Load(HEM_LOADRTF, temp.Path("felder.rtf")), TRUE);
    EXPECT_EQ(Text(), saved);
    EXPECT_EQ(Send(HEM_SETFIELDTEXT, 121, reinterpret_cast<LPARAM>("x")), FALSE);
    EXPECT_TRUE(Log.Codes.empty());
}

} // namespace

namespace {

WORD ParagraphEffects(HWND editor, LONG at)
{
    return ParagraphAt(editor, at).wEffects;
}

// The cells' texts row by row as the editor holds them: cells end in a tab,
// rows in a paragraph end.
std::vector<std::string> Rows(const std::string& text)
{
    // Empty paragraphs are left out, because a table row starts with a line end of its own:
    // "vor\r\r\n\t\t\r\nnach" gives "vor", two tabs, and "nach". The last paragraph needs no end
    // to be counted.
    std::vector<std::string> rows;
    std::string row;
    for (char c : text) {
        if (c == '\n')
            continue;
        if (c == '\r') {
            if (!row.empty())
                rows.push_back(row);
            row.clear();
        } else {
            row += c;
        }
    }
    if (!row.empty())
        rows.push_back(row);
    return rows;
}

TEST_F(Control, ATableIsInsertedAtTheCaret)
{
    Type("vor\nnach");
    SendMessageA(editor, EM_SETSEL, 4, 4);
    EXPECT_EQ(Send(HEM_ISINTABLE), FALSE);
    // The low word is the number of columns and the high word that of rows; a table without either
    // is refused.
    EXPECT_EQ(Send(HEM_INSERTTABLE, 0, MAKELPARAM(0, 2)), FALSE);
    EXPECT_EQ(Send(HEM_INSERTTABLE, 0, MAKELPARAM(3, 0)), FALSE);
    ASSERT_EQ(Send(HEM_INSERTTABLE, 0, MAKELPARAM(3, 2)), TRUE);
    // Positions in this text match those the editor uses for selections, line ends of the rows
    // included, so an index found here can be sent back as a caret position.
    const std::string text = PositionedText();
    const LONG firstCell = LONG(text.find('\t'));
    ASSERT_GE(firstCell, 0) << testing::PrintToString(text) << testing::PrintToString(Rows(text));
    EXPECT_EQ(Rows(text), (std::vector<std::string>{"vor", "\t\t\t", "\t\t\t", "nach"}));
    EXPECT_TRUE(ParagraphEffects(editor, firstCell) & PFE_TABLE);
    EXPECT_FALSE(ParagraphEffects(editor, LONG(text.find("nach"))) & PFE_TABLE);

    // Typing into the first cell.
    SendMessageA(editor, EM_SETSEL, firstCell, firstCell);
    EXPECT_EQ(Send(HEM_ISINTABLE), TRUE);
    Type("A1");
    EXPECT_EQ(Rows(PositionedText()), (std::vector<std::string>{"vor", "A1\t\t\t", "\t\t\t", "nach"}));
    SendMessageA(editor, EM_SETSEL, 1, 1);
    EXPECT_EQ(Send(HEM_ISINTABLE), FALSE);
    Shot("highedit-table-inserted");
}

// Ends the test program with a message when a step takes too long: a
// control caught in a loop fails the test instead of hanging it.
class TWatchdog {
public:
    // The event exists before the thread starts, since Watch waits on it through this object. It
    // is reset by hand and starts unset. The step's name is kept as a pointer, so it must outlive
    // the watchdog.
    explicit TWatchdog(const char* step) : step_(step), done_(CreateEventA(nullptr, TRUE, FALSE, nullptr))
    {
        thread_ = CreateThread(nullptr, 0, Watch, this, 0, nullptr);
    }
    ~TWatchdog()
    {
        // The order matters: the event wakes the thread, and the wait lasts until it has ended,
        // because it still reads done_ and step_ of this object. After that the handles can be
        // closed.
        SetEvent(done_);
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
        CloseHandle(done_);
    }
    TWatchdog(const TWatchdog&) = delete;
    TWatchdog& operator=(const TWatchdog&) = delete;

private:
    static DWORD WINAPI Watch(void* self)
    {
        auto* dog = static_cast<TWatchdog*>(self);
        // The step gets ten seconds. The test's own thread may be stuck inside a SendMessage and
        // could not fail by itself, so this thread ends the whole process with code 2.
        if (WaitForSingleObject(dog->done_, 10000) == WAIT_TIMEOUT) {
            std::fprintf(stderr, "hangs: %s\n", dog->step_);
            std::fflush(stderr);
            ExitProcess(2);
        }
        return 0;
    }
    const char* step_;
    HANDLE done_, thread_;
};

TEST_F(Control, TableRowsComeAndGoBelowTheCaret)
{
    Type("vor\n");
    ASSERT_EQ(Send(HEM_INSERTTABLE, 0, MAKELPARAM(2, 2)), TRUE);
    Type("nach");
    // Rows are "\r\n", a tab per cell, "\r\n".
    const std::string row = "\r\n\t\t\r\n";
    const std::string table = "vor\r" + row + row + "nach";
    ASSERT_EQ(PositionedText(), table);
    // "vor\r" takes 0 to 3 and the line end that opens the row 4 and 5, so the first cell is at 6.
    const LONG firstCell = 6, secondRow = 10;
    SendMessageA(editor, EM_SETSEL, firstCell, firstCell);
    // The letter tells the two rows apart; without it nobody could see which of them a deletion
    // took.
    Type("A");
    const std::string filled = "vor\r\r\nA\t\t\r\n" + row + "nach";
    // Both insertions expect this text, since a new empty row looks the same below the first row
    // as below the second.
    const std::string threeRows = "vor\r\r\nA\t\t\r\n" + row + row + "nach";
    const struct {
        const char* name;
        LONG caret;
        UINT msg;
        LRESULT answer;
        std::string text;
    } cases[] = {
        {"below the first row", firstCell, HEM_INSERTTABLEROW, TRUE, threeRows},
        {"below the last row", secondRow + 2, HEM_INSERTTABLEROW, TRUE, threeRows},
        {"the first row goes", firstCell, HEM_DELETETABLEROW, TRUE, "vor\r" + row + "nach"},
        {"the second row goes", secondRow + 2, HEM_DELETETABLEROW, TRUE, "vor\r\r\nA\t\t\r\nnach"},
        {"outside a table", 1, HEM_INSERTTABLEROW, FALSE, filled},
        {"outside a table", 1, HEM_DELETETABLEROW, FALSE, filled},
    };
    const std::string hed = temp.Path("tabelle.hed");
    ASSERT_EQ(Save(HEM_SAVEHED, hed), TRUE);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Every case starts from the saved file, which brings back the filled table and an
        // unmodified document.
        ASSERT_EQ(Load(HEM_LOADHED, hed), TRUE);
        ASSERT_EQ(PositionedText(), filled);
        SendMessageA(editor, EM_SETSEL, test.caret, test.caret);
        // Lives until the end of this pass, so each case has its own ten seconds.
        TWatchdog watch(test.name);
        EXPECT_EQ(Send(test.msg), test.answer);
        EXPECT_EQ(PositionedText(), test.text);
        // A change marks the document as modified and a refused message does not, so the flag
        // equals the answer.
        EXPECT_EQ(Send(HEM_GETMODIFY), test.answer);
    }
    // The last row goes with its table.
    ASSERT_EQ(Load(HEM_LOADHED, hed), TRUE);
    SendMessageA(editor, EM_SETSEL, firstCell, firstCell);
    TWatchdog watch("the whole table");
    EXPECT_EQ(Send(HEM_DELETETABLEROW), TRUE);
    // The caret was not set again: after the first deletion it must stand in the row that moved
    // up, or this message would find no table.
    EXPECT_EQ(Send(HEM_DELETETABLEROW), TRUE);
    EXPECT_EQ(PositionedText(), "vor\rnach");
}

TEST_F(Control, APageBreakStartsItsParagraphOnANewPage)
{
    Type("eins zwei\ndrei");
    // Inside a paragraph the break splits it: "eins " stays and "zwei" becomes a paragraph of its
    // own, from 6 on, with "drei" at 11.
    SendMessageA(editor, EM_SETSEL, 5, 5);
    ASSERT_EQ(Send(HEM_INSERTPAGEBREAK), TRUE);
    EXPECT_EQ(Text(), "eins \rzwei\rdrei");
    EXPECT_FALSE(ParagraphEffects(editor, 1) & PFE_PAGEBREAKBEFORE);
    EXPECT_TRUE(ParagraphEffects(editor, 7) & PFE_PAGEBREAKBEFORE);
    SendMessageA(editor, EM_SETSEL, 11, 11);
    ASSERT_EQ(Send(HEM_INSERTPAGEBREAK), TRUE);
    EXPECT_EQ(Text(), "eins \rzwei\rdrei") << "at a paragraph's start nothing is split";
    EXPECT_TRUE(ParagraphEffects(editor, 12) & PFE_PAGEBREAKBEFORE);
    // A .HED document keeps them; RTF carries them to other programs.
    ASSERT_EQ(Save(HEM_SAVEHED, temp.Path("umbruch.hed")), TRUE);
    ASSERT_EQ(Save(HEM_SAVERTF, temp.Path("umbruch.rtf")), TRUE);
    Send(HEM_NEWDOCUMENT);
    ASSERT_EQ(Load(HEM_LOADHED, temp.Path("umbruch.hed")), TRUE);
    EXPECT_EQ(Text(), "eins \rzwei\rdrei");
    EXPECT_FALSE(ParagraphEffects(editor, 1) & PFE_PAGEBREAKBEFORE);
    EXPECT_TRUE(ParagraphEffects(editor, 7) & PFE_PAGEBREAKBEFORE);
    EXPECT_TRUE(ParagraphEffects(editor, 12) & PFE_PAGEBREAKBEFORE);
    const std::string rtf = temp.Read("umbruch.rtf");
    // The break must be a property of the paragraph, directly before its text, and not a page
    // character within it.
    EXPECT_NE(rtf.find("\\pagebb zwei"), std::string::npos) << rtf;
}

} // namespace

namespace {

// Runs the Unix program unrtf on the file and answers its HTML.
std::string UnrtfHtml(TempDir& temp, const std::string& rtf)
{
    const std::string out = temp.Path("unrtf.html");
    // The shell is needed for the redirection. Its command is in double quotes and the paths in
    // single ones, so a path may hold spaces but no quote marks.
    if (!RunUnixProgram("/bin/sh -c \"/usr/bin/unrtf --html '" + UnixPath(rtf) + "' > '" + UnixPath(out) + "'\""))
        return {};
    std::string html;
    // The output can arrive after the call returns, so the file is read until its closing tag is
    // there: 50 tries, 100 ms apart, about 5 seconds. After that the text is handed back as far as
    // it got.
    for (int tries = 0; tries < 50 && html.find("</html>") == std::string::npos; ++tries) {
        Sleep(tries ? 100 : 0);
        html = temp.Read("unrtf.html");
    }
    return html;
}

TEST_F(Control, RtfItSavesOpensInUnrtfWithFormatsAndTables)
{
    Type("Fett und kursiv\n");
    SendMessageA(editor, EM_SETSEL, 0, 4);
    Send(HEM_SETCHARATTR, HEATTR_BOLD, -1);
    SendMessageA(editor, EM_SETSEL, 9, 15);
    Send(HEM_SETCHARATTR, HEATTR_ITALIC, -1);
    SendMessageA(editor, EM_SETSEL, 16, 16);
    ASSERT_EQ(Send(HEM_INSERTTABLE, 0, MAKELPARAM(2, 1)), TRUE);
    // The search starts behind "Fett und kursiv" and its paragraph end, 16 positions; the first
    // tab from there ends the first cell.
    const LONG cell = LONG(PositionedText().find('\t', 16));
    SendMessageA(editor, EM_SETSEL, cell, cell);
    Type("Zelle");
    ASSERT_EQ(Save(HEM_SAVERTF, temp.Path("fuer-unrtf.rtf")), TRUE);
    const std::string html = UnrtfHtml(temp, temp.Path("fuer-unrtf.rtf"));
    ASSERT_FALSE(html.empty()) << "unrtf gave nothing";
    // unrtf wraps the words in their font's tags.
    EXPECT_TRUE(std::regex_search(html, std::regex("<b>(<[^>]*>)*Fett(<[^>]*>)*</b>"))) << html;
    EXPECT_TRUE(std::regex_search(html, std::regex("<i>(<[^>]*>)*kursiv(<[^>]*>)*</i>"))) << html;
    // The dot does not match a line end in this regex syntax, so the line end is named beside it
    // to let the match run over several lines.
    EXPECT_TRUE(std::regex_search(html, std::regex("Zelle(.|\\n)*<td>(.|\\n)*<td>"))) << "two cells: " << html;
    EXPECT_NE(html.find("Arial"), std::string::npos) << "the font: " << html;
}

} // namespace

namespace {

// Printing with a print block: its page range and job title; page breaks
// start new pages.
TEST_F(Control, ThePrintBlocksPageRangeIsPrinted)
{
    Type("Seite eins\nSeite zwei\nnoch zwei\nSeite drei");
    for (const char* start : {"Seite zwei", "Seite drei"}) {
        // Looked up anew each time, after the earlier break. Both breaks go to a paragraph's start
        // and split nothing, so four lines on three pages result.
        const LONG at = LONG(Text().find(start));
        SendMessageA(editor, EM_SETSEL, at, at);
        ASSERT_EQ(Send(HEM_INSERTPAGEBREAK), TRUE);
    }
    // The pages are counted in the printed file: range 2 to 2 gives page 1 there. A last page
    // beyond the document ends with the document, as 2 to 9 shows.
    const struct {
        std::uint16_t first, last;
        std::vector<std::pair<std::string, int>> words; // first word of each printed line, its page
    } ranges[] = {
        {0, 0xFFFF, {{"eins", 1}, {"zwei", 2}, {"zwei", 2}, {"drei", 3}}},
        {2, 2, {{"zwei", 1}, {"zwei", 1}}},
        {2, 9, {{"zwei", 1}, {"zwei", 1}, {"drei", 2}}},
    };
    for (const auto& range : ranges) {
        SCOPED_TRACE(testing::Message() << range.first << "-" << range.last);
        // A title of its own for each range, because the finished PDF is looked up by it and an
        // earlier one must not be taken for the result.
        const std::string title = UniqueTitle("Bereich");
        HEPRINTINFO info{};
        info.FirstPage = range.first;
        info.LastPage = range.last;
        info.Copies = 1;
        info.Title = title.c_str();
        ASSERT_EQ(Send(HEM_PRINT, 7, reinterpret_cast<LPARAM>(&info)), TRUE);
        const std::string pdf = WaitForPdf(title);
        ASSERT_FALSE(pdf.empty()) << "no PDF named " << title;
        const std::vector<Word> words = ReadPdfWords(pdf);
        std::vector<std::pair<std::string, int>> second;
        // Each printed line has two words, so the odd indexes pick the second of each: "eins",
        // "zwei", "zwei", "drei".
        for (std::size_t i = 1; i < words.size(); i += 2)
            second.push_back({words[i].text, words[i].page});
        EXPECT_EQ(second, range.words);
    }
    HEPRINTINFO none{};
    // A range that ends before it starts holds no page. The message answers FALSE and reports
    // HEN_NOPRINTER, once.
    none.FirstPage = 3;
    none.LastPage = 2;
    Log = {};
    EXPECT_EQ(Send(HEM_PRINT, 7, reinterpret_cast<LPARAM>(&none)), FALSE);
    EXPECT_EQ(Log.Codes, std::vector<WORD>{HEN_NOPRINTER});
}

} // namespace
