// Painting a mask background behind the field views: colour, pattern,
// gradient, or a picture stretched or tiled; the window colour when the
// kind has nothing to paint with.
#pragma once

#include "storage/documents/Background.h"
#include "support/Geometry.h"

#include <windows.h>
#include <vfw.h>

// Fills rect (grown or moved by the scroll offset, as the kind needs) on dc,
// whose origin already follows the scroll position. drawDib may be null:
// pictures are then left out.
void PaintBackground(const TBackground& background, HDC dc, TRect& rect, TPoint offset, HDRAWDIB drawDib);

// The brush of a pattern or colour background, null for the other kinds
// and a pattern number outside 0..11. The caller deletes it.
HBRUSH CreateBackgroundBrush(const TBackground& background);

// The DrawDib handle the record views paint their backgrounds through;
// opened on first need, kept for the run.
HDRAWDIB BackgroundDrawDib();
