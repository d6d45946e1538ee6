/*
 * Writes an in-memory bitmap as a BMP file: a file header put in front of the unchanged block,
 * handed over in a single write.
 */
#include "views/fields/BmpFile.h"
#include "storage/utils/FileUtils.h"
#include "support/ByteOrder.h"

#include <cstring>
#include <vector>

bool WriteBmpFile(const TDib& dib, const char* path)
{
    if (!dib.IsOk())
        return false;
    // The vector starts zeroed, so the header's reserved bytes 6 to 9 need no line.
    std::vector<std::uint8_t> bytes(BmpFileHeaderSize + dib.Block().Size());
    bytes[0] = 'B', bytes[1] = 'M';
    PutU32(bytes.data() + 2, std::uint32_t(bytes.size()));
    // Counted from the start of the file, hence the added header size.
    PutU32(bytes.data() + 10, BmpFileHeaderSize + dib.PixelOffset());
    std::memcpy(bytes.data() + BmpFileHeaderSize, dib.Block().Data(), dib.Block().Size());
    return WriteFileWhole(path, bytes.data(), bytes.size());
}
