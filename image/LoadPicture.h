#pragma once
// The loading entry of the image library: a picture file becomes a packed
// bitmap. The format class is chosen by the extension alone (after the last
// point, whole): .BMP/.DIB, .PCX, .TGA, .GIF, .TIF, .PCD; anything else
// (.TIFF, .JPG) gives no bitmap and opens no file.
//
// The name is converted to upper case in place (a to z only): the caller's
// string is changed, as callers rely on. The result is an empty block for a
// null or empty name, an unknown extension, or any failure of the reader.
// The Win32 program exports this as GETHANDLEFROMFILE (image/win32).
//
// The format classes are constructed by their default constructors, from
// these headers: image/Pcx.h TPCX, image/Tga.h TTGA, image/Gif.h TGIF,
// image/Tiff.h TTIF, image/PhotoCd.h TPCD (its default resolution is 2, Base).
#include "image/DibBlock.h"

DibBlock GETHANDLEFROMFILE(char* path);
