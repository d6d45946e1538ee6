/*
 * Checks how the start of the editor is put together. The extension of a file selects the editor
 * mode, and EditorCommandLine joins program, file and mode number into one command, or only the
 * program when it gets no file. Words that cannot be passed on unchanged are refused.
 */
#include "exchange/mergefile/EditorCommand.h"

#include <gtest/gtest.h>

namespace {

TEST(EditorCommand, ModeByExtension)
{
    struct Case {
        const char* path;
        KLXEditorMode mode;
    };
    // Case does not matter, and only an extension of the last path part counts: C:\ALT.HED\BRIEF
    // has none.
    for (Case c : {Case{"C:\\TEXTE\\BRIEF.HED", KLXEDIT_MODE_HED}, Case{"c:\\texte\\brief.hed", KLXEDIT_MODE_HED},
                   Case{"A.TXT", KLXEDIT_MODE_TEXT}, Case{"a.Rtf", KLXEDIT_MODE_RTF},
                   Case{"C:\\TEXTE\\BRIEF.DOC", KLXEDIT_MODE_NONE}, Case{"C:\\TEXTE\\BRIEF", KLXEDIT_MODE_NONE},
                   Case{"C:\\ALT.HED\\BRIEF", KLXEDIT_MODE_NONE}, Case{"BRIEF.HEDX", KLXEDIT_MODE_NONE},
                   Case{"", KLXEDIT_MODE_NONE}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(EditorModeForFile(c.path), c.mode);
    }
}

TEST(EditorCommand, QuotesWordsWithBlanks)
{
    struct Case {
        const char* program;
        const char* file;
        int mode;
        const char* command;  // null: refused
    };
    // Only words with blanks are quoted. A backslash before the closing quote is doubled, because
    // a single one would turn that quote into part of the text.
    const Case cases[] = {
        {"C:\\KLX\\KLXEDIT.EXE", "C:\\TEMP\\KLX1.TMP", 9, "C:\\KLX\\KLXEDIT.EXE C:\\TEMP\\KLX1.TMP 9"},
        {"C:\\Program Files\\KLX\\KLXEDIT.EXE", "C:\\MEINE DATEN\\BRIEF.HED", 4,
         "\"C:\\Program Files\\KLX\\KLXEDIT.EXE\" \"C:\\MEINE DATEN\\BRIEF.HED\" 4"},
        {"C:\\KLX\\KLXEDIT.EXE", "C:\\A B\\", 10, "C:\\KLX\\KLXEDIT.EXE \"C:\\A B\\\\\" 10"},
        {"C:\\KLX\\KLXEDIT.EXE", "C:\\A\tB.TXT", 1, nullptr},
        // Text that would add words or a second command is refused.
        {"C:\\KLX\\KLXEDIT.EXE", "X.HED\" 10 \"Y", 4, nullptr},
        {"C:\\KLX\\KLXEDIT.EXE", "X.HED\r\nDEL", 4, nullptr},
        {"C:\\KLX\\KLXEDIT.EXE", "", 9, nullptr},
        {"C:\\\"KLX\\KLXEDIT.EXE", "A.TXT", 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Starts filled to show that a refusal empties it.
        string command = "old";
        EXPECT_EQ(EditorCommandLine(c.program, c.file, c.mode, command), c.command != nullptr);
        EXPECT_EQ(command, c.command ? c.command : "");
    }
}

TEST(EditorCommand, PlainStart)
{
    string command;
    // EditorPath appends the program name to a directory that already ends in a backslash.
    EXPECT_TRUE(EditorCommandLine(EditorPath("C:\\KLX\\"), command));
    EXPECT_EQ(command, "C:\\KLX\\KLXEDIT.EXE");
    EXPECT_TRUE(EditorCommandLine(EditorPath("C:\\Mein Programm\\"), command));
    EXPECT_EQ(command, "\"C:\\Mein Programm\\KLXEDIT.EXE\"");
}

} // namespace
