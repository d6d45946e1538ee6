kx_fuzzer(fuzz_storage_header SOURCE ${CMAKE_CURRENT_LIST_DIR}/header_fuzz.cpp
  LIBS kx_storage_datafile
  CORPUS ${CMAKE_SOURCE_DIR}/fuzz/corpus/fuzz_storage_header)
kx_fuzzer(fuzz_storage_value SOURCE ${CMAKE_CURRENT_LIST_DIR}/value_fuzz.cpp
  LIBS kx_storage_datafile
  CORPUS ${CMAKE_SOURCE_DIR}/fuzz/corpus/fuzz_storage_value)
