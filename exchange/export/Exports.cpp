/*
 * Turns the marked records into RTF, separated text or clipboard text. Small functions without
 * document access format one row, line or record; the three Export functions fetch the active
 * fields' values for each record, append the formatted piece to one string and hand over the
 * result at the end. The whole output is therefore held in memory, and a file is written in a
 * single call after the walk.
 */
#include "exchange/export/Exports.h"

#include "exchange/export/ExportValues.h"
#include "storage/documents/DataManager.h"
#include "storage/lists/PrintData.h"
#include "storage/utils/FileUtils.h"

#include <algorithm>

namespace {

constexpr char CrLf[] = "\r\n";
constexpr int ColumnTwips = 1120;  // trunc(20 mm x 2.849) points x 20
constexpr int MaxBoundary = 32767;
// 32767 / 1120 = 29: 29 full columns end at 32480, a thirtieth would end at 33600, past the limit.
constexpr std::size_t FullWidthColumns = MaxBoundary / ColumnTwips;

constexpr char CellBorders[] =
    "\\clbrdrt\\brdrs\\brdrw15 \\clbrdrl\\brdrs\\brdrw15\\clbrdrb\\brdrs\\brdrw15 \\clbrdrr\\brdrs\\brdrw15\\cellx";
constexpr char ParagraphStart[] = "\\pard\\plain\\intbl\\fs10\\lang31\r\n";
constexpr char CellEnd[] = "\\cell \\pard \\intbl\r\n";
constexpr char RowEnd[] = "\r\n\\row \\trowd\r\n";

bool WriteText(const char* path, const std::string& text)
{
    return WriteFileWhole(path, text.data(), text.size());
}

}  // namespace

std::string RtfHead(bool oem)
{
    // The character set named here has to match the bytes in the cells, so callers pass the same
    // oem value to the head and to the titles and values.
    std::string head = oem ? "{\\rtf1\\pc" : "{\\rtf1\\ansi";
    head += "\\deff0\\deflang1024{\\fonttbl{\\f0\\froman Courier New; }}\r\n \r\n"
            "{\\stylesheet{\\fs10 \\lang1031 \\snext0 Normal;}}\r\n"
            "{\\info{\\author Kartolix Version 3.21 }} \r\n"
            "\\margt0\r\n\\margb0\r\n\\margl0\r\n\\margr0\r\n\\deftab240\r\n";
    return head;
}

int RtfColumnWidth(std::size_t columns)
{
    // 40 columns get 32767 / 40 = 819 twips each and end at 32760. Zero columns take the first
    // branch, so there is no division by zero.
    return columns <= FullWidthColumns ? ColumnTwips : int(MaxBoundary / columns);
}

std::string RtfEscape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        // The blank after \tab and \par ends the control word and is not shown; without it,
        // letters that follow would be read as part of the word.
        if (c == '\t')
            out += "\\tab ";
        else if (c == '\n')
            out += "\\par ";
        else {
            // These three characters are RTF syntax and need a backslash to appear as text.
            if (c == '\\' || c == '{' || c == '}')
                out += '\\';
            out += c;
        }
    }
    return out;
}

std::string RtfRow(const std::vector<std::string>& cells, bool title)
{
    std::string row;
    int width = RtfColumnWidth(cells.size());
    // \cellx takes the right edge of a cell measured from the row's start, not its width, so three
    // columns give 1120, 2240 and 3360. RTF wants the edges of all cells before the first cell's
    // content.
    for (std::size_t k = 1; k <= cells.size(); ++k)
        row += CellBorders + std::to_string(width * int(k)) + CrLf;
    row += ParagraphStart;
    for (const std::string& cell : cells) {
        // Bold from a title cell does not reach the records: the \plain in the next row's
        // ParagraphStart resets it.
        row += title ? "\\ql\\b \\f0\\fs20 " : "\\ql\\f0\\fs20 ";
        row += RtfEscape(cell);
        row += CellEnd;
    }
    return row + RowEnd;
}

std::string TextExportLine(const std::vector<std::string>& values, char separator)
{
    std::string line;
    const char stops[] = {separator, '\n', '\r'};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string& v = values[i];
        // Values are cut, not quoted, so none can add a column or a line. With "," the values
        // "Meier", "a,b" and "" give "Meier,a,". When no stop character is found, the minimum
        // picks the whole length. The array has no closing zero, hence the explicit 3.
        line.append(v, 0, std::min(v.size(), v.find_first_of(stops, 0, 3)));
        if (i + 1 < values.size())
            line += separator;
    }
    return line + CrLf;
}

std::string ClipboardSeparator(int code)
{
    static const char* const Separators[] = {"\n", "\t", " ", ";", ",", ""};
    return Separators[code >= 0 && code <= 5 ? code : 0];
}

void AppendClipboardRecord(std::string& out, const std::vector<std::string>& values,
                           const std::string& fieldSeparator, const std::string& recordSeparator)
{
    for (std::size_t i = 0; i < values.size(); ++i) {
        out += values[i];
        if (i + 1 < values.size())
            out += fieldSeparator;
    }
    // Follows the last record too, so the text ends with a record separator unless that is empty.
    out += recordSeparator;
}

bool ExportRtfFile(TKLXFileDataManager& dm, const TPrintData& layout, const char* path)
{
    bool oem = layout.ExportFlags & TPrintData::ExportOem;
    std::vector<int> fields = ActiveFieldsOf(layout);
    ExchangeBusy busy;
    // The title row is written even when no record is marked.
    std::string text = RtfHead(oem) + RtfRow(ActiveTitles(dm, fields, oem), true);
    ForEachMarkedRecord(dm, [&] { text += RtfRow(ActiveValues(dm, fields, oem), false); });
    return WriteText(path, text + RtfEnd);
}

bool ExportTextFile(TKLXFileDataManager& dm, const TPrintData& layout, const char* path, char separator)
{
    bool oem = layout.ExportFlags & TPrintData::ExportOem;
    std::vector<int> fields = ActiveFieldsOf(layout);
    ExchangeBusy busy;
    std::string text;
    ForEachMarkedRecord(dm, [&] { text += TextExportLine(ActiveValues(dm, fields, oem), separator); });
    return WriteText(path, text);
}

std::string ExportClipboardText(TKLXFileDataManager& dm, const TPrintData& layout)
{
    std::vector<int> fields = ActiveFieldsOf(layout);
    std::string fieldSeparator = ClipboardSeparator(layout.FieldSeparator);
    std::string recordSeparator = ClipboardSeparator(layout.RecordSeparator);
    ExchangeBusy busy;
    std::string text;
    // The OEM flag is not consulted here: the text stays in the ANSI code page, which CF_TEXT
    // expects.
    ForEachMarkedRecord(dm, [&] { AppendClipboardRecord(text, ActiveValues(dm, fields, false), fieldSeparator, recordSeparator); });
    return text;
}
