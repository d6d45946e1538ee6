kx_library(kx_image_formats
  SOURCES
    Pcx.cpp
    Tga.cpp
    Gif.cpp
    GifWrite.cpp
    Tiff.cpp
    PhotoCd.cpp
  LIBS kx_image_base kx_support)
