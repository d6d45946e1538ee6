#include "views/fields/BmpFile.h"
#include "support/ByteOrder.h"
#include "views/fields/ReplaceFile.h"

bool WriteBmpFile(const TDib& dib, const char* path)
{
    if (!dib.IsOk())
        return false;
    return ReplaceFileWhole(path, [&dib](TFile& file) {
        std::uint8_t head[BmpFileHeaderSize] = {'B', 'M'};
        PutU32(head + 2, BmpFileHeaderSize + dib.Block().Size());
        PutU32(head + 10, BmpFileHeaderSize + dib.PixelOffset());
        return file.Write(head, sizeof head) == sizeof head &&
               file.Write(dib.Block().Data(), dib.Block().Size()) == dib.Block().Size();
    });
}
