// The word-processor control in a real window under Wine: it is driven by
// its messages, typed into and clicked as a user would, and read back from
// the text it shows, the files it writes, the notifications its parent gets
// and the PDF its print job became.
#include <gtest/gtest.h>

#include "ControlFixture.h"
#include "highedit/control/HedFile.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Paragraphs end in CR alone, as Text() returns them, so an offset found in this string is also a
// character position in the editor. The last literal is split before "en" because the hex escape
// would otherwise take the "e" as another digit.
const std::string Letter = "Sehr geehrter Herr M\xFCller,\r"
                           "wir best\xE4tigen Ihren Auftrag vom 3. M\xE4rz.\r"
                           "Mit freundlichen Gr\xFC\xDF" "en";

TEST_F(Control, LoadsRtfWithItsFormats)
{
    ASSERT_EQ(Load(HEM_LOADRTF, Fixture("Brief.rtf")), TRUE);
    EXPECT_TRUE(Log.Codes.empty());
    EXPECT_EQ(Text().substr(0, Letter.size()), Letter);
    // Both ranges are 7 characters long: "Auftrag" and "3. M\xE4rz", the umlaut being one byte
    // here.
    const LONG bold = LONG(Letter.find("Auftrag")), italic = LONG(Letter.find("3. M"));
    CHARFORMAT2A format = FormatAt(bold, bold + 7);
    EXPECT_TRUE(format.dwEffects & CFE_BOLD);
    EXPECT_STREQ(format.szFaceName, "Times New Roman");
    // Heights are in twips, 20 to the point, so 12 points are 240.
    EXPECT_EQ(format.yHeight, 12 * 20);
    EXPECT_TRUE(FormatAt(italic, italic + 7).dwEffects & CFE_ITALIC);
    const LONG last = LONG(Letter.find("Mit"));
    format = FormatAt(last, last + 3);
    EXPECT_EQ(format.crTextColor, RGB(192, 0, 0));
    EXPECT_EQ(format.yHeight, 10 * 20);
    EXPECT_FALSE(format.dwEffects & (CFE_BOLD | CFE_ITALIC));
    // FormatAt has moved the selection several times by now; that does not count as a change to
    // the document.
    EXPECT_EQ(SendMessageA(editor, EM_GETMODIFY, 0, 0), 0) << "a loaded document is unchanged";
    Shot("highedit-letter");

    // Another program's RTF: a LibreOffice table.
    ASSERT_EQ(Load(HEM_LOADRTF, std::string(KX_TESTDATA) + "/rtf/table.rtf"), TRUE);
    const std::string table = Text();
    for (const char* cell : {"A", "B", "C", "1.01", "2.02", "3.03"})
        EXPECT_NE(table.find(cell), std::string::npos) << cell;
    EXPECT_EQ(table.find("Sehr"), std::string::npos) << "the old document is replaced";
    Shot("highedit-table");
}

TEST_F(Control, LoadsAnsiTextInTheDefaultFormat)
{
    // The RTF document goes in first so that fonts or bold text surviving the next load would be
    // noticed.
    ASSERT_EQ(Load(HEM_LOADRTF, Fixture("Brief.rtf")), TRUE);
    // The empty third line has to survive: its CR LF pair becomes a second CR in the expected
    // text.
    const std::string text = "Zeile eins mit \xE4\xF6\xFC\xDF\r\nZeile zwei\r\n\r\nZeile vier";
    ASSERT_EQ(Load(HEM_LOADTEXT, temp.Write("brief.txt", text)), TRUE);
    EXPECT_EQ(Text(), "Zeile eins mit \xE4\xF6\xFC\xDF\rZeile zwei\r\rZeile vier");
    const CHARFORMAT2A format = FormatAt(0, 4);
    EXPECT_STREQ(format.szFaceName, "Arial") << "nothing left of the RTF document's fonts";
    EXPECT_EQ(format.yHeight, 10 * 20);
    EXPECT_FALSE(format.dwEffects & (CFE_BOLD | CFE_ITALIC));
}

// Every form the control writes reads back the same; RTF and .HED keep the
// formats, plain text only the text.
TEST_F(Control, SavedDocumentsReadBackInEveryForm)
{
    ASSERT_EQ(Load(HEM_LOADRTF, Fixture("Brief.rtf")), TRUE);
    const struct {
        UINT save, load;
        const char* name;
        bool keepsFormats;
    } forms[] = {
        {HEM_SAVERTF, HEM_LOADRTF, "kopie.rtf", true},
        {HEM_SAVEHED, HEM_LOADHED, "kopie.hed", true},
        {HEM_SAVETEXT, HEM_LOADTEXT, "kopie.txt", false},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        // Each round starts again from the formatted letter, since the document left by the round
        // before may have come from another form.
        ASSERT_EQ(Load(HEM_LOADRTF, Fixture("Brief.rtf")), TRUE);
        ASSERT_EQ(Save(form.save, temp.Path(form.name)), TRUE);
        // Emptied in between, the control can only get the letter back from the file just written.
        Send(HEM_NEWDOCUMENT);
        EXPECT_EQ(Text(), "");
        ASSERT_EQ(Load(form.load, temp.Path(form.name)), TRUE);
        EXPECT_EQ(Text().substr(0, Letter.size()), Letter);
        const LONG bold = LONG(Letter.find("Auftrag"));
        // The test against 0 turns the effect bit into a bool that can be compared with
        // keepsFormats; for plain text the bold must be gone.
        EXPECT_EQ((FormatAt(bold, bold + 7).dwEffects & CFE_BOLD) != 0, form.keepsFormats);
    }
    // The three targets did not exist before, so not even the question about overwriting may have
    // been asked.
    EXPECT_TRUE(Log.Codes.empty());

    const std::string text = temp.Read("kopie.txt");
    // On disk a paragraph ends in CR LF, although Text() shows CR alone.
    const std::string lines = "Sehr geehrter Herr M\xFCller,\r\nwir";
    EXPECT_EQ(text.substr(0, lines.size()), lines);
    const std::string hed = temp.Read("kopie.hed");
    // The size is checked first because substr throws when its start lies beyond the end of the
    // string.
    ASSERT_GT(hed.size(), HedHeaderSize);
    // The length is given because the sixth byte is a NUL, at which a string built from the bare
    // literal would end after five.
    EXPECT_EQ(hed.substr(0, 6), std::string("HED\x1A\x02\x00", 6));
    EXPECT_EQ(hed.substr(HedHeaderSize, 5), "{\\rtf");
    EXPECT_EQ(temp.Read("kopie.rtf").substr(0, 5), "{\\rtf");
}

// A file that cannot be read as asked is reported to the parent and leaves
// the document as it was.
TEST_F(Control, AFileItCannotReadIsReportedAndChangesNothing)
{
    const std::string goodHed = HedDocument("{\\rtf1 neu}");
    std::string laterHed = goodHed;
    // Byte 4 is 2 in the files the control saves; with 3 the header is otherwise unchanged, and
    // the answer is HEN_WRONGVERSION instead of HEN_NOTHEDFILE.
    laterHed[4] = 3;
    std::string notRtfHed = goodHed;
    // This replaces the opening brace of the body. The length stays right, so the file can only be
    // refused for what its body holds.
    notRtfHed[HedHeaderSize] = 'x';
    // A missing file is a read error, while an existing empty one is merely not RTF. A .HED file
    // must have exactly its proper length: one byte less or one more is refused alike.
    const struct {
        UINT load;
        std::string name, bytes;
        WORD code;
    } cases[] = {
        {HEM_LOADRTF, "fehlt.rtf", "", HEN_READERROR},
        {HEM_LOADTEXT, "fehlt.txt", "", HEN_READERROR},
        {HEM_LOADHED, "fehlt.hed", "", HEN_READERROR},
        {HEM_LOADRTF, "text.rtf", "nur Text", HEN_NOTRTFFILE},
        {HEM_LOADRTF, "leer.rtf", "", HEN_NOTRTFFILE},
        {HEM_LOADHED, "brief.hed", "{\\rtf1 kein Kopf}", HEN_NOTHEDFILE},
        {HEM_LOADHED, "kurz.hed", goodHed.substr(0, goodHed.size() - 1), HEN_NOTHEDFILE},
        {HEM_LOADHED, "lang.hed", goodHed + "x", HEN_NOTHEDFILE},
        {HEM_LOADHED, "kopf.hed", goodHed.substr(0, 7), HEN_NOTHEDFILE},
        {HEM_LOADHED, "text.hed", notRtfHed, HEN_NOTHEDFILE},
        {HEM_LOADHED, "neuer.hed", laterHed, HEN_WRONGVERSION},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_EQ(Load(HEM_LOADRTF, Fixture("Brief.rtf")), TRUE);
        // Codes pile up from case to case; cleared here, the list holds only what the load under
        // test reports.
        Log.Codes.clear();
        // rfind with position 0 asks whether the name begins with "fehlt"; such files are named
        // but never written.
        const std::string path = test.name.rfind("fehlt", 0) == 0 ? temp.Path(test.name)
                                                                  : temp.Write(test.name, test.bytes);
        EXPECT_EQ(Load(test.load, path), FALSE);
        // Comparing the whole list also catches a second report for the same failure.
        EXPECT_EQ(Log.Codes, std::vector<WORD>{test.code});
        EXPECT_EQ(Text().substr(0, Letter.size()), Letter);
    }
    // The unaltered document loads, so the refusals above come from the single change made to each
    // copy.
    EXPECT_EQ(Load(HEM_LOADHED, temp.Write("gut.hed", goodHed)), TRUE) << "the same header, whole";
    EXPECT_EQ(Text(), "neu");
}

TEST_F(Control, SavingOverAFileAsksTheParentFirst)
{
    // Typing marks the document as changed, which gives the check of EM_GETMODIFY after the save
    // its meaning.
    Type("Neuer Text");
    const std::string target = temp.Write("alt.rtf", "der alte Inhalt");
    // ParentProc returns this for HEN_FILEEXISTS. Anything but 0 is a refusal: the save gives
    // FALSE and the old file keeps its contents.
    Log.FileExistsAnswer = 1;
    EXPECT_EQ(Save(HEM_SAVERTF, target), FALSE);
    EXPECT_EQ(Log.Codes, std::vector<WORD>{HEN_FILEEXISTS});
    EXPECT_EQ(temp.Read("alt.rtf"), "der alte Inhalt");

    // Besides clearing the codes this sets FileExistsAnswer back to 0, which allows the
    // overwriting; without it the next save would be refused too.
    Log = {};
    EXPECT_EQ(Save(HEM_SAVERTF, target), TRUE);
    EXPECT_EQ(Log.Codes, std::vector<WORD>{HEN_FILEEXISTS});
    EXPECT_NE(temp.Read("alt.rtf").find("Neuer Text"), std::string::npos);
    EXPECT_EQ(SendMessageA(editor, EM_GETMODIFY, 0, 0), 0) << "saved means unchanged";

    Log = {};
    EXPECT_EQ(Save(HEM_SAVETEXT, temp.Path("neu.txt")), TRUE);
    EXPECT_TRUE(Log.Codes.empty()) << "a new file needs no question";
    // The whole file is compared, so no line end may be added after the last paragraph.
    EXPECT_EQ(temp.Read("neu.txt"), "Neuer Text");

    Log = {};
    // The folder "fehlt" does not exist, so the file cannot be created; that is reported as a
    // write error, with no question before it.
    EXPECT_EQ(Save(HEM_SAVEHED, temp.Path("fehlt\\neu.hed")), FALSE);
    EXPECT_EQ(Log.Codes, std::vector<WORD>{HEN_WRITEERROR});

    WIN32_FIND_DATAA found;
    // The search is for names beginning with a tilde, left in the target folder by any of the
    // saves above, the refused and the failed one included.
    HANDLE search = FindFirstFileA(temp.Path("~*").c_str(), &found);
    EXPECT_EQ(search, INVALID_HANDLE_VALUE) << "nothing left beside the files: " << found.cFileName;
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
}

TEST_F(Control, TypedTextTakesACharacterFormatOnTheSelection)
{
    Type("Hallo Welt\nzweite Zeile");
    // Type sends Enter for the line feed, and that makes one paragraph end, a single CR.
    EXPECT_EQ(Text(), "Hallo Welt\rzweite Zeile");
    EXPECT_EQ(Send(HEM_SELECTALL), TRUE);
    // The text has 10 + 1 + 12 = 23 characters; the editor may count its closing paragraph mark as
    // one more, so cpMax is only bounded from below.
    const CHARRANGE all = Selection();
    EXPECT_EQ(all.cpMin, 0);
    EXPECT_GE(all.cpMax, LONG(Text().size())) << "the paragraph end may count too";

    // The block as the database program fills it: 10.5 points, every part.
    HECHARFORMAT block{};
    // Size counts quarter points: 42 / 4 = 10.5 points, or 42 * 5 = 210 twips. It outranks
    // lfHeight, whose 10 would have given 200.
    block.Size = 42;
    std::strcpy(block.Font.lfFaceName, "Courier New");
    block.Font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    block.Font.lfWeight = FW_BOLD;
    block.Font.lfHeight = 10;
    block.Color = RGB(0, 0, 160);
    EXPECT_EQ(Send(HEM_SETCHARFORMAT, 0xF1, reinterpret_cast<LPARAM>(&block)), TRUE);
    CHARFORMAT2A format = FormatAt(0, all.cpMax);
    EXPECT_STREQ(format.szFaceName, "Courier New");
    EXPECT_EQ(format.yHeight, 210) << "10.5 points in twips";
    EXPECT_TRUE(format.dwEffects & CFE_BOLD);
    EXPECT_FALSE(format.dwEffects & CFE_ITALIC);
    EXPECT_EQ(format.crTextColor, RGB(0, 0, 160));

    // Only the parts the mask names, only on the selection.
    FormatAt(0, 5);
    // The rest of this block is zero, with an empty face name and size 0. HECF_STYLE has to keep
    // those fields from the text, which is why the font and the 210 twips are checked again below.
    HECHARFORMAT italic{};
    italic.Font.lfItalic = 1;
    italic.Font.lfWeight = FW_NORMAL;
    EXPECT_EQ(Send(HEM_SETCHARFORMAT, HECF_STYLE, reinterpret_cast<LPARAM>(&italic)), TRUE);
    format = FormatAt(0, 5);
    EXPECT_TRUE(format.dwEffects & CFE_ITALIC);
    EXPECT_FALSE(format.dwEffects & CFE_BOLD);
    EXPECT_STREQ(format.szFaceName, "Courier New");
    EXPECT_EQ(format.yHeight, 210);
    // "Hallo" takes positions 0 to 5 and "Welt" 6 to 10, so this range lies wholly outside the
    // selection that was changed.
    format = FormatAt(6, 10);
    EXPECT_FALSE(format.dwEffects & CFE_ITALIC);
    EXPECT_TRUE(format.dwEffects & CFE_BOLD);
    // The selection is "Welt" here and the mask names every part, so the missing block alone makes
    // the call fail.
    EXPECT_EQ(Send(HEM_SETCHARFORMAT, 0xF1, 0), FALSE) << "no block";

    Send(HEM_SELECTALL);
    Shot("highedit-typed");
}

// The database program's plain-text sequence: the file in the field's font.
TEST_F(Control, ATextFileShowsInTheFieldsFont)
{
    HECHARFORMAT block{};
    // 40 quarter points are 10 points, the 200 twips expected below; lfHeight stays 0 and plays no
    // part.
    block.Size = 40;
    std::strcpy(block.Font.lfFaceName, "Times New Roman");
    block.Font.lfPitchAndFamily = VARIABLE_PITCH | FF_ROMAN;
    block.Font.lfWeight = FW_NORMAL;
    block.Color = RGB(0, 128, 0);
    // Loading, selecting and formatting must all work while the control is hidden and its
    // redrawing is suspended.
    ShowWindow(control, SW_HIDE);
    Send(HEM_SETREDRAW, 0);
    Load(HEM_LOADTEXT, temp.Write("notiz.txt", "Anruf von Frau Schmidt\r\nbitte zur\xFC" "ckrufen"));
    // The format goes to the selection, so without this step the loaded text would keep the
    // default font.
    Send(HEM_SELECTALL);
    Send(HEM_SETCHARFORMAT, 0xF1, reinterpret_cast<LPARAM>(&block));
    Send(HEM_SETREDRAW, 1);
    ShowWindow(control, SW_SHOW);
    DispatchWaitingMessages();
    const CHARFORMAT2A format = FormatAt(0, LONG(Text().size()));
    EXPECT_STREQ(format.szFaceName, "Times New Roman");
    EXPECT_EQ(format.yHeight, 200);
    EXPECT_EQ(format.crTextColor, RGB(0, 128, 0));
    Shot("highedit-text");
}

// The pixels of the control's client area as the screen shows them.
std::vector<COLORREF> Pixels(HWND window)
{
    RECT area;
    GetClientRect(window, &area);
    HDC dc = GetDC(window);
    std::vector<COLORREF> pixels;
    // Every second pixel both ways is enough to compare two pictures of text and needs a quarter
    // of the GetPixel calls. A change confined to odd rows or columns would go unseen.
    for (int y = 0; y < area.bottom; y += 2)
        for (int x = 0; x < area.right; x += 2)
            pixels.push_back(GetPixel(dc, x, y));
    ReleaseDC(window, dc);
    return pixels;
}

TEST_F(Control, SuspendedRedrawShowsNothingNewUntilResumed)
{
    ASSERT_EQ(Load(HEM_LOADRTF, Fixture("Brief.rtf")), TRUE);
    // Paints still waiting are carried out before the first picture; otherwise they could change
    // the window later and be taken for a leak in the suspension.
    UpdateWindow(editor);
    DispatchWaitingMessages();
    const std::vector<COLORREF> before = Pixels(editor);
    Send(HEM_SETREDRAW, 0);
    Load(HEM_LOADTEXT, temp.Write("anders.txt", "Ganz anderer Text\r\nin zwei Zeilen"));
    // A waiting paint would be delivered here at once, so an unchanged picture means that drawing
    // is held back, not merely late.
    UpdateWindow(editor);
    DispatchWaitingMessages();
    EXPECT_EQ(Pixels(editor), before);
    Send(HEM_SETREDRAW, 1);
    UpdateWindow(editor);
    DispatchWaitingMessages();
    EXPECT_NE(Pixels(editor), before);
}

// A window that subclasses the control, as the database program's field
// does: it notes the clicks it sees and passes them on unless told not to.
struct TClickLog {
    // The procedure that was in place before; ClickSubclass hands messages on to it, so it has to
    // be set before the next one arrives.
    WNDPROC Old = nullptr;
    std::vector<std::pair<UINT, POINT>> Clicks;
    bool Swallow = false;
};
// A window procedure gets no pointer to the test, so the log is global, and the test resets it
// before use.
TClickLog Clicks;

LRESULT CALLBACK ClickSubclass(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
        // LOWORD and HIWORD are unsigned; the cast to short keeps a point left of or above the
        // window negative, 0xFFFF becoming -1. The click is noted before Swallow is looked at, so
        // kept clicks are counted too.
        Clicks.Clicks.push_back({msg, POINT{short(LOWORD(lp)), short(HIWORD(lp))}});
        if (Clicks.Swallow)
            return 0;
    }
    return CallWindowProcA(Clicks.Old, window, msg, wp, lp);
}

TEST_F(Control, ClicksInTheTextReachTheControlWindowFirst)
{
    ASSERT_EQ(Load(HEM_LOADRTF, Fixture("Brief.rtf")), TRUE);
    // This clears Old as well, so it has to come before the subclassing stores the procedure
    // there.
    Clicks = {};
    Clicks.Old = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ClickSubclass)));
    // The point of the first character of the second line.
    const LONG second = LONG(Letter.find("wir"));
    // EM_POSFROMCHAR fills this with the character's upper left corner in the editor's client
    // coordinates; the small offset added below puts the click inside the character.
    POINTL at{};
    SendMessageA(editor, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), second);
    const LPARAM where = MAKELPARAM(at.x + 1, at.y + 3);

    SendMessageA(editor, WM_LBUTTONDOWN, MK_LBUTTON, where);
    SendMessageA(editor, WM_LBUTTONUP, 0, where);
    // The click was sent to the editor, yet the control must see it, and only once; a second entry
    // would mean that passing it on had brought it round again.
    ASSERT_EQ(Clicks.Clicks.size(), 1u);
    EXPECT_EQ(Clicks.Clicks[0].first, UINT(WM_LBUTTONDOWN));
    // The editor has its own origin within the control, so the point is converted before it is
    // compared with what the subclass saw.
    POINT inControl{at.x + 1, at.y + 3};
    MapWindowPoints(editor, control, &inControl, 1);
    EXPECT_EQ(Clicks.Clicks[0].second.x, inControl.x);
    EXPECT_EQ(Clicks.Clicks[0].second.y, inControl.y);
    EXPECT_EQ(Selection().cpMin, second) << "passed on, the click places the caret";
    EXPECT_TRUE(GetFocus() == control || IsChild(control, GetFocus()));

    SendMessageA(editor, WM_LBUTTONDBLCLK, MK_LBUTTON, where);
    SendMessageA(editor, WM_LBUTTONUP, 0, where);
    ASSERT_EQ(Clicks.Clicks.size(), 2u);
    EXPECT_EQ(Clicks.Clicks[1].first, UINT(WM_LBUTTONDBLCLK));

    Clicks.Swallow = true;
    // The caret goes back to the start; left at the second line, it would look the same whether or
    // not the kept click had moved it.
    FormatAt(0, 0);
    SendMessageA(editor, WM_LBUTTONDOWN, MK_LBUTTON, where);
    SendMessageA(editor, WM_LBUTTONUP, 0, where);
    EXPECT_EQ(Clicks.Clicks.size(), 3u);
    EXPECT_EQ(Selection().cpMin, 0) << "a click the window keeps does not move the caret";
    // The former procedure is put back before TearDown destroys the control, so nothing sent
    // during destruction goes through the test's log.
    SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Clicks.Old));
}

TEST_F(Control, TheTextFillsTheControlWithItsScrollBar)
{
    RECT area, text;
    GetClientRect(control, &area);
    GetWindowRect(editor, &text);
    // GetWindowRect gives screen coordinates and GetClientRect starts at 0, 0, so widths and
    // heights are compared, not corners.
    EXPECT_EQ(text.right - text.left, area.right) << "no room left where the control's own bar was";
    EXPECT_EQ(text.bottom - text.top, area.bottom);
    std::string lines;
    for (int line = 1; line <= 40; ++line)
        lines += "Zeile " + std::to_string(line) + "\r\n";
    ASSERT_EQ(Load(HEM_LOADTEXT, temp.Write("lang.txt", lines)), TRUE);
    DispatchWaitingMessages();
    SCROLLINFO bar{sizeof bar, SIF_ALL};
    ASSERT_TRUE(GetScrollInfo(editor, SB_VERT, &bar));
    // nMax - nMin + 1 is the whole length and nPage the visible part; only when the first is
    // greater is there anything to scroll.
    EXPECT_GT(bar.nMax - bar.nMin + 1, int(bar.nPage)) << "the text is longer than the window";
    SendMessageA(editor, WM_VSCROLL, SB_PAGEDOWN, 0);
    DispatchWaitingMessages();
    // Lines count from 0, so anything above 0 means that the first line has left the window.
    EXPECT_GT(SendMessageA(editor, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    Shot("highedit-scrolled");
}

TEST_F(Control, NewDocumentEmptiesTheControl)
{
    ASSERT_EQ(Load(HEM_LOADRTF, Fixture("Brief.rtf")), TRUE);
    // Typing leaves both a change mark and something to undo, and the new document has to drop
    // both.
    Type("mehr ");
    EXPECT_EQ(Send(HEM_NEWDOCUMENT), TRUE);
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(SendMessageA(editor, EM_GETMODIFY, 0, 0), 0);
    EXPECT_EQ(SendMessageA(editor, EM_CANUNDO, 0, 0), 0);
    Type("x");
    // The letter was in Times New Roman; text typed after the reset must not inherit that.
    EXPECT_STREQ(FormatAt(0, 1).szFaceName, "Arial");
}


TEST_F(Control, PrintsTheWholeDocumentOnTheDefaultPrinter)
{
    // The print job takes its name from the document's file, so the letter is copied under a
    // unique name by which PrintAndRead can find its PDF.
    const std::string job = UniqueTitle("Brief");
    const std::string path = temp.Path(job + ".rtf");
    CopyFileA(Fixture("Brief.rtf").c_str(), path.c_str(), FALSE);
    ASSERT_EQ(Load(HEM_LOADRTF, path), TRUE);
    // This selects "geehrter", positions 5 to 13, so that a selection moved by printing would be
    // noticed.
    FormatAt(5, 13);
    const std::vector<Word> words = PrintAndRead(job);
    EXPECT_TRUE(Log.Codes.empty());
    EXPECT_EQ(Selection().cpMin, 5) << "printing reads the formats, the selection stays";
    EXPECT_EQ(Selection().cpMax, 13);
    ASSERT_GE(words.size(), 3u);
    EXPECT_EQ(words[0].text, "Sehr");
    EXPECT_EQ(words[1].text, "geehrter");
    EXPECT_EQ(words.back().text, "Gr\xC3\xBC\xC3\x9F" "en") << "UTF-8 from pdftotext";
    // 2.5 cm from the sheet's left and top edge.
    EXPECT_NEAR(words[0].x, 70.9, 2);
    // 2.5 / 2.54 * 72 gives 70.9 points. The vertical tolerance is wider, since the top of a word
    // need not lie exactly at the top of its line.
    EXPECT_NEAR(words[0].y, 70.9, 6);
}

TEST_F(Control, AnotherProgramsTablePrintsCellByCell)
{
    const std::string job = UniqueTitle("Tabelle");
    const std::string path = temp.Path(job + ".rtf");
    CopyFileA((std::string(KX_TESTDATA) + "/rtf/table.rtf").c_str(), path.c_str(), FALSE);
    ASSERT_EQ(Load(HEM_LOADRTF, path), TRUE);
    const std::vector<Word> words = PrintAndRead(job);
    std::vector<std::string> texts;
    for (const Word& word : words)
        texts.push_back(word.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"A", "B", "C", "1.01", "2.02", "3.03"}));
    // The comparison above lets the test go on when it fails; this one stops it before the words
    // are read by index.
    ASSERT_EQ(words.size(), 6u);
    EXPECT_LT(words[0].x, words[1].x);
    EXPECT_LT(words[1].x, words[2].x);
    // y grows down the page. Word 3 is "1.01", the first cell of the second row, and word 0 is
    // "A", right above it.
    EXPECT_GT(words[3].y, words[0].y) << "one row under the other";
}

TEST_F(Control, ALongDocumentGoesOnAsManyPagesAsItNeeds)
{
    std::string text;
    for (int line = 1; line <= 80; ++line)
        text += "Zeile " + std::to_string(line) + "\r\n";
    const std::vector<Word> words = PrintText("Lang", text);
    // Each of the 80 lines gives two words, "Zeile" and its number.
    ASSERT_EQ(words.size(), 160u) << "every line once";
    EXPECT_EQ(words[1].text, "1");
    EXPECT_EQ(words.back().text, "80");
    EXPECT_EQ(words.front().page, 1);
    EXPECT_GE(words.back().page, 2);
    // The numbers stand at the odd places: i = 1 gives 1, i = 3 gives 2 and i = 159 gives 80. A
    // line lost or repeated at a page break would shift those after it.
    for (size_t i = 1; i < words.size(); i += 2)
        EXPECT_EQ(words[i].text, std::to_string(i / 2 + 1));
}

TEST_F(Control, ALongParagraphWrapsWithinTheMargins)
{
    std::string text;
    // The words are parted by spaces alone, so every line break in the print comes from wrapping.
    for (int word = 1; word <= 60; ++word)
        text += "Wort" + std::to_string(word) + " ";
    const std::vector<Word> words = PrintText("Absatz", text);
    ASSERT_EQ(words.size(), 60u);
    // This collects the height of each printed line, taken from its first word.
    std::vector<double> lines;
    for (size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(words[i].text, "Wort" + std::to_string(i + 1));
        // An A4 sheet is 595 points wide; a word is less than 40 points.
        EXPECT_GE(words[i].x, 70) << words[i].text;
        // The right margin lies at 595 - 70.9 = 524.1 points. As x is a word's left edge, it must
        // stay another 30 points clear of that, at 494.1 or less.
        EXPECT_LE(words[i].x, 595 - 70.9 - 30) << words[i].text;
        // More than a point lower means a new line. Any other word must stand level with the
        // current line, so a jump back up the page fails as well.
        if (lines.empty() || words[i].y > lines.back() + 1)
            lines.push_back(words[i].y);
        else
            EXPECT_NEAR(words[i].y, lines.back(), 1) << words[i].text;
    }
    EXPECT_GE(lines.size(), 4u);
}

} // namespace
