# Tests of the bitmap base, BMP and embedded bitmaps, palette and bitmap
# routines, colour quantiser; ImageTestUtil is shared with the readers' tests.
kx_test(test_image_base
  SOURCES
    BitmapBaseTest.cpp
    BitmapRoutinesTest.cpp
    BmpTest.cpp
    EmbeddedBitmapTest.cpp
    ImageTestUtil.cpp
    QuantiserTest.cpp
  LIBS kx_image)

kx_test(test_image_base_bmpsuite
  SOURCES
    BmpSuiteTest.cpp
    ImageTestUtil.cpp
  LIBS kx_image_base)

# The exported loading entry needs the program's export list.
if(WIN32)
  kx_test(test_image_base_win32
    SOURCES
      win32/ImageWin32Test.cpp
      ImageTestUtil.cpp
    LIBS kx_image ${KX_WIN32_LIBS})
  # As the program links it: the export list, and the entry pulled from the library.
  target_link_options(test_image_base_win32 PRIVATE
    -Wl,--undefined=GetHandleFromFileExport ${CMAKE_SOURCE_DIR}/image/win32/KartolixExports.def)
endif()
