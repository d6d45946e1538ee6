#include "views/fields/BmpFile.h"
#include "storage/utils/FileUtilsPlatform.h"
#include "support/ByteOrder.h"
#include "support/TFile.h"
#include "support/string.h"

namespace {

bool WriteWhole(const TDib& dib, const char* path)
{
    std::uint8_t head[BmpFileHeaderSize] = {'B', 'M'};
    PutU32(head + 2, BmpFileHeaderSize + dib.Block().Size());
    PutU32(head + 10, BmpFileHeaderSize + dib.PixelOffset());
    TFile file;
    if (!file.Open(path, TFile::Create))
        return false;
    bool ok = file.Write(head, sizeof head) == sizeof head;
    ok = ok && file.Write(dib.Block().Data(), dib.Block().Size()) == dib.Block().Size();
    ok = file.Flush() && ok;
    return file.Close() && ok && !file.Error();
}

} // namespace

bool WriteBmpFile(const TDib& dib, const char* path)
{
    if (!dib.IsOk() || !path || !*path)
        return false;
    const string temp = string(path) + "~";
    if (!WriteWhole(dib, temp.c_str()) || !platform::MoveOver(temp.c_str(), path)) {
        platform::RemoveFile(temp.c_str());
        return false;
    }
    return true;
}
