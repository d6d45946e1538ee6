kx_fuzzer(fuzz_storage_index SOURCE ${CMAKE_CURRENT_LIST_DIR}/index_fuzz.cpp
  LIBS kx_storage_index
  CORPUS ${CMAKE_SOURCE_DIR}/fuzz/corpus/fuzz_storage_index)
