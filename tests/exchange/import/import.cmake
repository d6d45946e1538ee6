# The imports from real files of other programs, the field lists and the
# link-list files.
kx_test(test_exchange_import SOURCES ${CMAKE_CURRENT_LIST_DIR}/ImportTest.cpp
  LIBS kx_exchange_import kx_exchange_export kx_exchange_dbase kx_storage_documents kx_storage_utils kx_support)
