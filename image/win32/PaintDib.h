#pragma once
// Composes one frame of a picture in an off-screen work bitmap that the
// caller keeps (created compatible with the destination on first use): the
// background from the destination (or, with keepBackground, from a
// background bitmap filled from the destination the first time), then the
// picture stretched to the drawing size at the drawing offset, with one
// colour transparent when asked. The frame stays in the work bitmap.
#include <windows.h>

#include "image/TDib.h"

void PaintDib(HDC destination, SIZE frame, SIZE drawing, POINT background, POINT offset, COLORREF transparentColour,
              bool keepBackground, bool transparent, HBITMAP& work, HBITMAP& backgroundBitmap, TDib& dib);
