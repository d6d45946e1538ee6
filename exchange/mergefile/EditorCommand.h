// How the database program starts the editor: the editor's path alone, or
// the path, a file and a mode number. Each word of the command line is
// quoted when it holds a blank, by the rules the run-time library
// of the editor splits its command line with, so a program directory, a
// temporary directory or a document path with blanks stays one word.
#pragma once

#include "support/string.h"

enum KLXEditorMode : int {
    KLXEDIT_MODE_NONE = 0,        // a document field's file of another type: nothing loaded
    KLXEDIT_MODE_TEXT = 1,        // ANSI text
    KLXEDIT_MODE_OEMTEXT = 2,     // OEM text (never passed by the database program)
    KLXEDIT_MODE_RTF = 3,
    KLXEDIT_MODE_HED = 4,
    KLXEDIT_MODE_MERGEEDIT = 9,   // a hand-over file without records
    KLXEDIT_MODE_MERGEPRINT = 10, // a hand-over file with records
};

// The editor's file in the program directory (which ends in a separator).
string EditorPath(const string& programDir);

// The mode for a document field's file by its extension (any case):
// .TXT text, .RTF, .HED; anything else, and no extension, KLXEDIT_MODE_NONE.
KLXEditorMode EditorModeForFile(const string& path);

// The command line of a plain start, and of a start with a file and mode.
// False (command empty) when a word cannot be passed as one word: empty, or
// holding a quote or a control character, which no file name has and which
// would let the text change the command.
bool EditorCommandLine(const string& editorPath, string& command);
bool EditorCommandLine(const string& editorPath, const string& file, int mode, string& command);

// One word of a command line, quoted when needed; false as above.
bool QuoteCommandWord(const string& word, string& quoted);
