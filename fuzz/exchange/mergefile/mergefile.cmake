kx_fuzzer(fuzz_exchange_mergefile SOURCE ${CMAKE_CURRENT_LIST_DIR}/mergefile_fuzz.cpp
  LIBS kx_exchange_mergefile
  CORPUS ${CMAKE_SOURCE_DIR}/fuzz/corpus/fuzz_exchange_mergefile)
