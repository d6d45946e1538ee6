// Text-Dokument fields: the word-processor child loads by extension, takes
// a plain text in the field's font, hands the focus to its field, and the
// plain variant shows the text file chosen.
#include "MaskFixture.h"
#include "highedit/control/HighEdit.h"

#include <richedit.h>

#include <cstring>

namespace views_test {
namespace {

// Works on the formatted letter field. Its word-processor child is a frame window; the text, the
// selection and the character formats belong to the editor window inside it, which is why Shown
// and the EM_ messages go to Editor().
class Document : public Mask {
protected:
    THighEditChildWindow* Child() { return View(LetterSlot).GetWordProcessorChild(); }
    HWND Editor() { return GetWindow(Child()->GetHandle(), GW_CHILD); }
    std::string Shown()
    {
        // One character more for the terminating zero; the second resize cuts the string to what
        // was really copied, as the reported length may be larger.
        std::string text(std::size_t(GetWindowTextLengthA(Editor())) + 1, '\0');
        text.resize(std::size_t(GetWindowTextA(Editor(), text.data(), int(text.size()))));
        return text;
    }
    // Copies a fixture under a name of the test's choosing.
    std::string Copy(const std::string& fixture, const std::string& name)
    {
        const std::string path = scratch.Path(name);
        std::ofstream(path, std::ios::binary) << ReadAll(Fixture(fixture));
        return WinPath(path);
    }
};

TEST_F(Document, TheExtensionDecidesHowTheFileIsLoaded)
{
    // Set before Start, so that the child is created with this font already in the layout.
    Layout(LetterSlot).FieldFont.LogFont = TLogFont{};
    std::snprintf(Layout(LetterSlot).FieldFont.LogFont.lfFaceName, 32, "Courier New");
    // In tenths of a point: 105 is 10.5 points.
    Layout(LetterSlot).FieldFont.PointSize = 105;
    Layout(LetterSlot).FieldFont.Color = RGB(0, 120, 0);
    Start();
    ASSERT_NE(Child(), nullptr);
    // The same RTF content loads as klein.rtf but not as brief.doc or without an extension, so the
    // name decides and not the content. Text.TXT shows that upper case is accepted. The last row
    // names a file that does not exist.
    struct Case {
        std::string path;
        bool loads;
        const char* shows;
    } cases[] = {
        {Copy("views/brief.rtf", "klein.rtf"), true, "Fett und kursiv"},
        {Copy("views/brief.txt", "Text.TXT"), true, "Nur Text in der Feldschrift"},
        {Copy("views/brief.rtf", "brief.doc"), false, ""},
        {Copy("views/brief.rtf", "ohne"), false, ""},
        {WinPath(scratch.Path("fehlt.rtf")), false, ""},
    };
    CreateDirectoryA(scratch.Path("ordner.rtf").c_str(), nullptr);
    for (const Case& c : cases) {
        // A new document for each round, so that text from the round before cannot pass for text
        // just loaded.
        Child()->SendMessage(HEM_NEWDOCUMENT);
        string path = c.path.c_str();
        EXPECT_EQ(LoadHighEditDocument(path, Layout(LetterSlot), Child()), c.loads) << c.path;
        EXPECT_EQ(Shown().substr(0, std::strlen(c.shows)), c.shows) << c.path;
        if (c.path.find("Text.TXT") == std::string::npos)
            continue;
        // A plain text takes the field's font, size and colour.
        SendMessageA(Editor(), EM_SETSEL, 0, 3);
        // cbSize tells the control which version of the structure it gets; without it the query
        // fails.
        CHARFORMATA format{};
        format.cbSize = sizeof format;
        SendMessageA(Editor(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        EXPECT_STREQ(format.szFaceName, "Courier New");
        EXPECT_EQ(format.yHeight, 210) << "10.5 points in twips";
        EXPECT_EQ(format.crTextColor, RGB(0, 120, 0));
    }
    // The only point in this path is in the directory's name. Looking for the last point without
    // regard to separators would find ".rtf\ohne" or take the file for RTF.
    string inDirectory = WinPath(scratch.Path("ordner.rtf") + "/ohne").c_str();
    std::ofstream(scratch.Path("ordner.rtf") + "/ohne") << "x";
    EXPECT_FALSE(LoadHighEditDocument(inDirectory, Layout(LetterSlot), Child()))
        << "a point in a directory name is no extension";
    // A copy of the layout, so the field itself keeps its flag. The file is the one that loaded in
    // the first row: now the missing RtfFormat flag, and then the missing child, is the only
    // reason to refuse it.
    KLXFieldInfoStruct plain = Layout(LetterSlot);
    plain.Flags &= ~FieldFlag::RtfFormat;
    string rtf = cases[0].path.c_str();
    EXPECT_FALSE(LoadHighEditDocument(rtf, plain, Child()));
    EXPECT_FALSE(LoadHighEditDocument(rtf, Layout(LetterSlot), nullptr));
}

// Tenths of a point times 4, divided by 10: 105 becomes 42, and 9000 becomes 3600 without an upper
// limit being applied.
TEST_F(Document, TheSizeValueIsInQuarterPoints)
{
    struct Case {
        int tenths, value;
    } cases[] = {{100, 40}, {105, 42}, {80, 32}, {9000, 3600}, {0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(HighEditSizeValue(c.tenths), c.value) << c.tenths;
}

TEST_F(Document, AFileOfAnotherKindIsNotTakenForTheField)
{
    Start();
    const string before = Value(LetterSlot).Name;
    // A double click on the field opens the file dialog, so the answer has to be ready before it.
    AnswerFileDialog(Copy("views/brief.rtf", "brief.doc"));
    Click(Centre(LetterSlot), true);
    EXPECT_EQ(Value(LetterSlot).Name, before) << "nothing was loaded, so nothing is recorded";
    EXPECT_FALSE(View(LetterSlot).IsModified());
    EXPECT_NE(Shown().find("Sehr geehrte"), std::string::npos) << "the document stays";

    // The same steps with an accepted extension, to show that the refusal above came from the
    // file's kind and not from the click or the dialog.
    const std::string other = Copy("views/brief.rtf", "anderer.rtf");
    AnswerFileDialog(other);
    Click(Centre(LetterSlot), true);
    EXPECT_EQ(Value(LetterSlot).Name.str(), other);
    EXPECT_TRUE(View(LetterSlot).IsModified());
}

TEST_F(Document, AClickIntoTheDocumentFocusesItsField)
{
    Start();
    Focus(NameSlot);
    Click(Centre(LetterSlot));
    EXPECT_EQ(window->Manager->GetFocusedField(), LetterSlot);
    // The focus may rest on the child itself or on a window inside it, such as the editor.
    EXPECT_TRUE(GetFocus() == Child()->GetHandle() || IsChild(Child()->GetHandle(), GetFocus()));
    ASSERT_FALSE(host.StatusTexts.empty());
    EXPECT_NE(host.StatusTexts.back().find("Titel: Brief, Typ: Text-Dokument"), std::string::npos);
}

TEST_F(Document, ThePlainVariantShowsTheChosenTextFile)
{
    // Emptied in memory after SetUp read the record. Start shows these values and does not read
    // the record again, so the field begins without a file.
    Value(PlainSlot).Name = "";
    Value(PlainSlot).Text = "";
    Start();
    EXPECT_EQ(TextOf(Handle(PlainSlot)), "");
    const std::string path = WinPath(Fixture("views/notiz.txt"));
    AnswerFileDialog(path);
    Click(Centre(PlainSlot), true);
    EXPECT_EQ(TextOf(Handle(PlainSlot)), "Erste Zeile der Notiz\r\nZweite Zeile\r\nDritte Zeile\r\n");
    EXPECT_EQ(Value(PlainSlot).Name.str(), path);
    EXPECT_EQ(Layout(PlainSlot).VScroll, 1) << "more than one line: a vertical scroll bar";
    EXPECT_TRUE(GetWindowLongA(Handle(PlainSlot), GWL_STYLE) & WS_VSCROLL);
    Focus(PlainSlot);
    // Type sends the character directly to the field, so the unchanged start of the text shows
    // that the field refuses it, not that the focus was elsewhere.
    Type(PlainSlot, "x");
    EXPECT_EQ(TextOf(Handle(PlainSlot)).substr(0, 5), "Erste") << "read-only";
}

} // namespace
} // namespace views_test
