kx_fuzzer(fuzz_calc_document SOURCE DocumentFuzz.cpp
  LIBS kx_calc_document kx_calc_engine kx_calc_base kx_storage_documents kx_storage_datafile
    kx_storage_index kx_storage_lists kx_storage_text kx_storage_utils kx_image_base kx_image kx_support
  CORPUS ${CMAKE_SOURCE_DIR}/fuzz/corpus/fuzz_calc_document)
