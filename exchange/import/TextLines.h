// A delimited text file as the text import reads it: whole lines (no
// length limit), each without its line end (LF or CR LF), split at a
// one-character separator with double quotes dropped. A file that starts
// with the UTF-8 byte order mark is decoded from UTF-8 into Windows-1252
// (characters it lacks become '_') and taken as ANSI text.
#pragma once

#include <string>
#include <vector>

struct TextFileLines {
    std::vector<std::string> lines;
    bool utf8 = false;  // the file had the UTF-8 byte order mark
};

bool ReadTextLines(const char* path, TextFileLines& out);
TextFileLines SplitTextLines(std::string bytes);
// The fields of one line; the line end always ends the last one.
std::vector<std::string> SplitTextLine(const std::string& line, char separator);
std::string Utf8ToAnsi(const std::string& text);
