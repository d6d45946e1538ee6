/*
 * Appends records from a dBase table, a text file or another open document. The three imports
 * share one course: list the source's columns and the used fields of dm, link them by name, let
 * the dialog run, then fill dm.Values for each source record and append it. After the dialog, each
 * target entry's LinkedKeys holds the source column and its Keys the field number in dm. Nothing
 * in dm is changed until the dialog is confirmed, and the appends stand between BeginAppends and
 * EndAppends.
 */
#include "exchange/import/Import.h"

#include "exchange/export/ExportValues.h"
#include "exchange/import/TextLines.h"
#include "storage/documents/DataManager.h"
#include "storage/documents/DocumentHost.h"
#include "storage/utils/Host.h"
#include "storage/utils/PackedDate.h"
#include "storage/utils/ResString.h"
#include "support/CodePage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

// Read once for matching the names before the dialog and again for the values after it, so a
// change made while the dialog runs takes effect on the values.
bool ImportConvertAnsi = true;

namespace {

constexpr std::uint16_t SSeparatorPrompt = 2615;
constexpr std::uint16_t SColumnName = 2616;

void ShowImportProgress(std::size_t done, std::size_t total)
{
    TheHost().SetProgress(int(done * 100 / std::max<std::size_t>(total, 1)));
}

// The import loops write linked fields only. Clearing all values once beforehand keeps those of
// the last shown record out of the unlinked fields of the new ones.
void ClearValues(TKLXFileDataManager& dm)
{
    for (KLXFieldData& value : dm.Values)
        value.Clear();
}

// The text a field holds, cut to what a stored value keeps.
string Clamped(std::string text)
{
    if (text.size() > MaxStoredText)
        text.resize(MaxStoredText);
    return string(std::move(text));
}

std::string Trimmed(const std::string& text)
{
    // Zero bytes are stripped like blanks. The length 2 must be given, since a string made from
    // the bare pointer would end before the zero.
    const char* blanks = " \0";
    std::size_t first = text.find_first_not_of(std::string(blanks, 2));
    if (first == std::string::npos)
        return std::string();
    std::size_t last = text.find_last_not_of(std::string(blanks, 2));
    return text.substr(first, last - first + 1);
}

// Yes is a number other than 0 or one of the single letters T, Y and J in either case. So "1",
// "-1" and "j" are yes; "0", an empty text and a whole word such as "Yes" are no.
bool IsYes(const std::string& text)
{
    if (std::strtod(text.c_str(), nullptr) != 0)
        return true;
    return text.size() == 1 && std::strchr("TtYyJj", text[0]) != nullptr;
}

char AskSeparator()
{
    string answer(",");
    // Both Cancel and an empty answer give the comma, so the caller has a real character to split
    // by.
    if (!TheHost().InputText(nullptr, LoadResString(SSeparatorPrompt).c_str(), answer, 2, false) ||
        answer.is_null())
        return ',';
    return answer[0];
}

}  // namespace

// Entries are numbered without gaps while their keys hold the real field numbers: with fields 0, 2
// and 5 in use, entry 1 has key 2. Code that goes from an entry to dm.Values has to use the key.
TDBASE::TConnectList MakeTargetList(const TKLXFileDataManager& dm)
{
    std::vector<std::size_t> used;
    for (std::size_t i = 0; i < KLXFieldCount; ++i)
        if (dm.Head.Layouts[i].IsUsed())
            used.push_back(i);
    TDBASE::TConnectList targets(used.size(), 1);
    for (std::size_t t = 0; t < used.size(); ++t)
        targets.SetEntry(t, dm.Head.Layouts[used[t]].Title, std::int32_t(used[t]));
    return targets;
}

std::vector<std::string> ShownSourceNames(const TDBASE::TConnectList& source, int mode, bool convert)
{
    std::vector<std::string> names = source.Names;
    // Names from another document of the program are already ANSI and are left alone; names from
    // the other sources may be OEM. Only the returned copy is converted.
    if (mode != ImportModeOwn && convert)
        for (std::string& name : names)
            name = OemToAnsiText(name);
    return names;
}

// Links equal names as the dialog will first show them, then runs it.
static bool RunLinks(const LinkDialogRun& links, int mode, TDBASE::TConnectList& sources, TDBASE::TConnectList& targets)
{
    sources.LinkByName(targets, ShownSourceNames(sources, mode, ImportConvertAnsi));
    // The links made by name are a starting point that the dialog may change; false is taken as
    // cancelled by the callers.
    return links(mode, sources, targets);
}

std::string DbaseImportValue(char type, const std::string& raw, bool convert)
{
    // Trimming comes first, so the padding of fixed-width dBase fields reaches neither the
    // conversion nor the tests below.
    std::string text = Trimmed(raw);
    if (convert)
        text = OemToAnsiText(text);
    // An empty logical field becomes "0", not an empty text.
    if (type == 'L')
        return IsYes(text) ? "1" : "0";
    if (type == 'D') {
        // dBase keeps a date as eight digits, year first, so "19990131" is read as the number
        // 19990131 and then formatted. The result is copied into a std::string before the buffer
        // goes out of scope.
        char buffer[DateTextSize];
        return FormatDate(PackedDate(std::atol(text.c_str())), buffer);
    }
    return text;
}

ImportResult ImportDbaseFile(TKLXFileDataManager& dm, const char* path, const LinkDialogRun& links)
{
    TDBASE table(path);
    // Both checks come before the dialog, so nobody links the fields of a table that has nothing
    // to give.
    if (table.Status() != TDBASE::StatusOk)
        return ImportResult::Unreadable;
    if (table.RecordCount() == 0 || table.FieldCount() == 0)
        return ImportResult::Empty;
    TDBASE::TConnectList sources(table.FieldCount(), 0);
    for (std::size_t i = 0; i < table.FieldCount(); ++i)
        sources.SetEntry(i, table.FieldName(i), std::int32_t(i));
    TDBASE::TConnectList targets = MakeTargetList(dm);
    if (!RunLinks(links, ImportModeDbase, sources, targets))
        return ImportResult::Cancelled;
    // Begun only after the dialog, which could not be used with the mouse captured.
    ExchangeBusy busy;
    ClearValues(dm);
    std::string raw;
    // No return may be added between this and EndAppends, or the appends would stay open.
    dm.BeginAppends();
    for (std::uint32_t r = 0; r < table.RecordCount(); ++r) {
        ShowImportProgress(r, table.RecordCount());
        if (table.IsDeleted(r))
            continue;
        for (std::size_t t = 0; t < targets.Count(); ++t) {
            std::int32_t k = targets.LinkedKeys[t];
            if (k == TDBASE::TConnectList::NoKey)
                continue;
            KLXFieldData& value = dm.Values[std::size_t(targets.Keys[t])];
            // Cleared before the read, so a column of type B or a failed read leaves the field
            // empty and does not repeat the previous record's value.
            value.Clear();
            char type = table.FieldType(std::size_t(k));
            if (type != 'B' && table.GetField(r, std::size_t(k), raw))
                value.Text = Clamped(DbaseImportValue(type, raw, ImportConvertAnsi));
        }
        std::int32_t position = 0;
        dm.AppendRecord(position, true);
    }
    dm.EndAppends();
    return ImportResult::Done;
}

ImportResult ImportTextFile(TKLXFileDataManager& dm, const char* path, const LinkDialogRun& links)
{
    TextFileLines file;
    if (!ReadTextLines(path, file))
        return ImportResult::Unreadable;
    // The first line sets the number of columns, so the import needs it to have content.
    if (file.lines.empty() || file.lines.front().empty())
        return ImportResult::Empty;
    char separator = AskSeparator();
    // "a;b;c" split by ";" has two separators and so three columns. Later lines with more columns
    // lose the extra ones, since no link can point to them.
    std::size_t columns = std::size_t(std::count(file.lines.front().begin(), file.lines.front().end(), separator)) + 1;
    TDBASE::TConnectList sources(columns, 0);
    string prefix = LoadResString(SColumnName);
    // Columns are named by number from 0, because the first line is imported as data and not read
    // as titles.
    for (std::size_t c = 0; c < columns; ++c)
        sources.SetEntry(c, prefix.str() + std::to_string(c), std::int32_t(c));
    TDBASE::TConnectList targets = MakeTargetList(dm);
    if (!RunLinks(links, ImportModeText, sources, targets))
        return ImportResult::Cancelled;
    // UTF-8 text is not OEM, so the OEM conversion is left out for it whatever the setting says.
    bool convert = ImportConvertAnsi && !file.utf8;
    ExchangeBusy busy;
    ClearValues(dm);
    dm.BeginAppends();
    for (std::size_t l = 0; l < file.lines.size(); ++l) {
        ShowImportProgress(l, file.lines.size());
        const std::string& line = file.lines[l];
        if (line.empty())
            continue;
        std::vector<std::string> fields = SplitTextLine(line, separator);
        for (std::size_t t = 0; t < targets.Count(); ++t) {
            std::int32_t k = targets.LinkedKeys[t];
            if (k == TDBASE::TConnectList::NoKey)
                continue;
            // A column the line lacks leaves its fields empty.
            std::string text = std::size_t(k) < fields.size() ? fields[std::size_t(k)] : std::string();
            KLXFieldData& value = dm.Values[std::size_t(targets.Keys[t])];
            value.Clear();
            value.Text = Clamped(convert ? OemToAnsiText(text) : text);
        }
        std::int32_t position = 0;
        dm.AppendRecord(position, false);
    }
    dm.EndAppends();
    return ImportResult::Done;
}

ImportResult ImportKlxRecords(TKLXFileDataManager& dm, TKLXFileDataManager& other, const LinkDialogRun& links)
{
    TDBASE::TConnectList sources = MakeTargetList(other);
    TDBASE::TConnectList sourceList(sources.Count(), 0);
    // The same fields are entered again in a list of the source kind; the keys remain field
    // numbers in the other document.
    for (std::size_t i = 0; i < sources.Count(); ++i)
        sourceList.SetEntry(i, sources.Names[i], sources.Keys[i]);
    TDBASE::TConnectList targets = MakeTargetList(dm);
    if (!RunLinks(links, ImportModeOwn, sourceList, targets))
        return ImportResult::Cancelled;
    ExchangeBusy busy;
    ClearValues(dm);
    dm.BeginAppends();
    for (std::int32_t p = 0; p < other.RecordCount(); ++p) {
        ShowImportProgress(std::size_t(p), std::size_t(other.RecordCount()));
        // Takes only records selected in the other document; reading one replaces that document's
        // current values.
        if (!other.IsSelected(p) || !other.ReadRecord(p, false))
            continue;
        for (std::size_t t = 0; t < targets.Count(); ++t)
            if (targets.LinkedKeys[t] != TDBASE::TConnectList::NoKey)
                dm.Values[std::size_t(targets.Keys[t])] = other.Values[std::size_t(targets.LinkedKeys[t])];
        std::int32_t position = 0;
        dm.AppendRecord(position, false);
    }
    dm.EndAppends();
    return ImportResult::Done;
}
