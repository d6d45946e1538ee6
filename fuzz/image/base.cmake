# Fuzz targets of the BMP reader and the embedded-bitmap reader.
kx_fuzzer(fuzz_image_bmp
  SOURCE FuzzBmp.cpp
  LIBS kx_image_base
  CORPUS ${CMAKE_SOURCE_DIR}/fuzz/corpus/fuzz_image_bmp)
kx_fuzzer(fuzz_image_embedded
  SOURCE FuzzEmbeddedBitmap.cpp
  LIBS kx_image_base
  CORPUS ${CMAKE_SOURCE_DIR}/fuzz/corpus/fuzz_image_embedded)
