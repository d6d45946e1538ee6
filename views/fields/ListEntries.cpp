/*
 * Turns a list file into unique entries and adds to it by rewriting the whole file. Read cuts the
 * bytes into lines and passes each through Add, which drops repeats and sorts on request. Append
 * joins the entries in memory with the new one, writes the result and calls Read again, so the
 * entries match what the file now holds.
 */
#include "views/fields/ListEntries.h"
#include "storage/utils/FileUtils.h"
#include "support/TFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The file's lines as a text-mode read of ListEntryReadSize characters at a
// time gives them: CR LF ends a line, a longer line goes on as the next one.
std::vector<string> ReadLines(TFile& file)
{
    std::vector<string> lines;
    const std::int64_t length = file.Length();
    if (length <= 0)
        return lines;
    std::string text(std::size_t(length), '\0');
    text.resize(file.Read(text.data(), text.size()));
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const bool lastLine = end == std::string::npos;
        if (lastLine)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        line.resize(std::strlen(line.c_str()));  // a text read ends at a zero byte
        // The body runs once even for an empty line, which so becomes an empty entry. A line of
        // 300 characters gives two entries, of 255 and 45.
        do {
            lines.emplace_back(line.substr(0, ListEntryReadSize));
            line.erase(0, std::min(line.size(), ListEntryReadSize));
        } while (!line.empty());
        start = end + 1;
    }
    return lines;
}

} // namespace

bool TListEntries::Read(const char* path, bool sorted)
{
    Clear();
    TFile file;
    if (!path || !*path || !file.Open(path, TFile::ReadOnly))
        return false;
    // An empty file counts as loaded too, so Append may rewrite it.
    loaded_ = true;
    for (const string& line : ReadLines(file))
        Add(line, sorted);
    return true;
}

void TListEntries::Add(const string& entry, bool sorted)
{
    if (Find(entry) >= 0)
        return;
    if (sorted)
        entries_.insert(std::upper_bound(entries_.begin(), entries_.end(), entry), entry);
    else
        entries_.push_back(entry);
}

int TListEntries::Find(const string& text) const
{
    auto at = std::find(entries_.begin(), entries_.end(), text);
    return at == entries_.end() ? -1 : int(at - entries_.begin());
}

string TListEntries::JoinedText() const
{
    string text;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (i)
            text += "\r\n";
        text += entries_[i];
    }
    return text;
}

bool TListEntries::Append(const string& entry, const char* path, bool sorted)
{
    if (!path || !*path || (!loaded_ && FileExists(path)))
        return false;
    // A line break inside the entry would split it in two on the next read.
    string cleanEntry;
    for (char c : entry.str())
        if (c != '\r' && c != '\n')
            cleanEntry += c;
    string text = JoinedText();
    // Asks for the count, not for the text: a single empty entry joins to an empty text but still
    // needs its separator.
    if (!entries_.empty())
        text += "\r\n";
    text += cleanEntry;
    return WriteFileWhole(path, text.c_str(), text.length()) && Read(path, sorted);
}
