// The text SchreibeInClipboard collected lands on the real clipboard as
// CF_TEXT, terminated also when it fills the collector's block exactly.
#include "CalcDocument.h"

#include "calc/QueryCache.h"
#include "calc/SymbolTable.h"
#include "storage/utils/Host.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

using namespace calc_document;

namespace {

// Returns a copy of the clipboard's text, or empty when it holds no CF_TEXT. The two texts in
// parentheses stand for failures; neither matches an expected start, so the cause shows up in the
// failed comparison. The handle stays the clipboard's property: it is unlocked but not freed, and
// the copy is made before that.
std::string ClipboardText()
{
    std::string text;
    if (!OpenClipboard(nullptr))
        return "(not opened)";
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        const char* bytes = static_cast<const char*>(GlobalLock(data));
        // GlobalSize may exceed the size asked for, so the check looks for a zero anywhere in the
        // block, not in its last byte.
        const std::size_t size = GlobalSize(data);
        // The text must end inside its block.
        if (bytes && memchr(bytes, 0, size))
            text = bytes;
        else
            text = "(unterminated)";
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

TEST(CalcDocumentClipboard, TextGoesOnTheClipboardTerminated)
{
    ResetGlobalSymbolTable();
    Scratch scratch;
    RecordingHost host;
    ScopedHost useHost{host};
    ASSERT_TRUE(MakeDocument(scratch.Path("Clip.KLX"), {{"Meier", "", "1", "3.5", "", "7.3.1996", "rot"}}));
    TPlainDocumentOwner owner(scratch.Path("Clip.KLX").c_str());
    TKLXFileDataManager m(&owner);
    ASSERT_TRUE(m.Open(nullptr));
    // The first length is 5 for the name, 1 for the tab and 20 for the number; the second is 6400
    // rounds of 10 characters.
    const struct {
        const char* statement;
        std::size_t length;
        const char* start;
    } cases[] = {
        {"SchreibeInClipboard(Name & TAB & 1/3);", 26, "Meier\t0.333333333333333333"},
        {"var i := 0; solange i < 6400 mache { SchreibeInClipboard(\"0123456789\"); i := i + 1; }", 64000,
         "0123456789"},
    };
    for (const auto& c : cases) {
        {
            // The collected text is delivered when the cache is destroyed, so this block has to
            // end before the clipboard is read.
            QX_QueryCache cache(&m);
            ASSERT_EQ(cache.Compile(c.statement), nullptr);
            ASSERT_TRUE(cache.LoadRecord());
            bool truth = false;
            ASSERT_EQ(cache.Evaluate(truth), nullptr);
        }
        const std::string text = ClipboardText();
        // The start covers just 10 characters of the long text; the size shows that the rest
        // arrived with no zero byte cutting it short.
        EXPECT_EQ(text.size(), c.length) << c.statement;
        EXPECT_EQ(text.compare(0, std::strlen(c.start), c.start), 0) << text.substr(0, 40);
    }
}

}  // namespace
