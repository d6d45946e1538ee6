kx_fuzzer(fuzz_storage_stored_forms SOURCE stored_forms_fuzz.cpp
  LIBS kx_storage_text kx_support
  CORPUS ${CMAKE_SOURCE_DIR}/fuzz/corpus/fuzz_storage_stored_forms)
kx_fuzzer(fuzz_storage_cstring SOURCE cstring_fuzz.cpp
  LIBS kx_storage_text kx_support
  CORPUS ${CMAKE_SOURCE_DIR}/fuzz/corpus/fuzz_storage_cstring)
