# The bitmap base, BMP and embedded bitmaps, palette and bitmap routines,
# colour quantiser.
kx_library(kx_image_base
  SOURCES
    BitmapBase.cpp
    BitmapOps.cpp
    Bmp.cpp
    Dib.cpp
    DibBlock.cpp
    EmbeddedBitmap.cpp
    Palette.cpp
    Quantiser.cpp
    RowConvert.cpp
    TDib.cpp
    Transparency.cpp
  WIN32_SOURCES
    win32/DibFromBitmap.cpp
    win32/GlobalDib.cpp
    win32/OrthoPal.cpp
    win32/PaintDib.cpp
  LIBS kx_support kx_framework ${KX_WIN32_LIBS})
