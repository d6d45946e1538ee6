# Native only: Google Benchmark and SQLite are not built for MinGW here.
if(WIN32)
  return()
endif()
find_package(SQLite3 REQUIRED)
kx_bench(bench_exchange_search SOURCES SearchBench.cpp
  LIBS kx_exchange_search kx_calc_document kx_calc_engine kx_calc_base kx_storage_documents kx_storage_datafile
    kx_storage_index kx_storage_lists kx_storage_text kx_storage_utils kx_image_base kx_image kx_support
    SQLite::SQLite3)
