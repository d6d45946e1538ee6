#include "image/EmbeddedBitmap.h"

#include "image/Bmp.h"
#include "support/ByteOrder.h"

bool WriteEmbeddedBitmap(TFile& file, const TDib* dib)
{
    if (!dib || !dib->Block())
        return false;
    _TDIB writer;
    return writer.WriteDib(file, &dib->Block()) == ImageOk;
}

DibBlock ReadEmbeddedBitmap(TFile& file)
{
    uint8_t header[EmbeddedHeaderSize];
    if (file.Read(header, sizeof header) != sizeof header || header[0] != 'B' || header[1] != 'M')
        return {};
    // The size field is N + 40 for the N bytes of the packed bitmap that
    // follow; a packed bitmap has at least its 40-byte header.
    uint32_t size = GetU32(header + 2);
    int64_t start = file.Position();
    int64_t left = file.Length() - start;
    if (size < EmbeddedSizeBias + 40 || start < 0 || int64_t(size - EmbeddedSizeBias) > left)
        return {};
    uint32_t n = size - EmbeddedSizeBias;
    DibBlock block = DibBlock::Allocate(n, false);
    if (!block) {
        file.Seek(start + n);
        return {};
    }
    if (file.Read(block.Data(), n) != n) {
        file.Seek(start + n);
        return {};
    }
    TDib check(std::move(block));
    return check.IsOk() ? check.Release() : DibBlock();
}
