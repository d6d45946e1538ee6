kx_fuzzer(fuzz_storage_read_text_file SOURCE ${CMAKE_CURRENT_LIST_DIR}/read_text_file_fuzz.cpp
  LIBS kx_storage_utils CORPUS ${CMAKE_SOURCE_DIR}/fuzz/corpus/fuzz_storage_read_text_file)
