kx_fuzzer(fuzz_install_store SOURCE ${CMAKE_CURRENT_LIST_DIR}/store_fuzz.cpp
  LIBS kx_install_store kx_install_utils kx_storage_utils CORPUS ${CMAKE_SOURCE_DIR}/fuzz/corpus/fuzz_install_store)
