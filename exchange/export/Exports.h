// The exports of a document's marked records: an RTF table, a text file
// with one line per record, and clipboard text. The texts are built here;
// files are put in place whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TKLXFileDataManager;
class TPrintData;

// ---- RTF table: head, one row per record after the title row, "}".
std::string RtfHead(bool oem);
// Every column 1120 twips (20 mm) wide; more than 29 columns share the
// 32767 twips a boundary can hold.
int RtfColumnWidth(std::size_t columns);
std::string RtfEscape(const std::string& text);
std::string RtfRow(const std::vector<std::string>& cells, bool title);
constexpr char RtfEnd[] = "}";

// ---- text: the values cut before the separator, a line feed or a carriage
// return, the separator between them, CR LF after them.
std::string TextExportLine(const std::vector<std::string>& values, char separator);

// ---- clipboard: the separator written for a layout's code (0 line feed,
// 1 tab, 2 blank, 3 ";", 4 ",", 5 nothing; others as 0).
std::string ClipboardSeparator(int code);
void AppendClipboardRecord(std::string& out, const std::vector<std::string>& values,
                           const std::string& fieldSeparator, const std::string& recordSeparator);

// The whole exports of the marked records by the layout (its ExportFlags'
// OEM bit for RTF and text). False when the file could not be written.
bool ExportRtfFile(TKLXFileDataManager& dm, const TPrintData& layout, const char* path);
bool ExportTextFile(TKLXFileDataManager& dm, const TPrintData& layout, const char* path, char separator);
std::string ExportClipboardText(TKLXFileDataManager& dm, const TPrintData& layout);
