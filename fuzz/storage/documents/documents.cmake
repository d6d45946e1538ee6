kx_fuzzer(fuzz_storage_documents_open SOURCE ${CMAKE_CURRENT_LIST_DIR}/documents_open_fuzz.cpp
  LIBS kx_storage_documents
  CORPUS ${CMAKE_SOURCE_DIR}/fuzz/corpus/fuzz_storage_documents_open)
kx_fuzzer(fuzz_storage_documents_mask SOURCE ${CMAKE_CURRENT_LIST_DIR}/documents_mask_fuzz.cpp
  LIBS kx_storage_documents
  CORPUS ${CMAKE_SOURCE_DIR}/fuzz/corpus/fuzz_storage_documents_mask)
