kx_fuzzer(fuzz_exchange_text_import SOURCE ${CMAKE_CURRENT_LIST_DIR}/TextImportFuzz.cpp
  LIBS kx_exchange_import kx_exchange_export kx_exchange_dbase kx_storage_documents kx_storage_utils kx_support
  CORPUS ${CMAKE_SOURCE_DIR}/fuzz/corpus/fuzz_exchange_text_import)
