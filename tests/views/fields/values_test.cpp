// A record in its mask: each type shows its value, typed values are
// normalised when the field is left, Logisch and Liste fields take their
// keys and clicks, and Tab and Enter follow the tab order.
#include "MaskFixture.h"
#include "framework/InputDialog.h"

#include <richedit.h>

namespace views_test {
namespace {

// Gives today's local date with leading zeros, as 05.03.2024. This is the form a field shows when
// it replaces an invalid date; a valid date stays as typed.
std::string Today()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[16];
    std::snprintf(text, sizeof text, "%02u.%02u.%04u", unsigned(now.wDay), unsigned(now.wMonth), unsigned(now.wYear));
    return text;
}

// The text of the word-processor control's editor window.
std::string DocumentText(THighEditChildWindow* child)
{
    // The editor is the first child window of the control. A missing control or editor gives an
    // empty text, so the caller's check fails instead of the test crashing.
    HWND editor = child ? GetWindow(child->GetHandle(), GW_CHILD) : nullptr;
    if (!editor)
        return std::string();
    // The length leaves out the closing zero, but GetWindowTextA needs room for it. It returns the
    // number of characters copied, and the second resize cuts the text to that.
    std::string text(size_t(GetWindowTextLengthA(editor)) + 1, '\0');
    text.resize(size_t(GetWindowTextA(editor, text.data(), int(text.size()))));
    return text;
}

TEST_F(Mask, EveryTypeShowsTheRecordsValue)
{
    // Start shows the record as it is at that moment, so a test that needs another value or layout
    // sets it before this call.
    Start();
    EXPECT_EQ(TextOf(Handle(NameSlot)), "M\xFCller");
    EXPECT_EQ(TextOf(Handle(AmountSlot)), "12.50");
    EXPECT_EQ(TextOf(Handle(DateSlot)), "24.12.2026");
    EXPECT_EQ(TextOf(Handle(DoneSlot)), "1");
    EXPECT_EQ(TextOf(Handle(NoteSlot)), "erste Zeile\r\nzweite Zeile");
    EXPECT_EQ(TextOf(Handle(PlainSlot)), "Erste Zeile der Notiz\r\nZweite Zeile\r\nDritte Zeile\r\n");
    EXPECT_EQ(TextOf(Handle(ColourSlot)), "rot\r\ngr\xFCn\r\nblau") << "every entry, one a line";
    // The window's text holds every entry and does not tell which one is chosen. The choice shows
    // only in how far the field is scrolled.
    EXPECT_EQ(ShowsEntry(ColourSlot), "gr\xFCn") << "the value in the first visible line";
    ASSERT_TRUE(Value(PhotoSlot).Picture);
    RECT frame;
    GetWindowRect(Handle(PhotoSlot), &frame);
    EXPECT_EQ(frame.right - frame.left, 127) << "an unfitted picture gives the field its size";
    EXPECT_EQ(frame.bottom - frame.top, 64);
    const std::string letter = DocumentText(View(LetterSlot).GetWordProcessorChild());
    EXPECT_NE(letter.find("Fett und kursiv, rot."), std::string::npos) << letter;
    EXPECT_NE(letter.find("Sehr geehrte Damen und Herren"), std::string::npos) << letter;
    // Checked after all the fields have been filled, because setting a window's text could itself
    // pass for an edit.
    EXPECT_FALSE(window->Manager->IsModified()) << "showing is no edit";
    SaveWindowShot(window->GetHandle(), "views-mask");
}

TEST_F(Mask, TheFormattedDocumentKeepsItsCharacterFormats)
{
    Start();
    THighEditChildWindow* child = View(LetterSlot).GetWordProcessorChild();
    ASSERT_NE(child, nullptr);
    HWND editor = GetWindow(child->GetHandle(), GW_CHILD);
    ASSERT_NE(editor, nullptr);
    // The ranges count characters in "Fett und kursiv, rot." and leave out the end: Fett is 0 to
    // 4, kursiv 9 to 15 and rot 17 to 20.
    struct Case {
        int from, to;
        DWORD effect;
        const char* word;
    } cases[] = {{0, 4, CFE_BOLD, "Fett"}, {9, 15, CFE_ITALIC, "kursiv"}};
    for (const Case& c : cases) {
        CHARRANGE range{c.from, c.to};
        // EM_GETCHARFORMAT with SCF_SELECTION reports on the current selection, so the word has to
        // be selected first. The control reads cbSize to know which structure it gets, so it must
        // be set before the call.
        SendMessageA(editor, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
        CHARFORMATA format{};
        format.cbSize = sizeof format;
        SendMessageA(editor, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        EXPECT_TRUE(format.dwEffects & c.effect) << c.word;
    }
    CHARRANGE red{17, 20};
    SendMessageA(editor, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&red));
    CHARFORMATA format{};
    format.cbSize = sizeof format;
    SendMessageA(editor, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    EXPECT_EQ(format.crTextColor, RGB(200, 0, 0));
}

TEST_F(Mask, LeavingAFieldNormalisesNumbersAndDates)
{
    Start();
    // The rows run one after another in the same mask, so the last row of each slot decides what
    // is stored at the end. Numbers get two decimals, and text that is no number becomes 0.00. A
    // valid date is left as typed, without added zeros, and a text field keeps its blanks.
    struct Case {
        Slot slot;
        const char* typed;
        std::string shown;
    } cases[] = {
        {AmountSlot, "3.14159", "3.14"},
        {AmountSlot, "7", "7.00"},
        {AmountSlot, "abc", "0.00"},
        {DateSlot, "1.2.2024", "1.2.2024"},
        {DateSlot, "kein Datum", Today()},
        {NameSlot, "  frei  ", "  frei  "},
    };
    for (const Case& c : cases) {
        Focus(c.slot);
        // Selecting everything and clearing it makes the typed text replace the old value instead
        // of joining it.
        SendMessageA(Handle(c.slot), EM_SETSEL, 0, -1);
        SendMessageA(Handle(c.slot), WM_CLEAR, 0, 0);
        Type(c.slot, c.typed);
        // Leaving the field is what normalises it, so the text is compared only after Tab.
        Key(VK_TAB);
        EXPECT_NE(GetFocus(), Handle(c.slot)) << c.typed << ": Tab leaves the field";
        EXPECT_EQ(TextOf(Handle(c.slot)), c.shown) << c.typed;
    }
    EXPECT_TRUE(window->Manager->IsModified());
    // The typed texts are in the windows until now. StoreValues takes them over into the record,
    // which is read afterwards.
    window->Manager->StoreValues();
    EXPECT_EQ(Value(AmountSlot).Text.str(), "0.00");
    EXPECT_EQ(Value(DateSlot).Text.str(), Today());
    EXPECT_EQ(Value(NameSlot).Text.str(), "  frei  ");
}

TEST_F(Mask, LogischTogglesOnADoubleClickAndSwallowsTyping)
{
    Start();
    EXPECT_EQ(window->Manager->GetFieldView(DoneSlot)->CheckBitmapSize(), TSize(16, 16));
    RECT r;
    GetWindowRect(Handle(DoneSlot), &r);
    EXPECT_EQ(r.right - r.left, 16) << "a Logisch field has its bitmap's size";
    Click(Centre(DoneSlot), true);
    EXPECT_EQ(TextOf(Handle(DoneSlot)), "0");
    Click(Centre(DoneSlot), true);
    EXPECT_EQ(TextOf(Handle(DoneSlot)), "1");
    // Only "1" counts as yes, so a double click on any of these texts leads to "1". If "2" or "ja"
    // counted as yes, the click would give "0".
    for (const char* other : {"", "2", "ja"}) {
        SetWindowTextA(Handle(DoneSlot), other);
        Click(Centre(DoneSlot), true);
        EXPECT_EQ(TextOf(Handle(DoneSlot)), "1") << "'" << other << "' counts as no";
    }
    // The loop leaves the field at "1". A space that toggled it would give "0", and a typed x
    // would show up in the text.
    Focus(DoneSlot);
    Key(VK_SPACE);
    Type(DoneSlot, "x");
    EXPECT_EQ(TextOf(Handle(DoneSlot)), "1") << "keys do not reach the text";
    EXPECT_TRUE(View(DoneSlot).IsModified());
    window->Manager->StoreValues();
    EXPECT_EQ(Value(DoneSlot).Text.str(), "1");
}

TEST_F(Mask, ListeMovesItsChoiceWithTheKeys)
{
    Start();
    Focus(ColourSlot);
    // The list is rot, grün, blau and the choice starts at grün. Page Down goes to blau, and a
    // second one stays there, as the choice stops at the ends and does not wrap. Page Up moves one
    // entry back to grün; Home and End jump to rot and blau.
    struct Step {
        WORD key;
        const char* entry;
    } steps[] = {
        {VK_NEXT, "blau"}, {VK_NEXT, "blau"}, {VK_PRIOR, "gr\xFCn"}, {VK_HOME, "rot"},
        {VK_PRIOR, "rot"}, {VK_END, "blau"}, {VK_HOME, "rot"},
    };
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(ShowsEntry(ColourSlot), s.entry) << "key " << s.key;
    }
    // The last key was Home, so the record gets rot. Moving the choice is already an edit, with
    // nothing typed.
    window->Manager->StoreValues();
    EXPECT_EQ(Value(ColourSlot).Text.str(), "rot");
    EXPECT_TRUE(window->Manager->IsModified());
}

TEST_F(Mask, ListeAddsAnEntryOnADoubleClick)
{
    Start();
    // The answer has to be in place before the double click, because the input dialog runs inside
    // that click.
    answers->On(TInputDialog::TemplateId, [](HWND dialog) {
        DialogAnswers::TypeText(GetDlgItem(dialog, TInputDialog::EditId), "gelb");
        DialogAnswers::Click(dialog, IDOK);
    });
    Click(Centre(ColourSlot), true);
    EXPECT_EQ(answers->DialogsAnswered(), std::vector<int>{TInputDialog::TemplateId});
    EXPECT_EQ(ReadAll(listFile), "rot\r\ngr\xFCn\r\nblau\r\ngelb") << "the list file holds it";
    // The new entry goes to the end of both file and field, so the entries before it keep their
    // places and the choice need not move.
    EXPECT_EQ(TextOf(Handle(ColourSlot)), "rot\r\ngr\xFCn\r\nblau\r\ngelb");
    EXPECT_EQ(ShowsEntry(ColourSlot), "gr\xFCn") << "the choice stays";

    // An entry that is there already.
    answers.reset();  // one at a time
    answers = std::make_unique<DialogAnswers>();
    answers->On(TInputDialog::TemplateId, [](HWND dialog) {
        DialogAnswers::TypeText(GetDlgItem(dialog, TInputDialog::EditId), "rot");
        DialogAnswers::Click(dialog, IDOK);
    });
    answers->OnMessageBox([](const std::string&, const std::string&) { return IDOK; });
    Click(Centre(ColourSlot), true);
    ASSERT_EQ(answers->MessageBoxTexts().size(), 1u);
    EXPECT_EQ(answers->MessageBoxTexts()[0], "Dieser Eintrag existiert bereits!");
    // A duplicate is turned down before anything is written: the file still holds each entry once.
    EXPECT_EQ(ReadAll(listFile), "rot\r\ngr\xFCn\r\nblau\r\ngelb");
}

TEST_F(Mask, AListeFileThatCannotBeWrittenKeepsTheOldFile)
{
    Start();
    // The attribute lets the file be read but makes replacing it fail.
    SetFileAttributesA(listFile.c_str(), FILE_ATTRIBUTE_READONLY);
    answers->On(TInputDialog::TemplateId, [](HWND dialog) {
        DialogAnswers::TypeText(GetDlgItem(dialog, TInputDialog::EditId), "lila");
        DialogAnswers::Click(dialog, IDOK);
    });
    std::string caption;
    answers->OnMessageBox([&](const std::string&, const std::string& c) {
        caption = c;
        return IDOK;
    });
    Click(Centre(ColourSlot), true);
    ASSERT_EQ(answers->MessageBoxTexts().size(), 1u);
    EXPECT_EQ(answers->MessageBoxTexts()[0], listFile) << "the message names the file";
    EXPECT_EQ(caption, "Kann Datei nicht \xF6" "ffnen!");
    EXPECT_EQ(ReadAll(listFile), "rot\r\ngr\xFCn\r\nblau");
    // The entry is taken back in memory as well: with lila left in the list there would be 4, and
    // field and file would differ.
    EXPECT_EQ(View(ColourSlot).GetEntries().Count(), 3);
    // Windows does not delete a read-only file, so the attribute has to go before the test's files
    // can be cleaned up.
    SetFileAttributesA(listFile.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(Mask, ShowingAValueMissingFromTheListAddsIt)
{
    // Set before Start, so that the very first display meets a value the list file does not hold.
    // Showing it then writes to the file.
    Value(ColourSlot).Text = "t\xFCrkis";
    Start();
    EXPECT_EQ(ReadAll(listFile), "rot\r\ngr\xFCn\r\nblau\r\nt\xFCrkis");
    EXPECT_EQ(ShowsEntry(ColourSlot), "t\xFCrkis");
    Value(ColourSlot).Text = "";
    // Called directly to show the changed record again. With an empty value it also changes the
    // record itself, which then holds rot and not just the display.
    View(ColourSlot).ShowValue();
    EXPECT_EQ(Value(ColourSlot).Text.str(), "rot") << "an empty value takes the first entry";
}

TEST_F(Mask, TabAndEnterFollowTheTabOrder)
{
    // Name, Betrag and Notiz only, in the order Notiz, Name, Betrag.
    for (int n = 0; n < FieldSlotCount; ++n)
        Layout(n).TabStop = 0;
    // The layouts and the tab order have to be set before Start, which builds the mask from them.
    // The other fields keep their places in the order but are passed over, as they take no stop.
    for (Slot s : {NameSlot, AmountSlot, NoteSlot})
        Layout(s).TabStop = 1;
    data->Head.Header.TabOrder[NoteSlot] = 0;
    data->Head.Header.TabOrder[NameSlot] = 1;
    data->Head.Header.TabOrder[AmountSlot] = 2;
    Start();
    Focus(NameSlot);
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), Handle(AmountSlot));
    // Betrag has the highest of the three positions, so going on from it wraps round to Notiz at
    // position 0.
    Key(VK_RETURN);
    EXPECT_EQ(GetFocus(), Handle(NoteSlot)) << "Enter in a one-line field: on, round to the first";
    EXPECT_EQ(window->Manager->GetFocusedField(), NoteSlot);
    // The caret goes to the very start, so the typed tab becomes the first character, which is
    // checked below.
    SendMessageA(Handle(NoteSlot), EM_SETSEL, 0, 0);
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), Handle(NoteSlot)) << "without Standardtabulator Tab types a tab";
    EXPECT_EQ(TextOf(Handle(NoteSlot)).substr(0, 1), "\t");
    Key(VK_RETURN);
    EXPECT_EQ(GetFocus(), Handle(NoteSlot)) << "Enter in a field of three lines types a line break";
    EXPECT_NE(TextOf(Handle(NoteSlot)).find("\r\n"), std::string::npos);
    // The second argument holds Shift down. Notiz is first in the order, so one step back wraps to
    // Betrag.
    Key(VK_TAB, true);
    EXPECT_EQ(GetFocus(), Handle(AmountSlot)) << "Shift+Tab always moves back, round to the last";
    EXPECT_EQ(window->Manager->GetFocusedField(), AmountSlot);
    Key(VK_TAB, true);
    EXPECT_EQ(GetFocus(), Handle(NameSlot));
    EXPECT_EQ(window->Manager->GetFocusedField(), NameSlot);
    // The focus goes to the mask window itself, so no field has it. GetFocusedField then gives the
    // last slot with a minus sign, while LastFocusedSlot gives it without one.
    SetFocus(window->GetHandle());
    Pump();
    EXPECT_EQ(window->Manager->GetFocusedField(), -NameSlot) << "minus the slot after the focus left";
    EXPECT_EQ(window->Manager->LastFocusedSlot(), NameSlot);
}

TEST_F(Mask, FieldsShowTheirColoursAndTheStatusBarTheirDescription)
{
    Start();
    Focus(NameSlot);
    // Has to stop the test when no text was set, because back() on an empty vector is undefined.
    ASSERT_FALSE(host.StatusTexts.empty());
    // The expected numbers come from the layout and not from constants, so the check holds
    // wherever the field lies.
    const TRect& client = Layout(NameSlot).ClientRect;
    char expected[200];
    std::snprintf(expected, sizeof expected, "Feld-Nr.: 1, Titel: Name, Typ: Text, x: %d, y: %d, cx: %d, cy: %d",
                  client.left, client.top, client.Width(), client.Height());
    EXPECT_EQ(host.StatusTexts.back(), expected);
    Focus(ColourSlot);
    EXPECT_NE(host.StatusTexts.back().find("Typ: Liste"), std::string::npos);
    HDC screen = GetDC(nullptr);
    // Reads a point 3 pixels inside the lower right corner, where no text is expected, so the
    // background colour is found. It reads from the screen, so the point is turned into screen
    // coordinates and the window has to be visible there.
    auto pixelAt = [&](int slot) {
        RECT client;
        GetClientRect(Handle(slot), &client);
        POINT p{client.right - 3, client.bottom - 3};
        ClientToScreen(Handle(slot), &p);
        return GetPixel(screen, p.x, p.y);
    };
    // Moving the focus away first keeps the caret and the selection out of the picture.
    // UpdateWindow paints the mask window at once, but the fields are windows of their own, and
    // Pump gives them time to paint before the pixels are read.
    SetFocus(window->GetHandle());
    InvalidateRect(window->GetHandle(), nullptr, TRUE);
    UpdateWindow(window->GetHandle());
    Pump(100);
    EXPECT_EQ(pixelAt(NameSlot), RGB(220, 235, 255));
    EXPECT_EQ(pixelAt(NoteSlot), RGB(255, 255, 200));
    // Windows sends WM_CTLCOLORSTATIC for a read-only edit control and WM_CTLCOLOREDIT for the
    // others. The mask has to answer both, or this field would lose its colour.
    EXPECT_EQ(pixelAt(ColourSlot), RGB(230, 255, 230)) << "a read-only field asks as a static control";
    // The screen's device context has to be given back. The checks since GetDC are all EXPECTs,
    // which do not end the test, so this line is reached even when one fails.
    ReleaseDC(nullptr, screen);
}

} // namespace
} // namespace views_test
