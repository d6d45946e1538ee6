// The dBase export of the marked records: a first pass sizes every active
// field to its longest value and counts the readable records, the second
// writes them; the table holds exactly the records written.
#pragma once

#include <string>
#include <vector>

class TKLXFileDataManager;
class TPrintData;

enum class DbaseExportResult { NoRecords, Written, CannotWrite };

// Field names from the titles: OEM, at most 10 characters, unique (a tail
// "_2", "_3", ... where the first 10 characters repeat), "FELD" + the
// field number for an empty title.
std::vector<std::string> DbaseFieldNames(const std::vector<std::string>& titles, const std::vector<int>& fields);

DbaseExportResult ExportDbaseFile(TKLXFileDataManager& dm, const TPrintData& layout, const char* path);
