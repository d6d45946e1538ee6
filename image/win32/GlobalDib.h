#pragma once
// Packed bitmaps between our blocks and the window system's global memory
// (clipboard CF_DIB, the exported loading entry).
#include <windows.h>

#include "image/DibBlock.h"

// A new moveable global block holding a copy of the bitmap, unlocked; null
// for an empty block or when the memory is not there.
HGLOBAL GlobalFromDibBlock(const DibBlock& block);
// A new block holding a copy of the global block; empty for null or when
// it cannot be locked.
DibBlock DibBlockFromGlobal(HGLOBAL global);
