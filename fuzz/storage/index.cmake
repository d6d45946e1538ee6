kx_fuzzer(fuzz_storage_index SOURCE index_fuzz.cpp
  LIBS kx_storage_index
  CORPUS ${CMAKE_SOURCE_DIR}/fuzz/corpus/fuzz_storage_index)
