kx_fuzzer(fuzz_storage_header SOURCE header_fuzz.cpp
  LIBS kx_storage_datafile
  CORPUS ${CMAKE_SOURCE_DIR}/fuzz/corpus/fuzz_storage_header)
kx_fuzzer(fuzz_storage_value SOURCE value_fuzz.cpp
  LIBS kx_storage_datafile
  CORPUS ${CMAKE_SOURCE_DIR}/fuzz/corpus/fuzz_storage_value)
