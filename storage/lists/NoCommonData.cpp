#include "storage/lists/NoCommonData.h"

#include "storage/text/StoredForms.h"

bool ReadListText(string& text, TFile& file)
{
    std::int64_t start = file.Position();
    string read;
    if (!ReadString(read, file)) return false;
    // The reader ends the text at a zero byte; the stored length tells.
    if (file.Position() - start != std::int64_t(2 + read.length())) {
        file.SetError();
        return false;
    }
    text = read;
    return true;
}
