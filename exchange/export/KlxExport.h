// The export of the marked records into a new document of the program's
// own format. The new set is built under names of its own beside the
// chosen file and takes its place only when it has been saved whole, so a
// file the user chose is never lost to an export that writes nothing.
#pragma once

class TKLXFileDataManager;
class TPrintData;

enum class KlxExportResult {
    AlreadyOpen,  // the path is an open document's
    Nothing,      // no record or no active field: nothing written
    Written,
    Failed,       // the new set could not be made or put in place
};

KlxExportResult ExportKlxDocument(TKLXFileDataManager& source, const TPrintData& layout, const char* path);
