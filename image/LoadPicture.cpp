/*
 * Picks one reader by the folded extension, lets it load the file under the unfolded name, and
 * takes the bitmap out before the reader is destroyed on return.
 */
#include "image/LoadPicture.h"
#include "support/Collate.h"

#include <cstring>
#include <memory>
#include <string>

#include "image/Bmp.h"
#include "image/Pcx.h"
#include "image/Tga.h"
#include "image/Gif.h"
#include "image/Tiff.h"
#include "image/PhotoCd.h"

namespace {

// The format class for an extension, compared whole and in this order.
std::unique_ptr<TBitmap_Base> ReaderFor(const char* extension)
{
    auto is = [&](const char* e) { return std::strcmp(extension, e) == 0; };
    if (is(".BMP") || is(".DIB"))
        return std::make_unique<_TDIB>();
    if (is(".PCX"))
        return std::make_unique<TPCX>();
    if (is(".TGA"))
        return std::make_unique<TTGA>();
    if (is(".GIF"))
        return std::make_unique<TGIF>();
    if (is(".TIF"))
        return std::make_unique<TTIF>();
    if (is(".PCD"))
        return std::make_unique<TPCD>();
    return nullptr;
}

} // namespace

DibBlock GETHANDLEFROMFILE(char* path)
{
    if (!path || !*path)
        return {};
    // Opened as given: outside Windows, file names are case-sensitive.
    const std::string name(path);
    // The copy above must come first, since this overwrites path: "a.gif" is matched as ".GIF" but
    // opened as "a.gif".
    FoldCase(path, std::strlen(path));
    // The whole path is searched, so "dir.x/pic" yields ".X/PIC", which matches no reader.
    const char* point = std::strrchr(path, '.');
    if (!point)
        return {};
    std::unique_ptr<TBitmap_Base> reader = ReaderFor(point);
    if (!reader || reader->LoadFile(name.c_str()) != ImageOk)
        return {};
    return reader->TakeDib();
}
