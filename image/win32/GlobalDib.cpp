/*
 * Both directions copy the bytes, so source and result are freed independently of each other.
 */
#include "image/win32/GlobalDib.h"

#include <cstring>

HGLOBAL GlobalFromDibBlock(const DibBlock& block)
{
    if (!block)
        return nullptr;
    HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE, block.Size());
    if (!global)
        return nullptr;
    void* p = GlobalLock(global);
    if (!p) {
        // The caller receives only null and could not free the block itself.
        GlobalFree(global);
        return nullptr;
    }
    std::memcpy(p, block.Data(), block.Size());
    GlobalUnlock(global);
    return global;
}

DibBlock DibBlockFromGlobal(HGLOBAL global)
{
    if (!global)
        return {};
    SIZE_T size = GlobalSize(global);
    const void* p = GlobalLock(global);
    if (!p)
        return {};
    // GlobalSize may be larger than the size once requested, so bytes may follow the bitmap.
    DibBlock block = DibBlock::Allocate(size, false);
    if (block)
        std::memcpy(block.Data(), p, block.Size());
    GlobalUnlock(global);
    return block;
}
