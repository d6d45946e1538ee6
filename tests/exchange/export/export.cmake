# The exports, read back by dbfread, LibreOffice and unrtf.
kx_test(test_exchange_export SOURCES ${CMAKE_CURRENT_LIST_DIR}/ExportTest.cpp
  LIBS kx_exchange_export kx_exchange_dbase kx_storage_documents kx_storage_utils kx_support)
