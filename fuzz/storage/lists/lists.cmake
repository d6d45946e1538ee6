kx_fuzzer(fuzz_storage_lists SOURCE ${CMAKE_CURRENT_LIST_DIR}/lists_fuzz.cpp
  LIBS kx_storage_lists kx_storage_utils
  CORPUS ${CMAKE_SOURCE_DIR}/fuzz/corpus/fuzz_storage_lists)
