kx_fuzzer(fuzz_install_lzss SOURCE ${CMAKE_CURRENT_LIST_DIR}/lzss_fuzz.cpp
  LIBS kx_install_lzss CORPUS ${CMAKE_SOURCE_DIR}/fuzz/corpus/fuzz_install_lzss)
