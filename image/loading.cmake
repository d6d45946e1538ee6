# Picture loading by file name over every reader. The program links
# win32/KartolixExports.def (GETHANDLEFROMFILE at ordinal 1) with
# -Wl,--undefined=GetHandleFromFileExport, as tests/image/base.cmake does.
kx_library(kx_image
  SOURCES
    LoadPicture.cpp
  WIN32_SOURCES
    win32/GetHandleFromFile.cpp
  LIBS kx_image_base kx_image_formats kx_support)
