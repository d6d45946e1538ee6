# Tests of the PCX, TGA, GIF, TIFF and Photo CD readers and the GIF writer,
# one program per format, each with its public test suite.
foreach(format pcx:Pcx tga:Tga gif:Gif tiff:Tiff pcd:PhotoCd)
  string(REPLACE ":" ";" parts ${format})
  list(GET parts 0 name)
  list(GET parts 1 source)
  kx_test(test_image_formats_${name}
    SOURCES
      ${source}Test.cpp
      FormatSuite.cpp
      ImageTestUtil.cpp
    LIBS kx_image_formats kx_image_base)
endforeach()
