/*
 * Builds the command line that starts the editor and picks the mode number from a file's
 * extension. Both forms of EditorCommandLine pass their paths through QuoteCommandWord and yield a
 * command only when it accepts them.
 */
#include "exchange/mergefile/EditorCommand.h"

#include <string>

string EditorPath(const string& programDir) { return programDir + "KLXEDIT.EXE"; }

KLXEditorMode EditorModeForFile(const string& path)
{
    const std::string& p = path.str();
    std::size_t dot = p.find_last_of('.');
    // A dot in a directory name is no extension: "C:\A.B\FILE" gives KLXEDIT_MODE_NONE.
    if (dot == std::string::npos || p.find_first_of("\\/:", dot) != std::string::npos)
        return KLXEDIT_MODE_NONE;
    std::string ext = p.substr(dot);
    for (char& c : ext)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    if (ext == ".TXT")
        return KLXEDIT_MODE_TEXT;
    if (ext == ".RTF")
        return KLXEDIT_MODE_RTF;
    if (ext == ".HED")
        return KLXEDIT_MODE_HED;
    return KLXEDIT_MODE_NONE;
}

bool QuoteCommandWord(const string& word, string& quoted)
{
    quoted = string();
    const std::string& w = word.str();
    if (w.empty())
        return false;
    for (unsigned char c : w)
        if (c < 0x20 || c == '"' || c == 0x7F)
            return false;
    // Only a blank calls for quotes, as a tab was already refused as a control character.
    if (w.find(' ') == std::string::npos) {
        quoted = word;
        return true;
    }
    // Backslashes before the closing quote are doubled, or the last one
    // would escape it.
    std::size_t trailing = w.size() - 1 - w.find_last_not_of('\\');
    quoted = string("\"" + w + std::string(trailing, '\\') + "\"");
    return true;
}

bool EditorCommandLine(const string& editorPath, string& command)
{
    return QuoteCommandWord(editorPath, command);
}

bool EditorCommandLine(const string& editorPath, const string& file, int mode, string& command)
{
    string program, argument;
    // Cleared before the paths are read, so command must not be the same object as either.
    command = string();
    if (!QuoteCommandWord(editorPath, program) || !QuoteCommandWord(file, argument))
        return false;
    command = program + " " + argument + " " + std::to_string(mode).c_str();
    return true;
}
