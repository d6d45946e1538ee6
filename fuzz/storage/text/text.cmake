kx_fuzzer(fuzz_storage_stored_forms SOURCE ${CMAKE_CURRENT_LIST_DIR}/stored_forms_fuzz.cpp
  LIBS kx_storage_text kx_support
  CORPUS ${CMAKE_SOURCE_DIR}/fuzz/corpus/fuzz_storage_stored_forms)
kx_fuzzer(fuzz_storage_cstring SOURCE ${CMAKE_CURRENT_LIST_DIR}/cstring_fuzz.cpp
  LIBS kx_storage_text kx_support
  CORPUS ${CMAKE_SOURCE_DIR}/fuzz/corpus/fuzz_storage_cstring)
