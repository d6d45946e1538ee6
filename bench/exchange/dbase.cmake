# dBase export and import of 100,000 records, beside dbfread reading the
# same table.
kx_bench(bench_exchange_dbase SOURCES ${CMAKE_CURRENT_LIST_DIR}/DbaseBench.cpp
  ${CMAKE_SOURCE_DIR}/bench/app/MovesDocument.cpp
  LIBS kx_exchange_import kx_exchange_export kx_exchange_dbase kx_storage_documents kx_storage_utils kx_support)
