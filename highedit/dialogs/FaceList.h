// The faces of the screen's fonts in a combo box, for the font dialog and
// the icon bar.
#pragma once

#include "highedit/control/HighEdit.h"

#include <windows.h>

#include <string>

// Each face once, sorted by the box; vertical faces left out, and raster
// fonts (the screen's alone) unless screen fonts are asked for.
void FillFaceList(HWND combo, bool screenFonts = true);
// The face into the format, with the character set and pitch and family of
// the listed face of that name (a face not listed keeps the format's).
void TakeFace(HWND combo, const std::string& face, HECHARFORMAT& format);
