// The entries of a Liste field and its list file.
//
// List file: a text file in the Windows (ANSI) code page, one entry a line,
// lines separated by CR LF (the last may lack it); an empty line is an
// empty entry. A read takes at most 255 characters at a time, so a longer
// line goes on as the next entry. Entries are unique (a repeated one is
// dropped on reading) and kept in file order, or sorted when the layout
// asks for a sorted list, in which case a rewrite writes them sorted.
#pragma once

#include "support/string.h"

#include <cstddef>
#include <vector>

constexpr std::size_t ListEntryReadSize = 255;

class TListEntries {
public:
    // Reads the file; false (and no entries) when it cannot be opened.
    bool Read(const char* path, bool sorted);
    // The entries in order plus entry, written beside path and put in its
    // place whole; on failure the old file stays and nothing changes. A file
    // that is there but could not be read is never replaced. Read again
    // afterwards.
    bool Append(const string& entry, const char* path, bool sorted);

    void Clear() { entries_.clear(), loaded_ = false; }
    int Count() const { return int(entries_.size()); }
    bool IsValidIndex(int i) const { return i >= 0 && i < Count(); }
    const string& At(int i) const { return entries_[std::size_t(i)]; }
    // The index of text among the entries, -1 when it is none.
    int Find(const string& text) const;
    // The entries separated by CR LF, none after the last.
    string JoinedText() const;

private:
    void Add(const string& entry, bool sorted);

    std::vector<string> entries_;
    bool loaded_ = false;  // the last Read opened its file
};
