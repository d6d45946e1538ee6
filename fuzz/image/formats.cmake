# Fuzz targets of the PCX, TGA, GIF (with the writer), TIFF and Photo CD readers.
foreach(target pcx:FuzzPcx tga:FuzzTga gif:FuzzGif tiff:FuzzTiff pcd:FuzzPhotoCd)
  string(REPLACE ":" ";" parts ${target})
  list(GET parts 0 name)
  list(GET parts 1 source)
  kx_fuzzer(fuzz_image_${name}
    SOURCE ${source}.cpp
    LIBS kx_image_formats kx_image_base
    CORPUS ${CMAKE_SOURCE_DIR}/fuzz/corpus/fuzz_image_${name})
endforeach()
