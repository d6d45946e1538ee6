kx_fuzzer(fuzz_exchange_dbase SOURCE ${CMAKE_CURRENT_LIST_DIR}/DbaseFuzz.cpp
  LIBS kx_exchange_dbase kx_storage_utils kx_support
  CORPUS ${CMAKE_SOURCE_DIR}/fuzz/corpus/fuzz_exchange_dbase)
