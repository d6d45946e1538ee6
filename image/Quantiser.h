#pragma once
// Colour quantiser: a 24-bit packed bitmap reduced to an 8-bit one with a
// colour table chosen for the picture (the NeuQuant self-organising network).
#include <cstdint>

#include "image/DibBlock.h"

// A new 8-bit packed bitmap (40 + 1024 + rows bytes, zero-initialised), or
// an empty block when the source is not a plain 24-bit packed bitmap, the
// bit count argument is above 8, the colour count is not 1..256, the
// sampling factor is not 1..30, or the memory is not there. The header
// always says 256 colours; entries beyond the colour count stay 0.
DibBlock QuantizeDib(const DibBlock& source, int colourCount, int bitCount, int samplingFactor);
