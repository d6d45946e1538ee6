# dBase tables, checked byte by byte and against dbfread (natively, where
# the Python readers run).
if(NOT WIN32)
  kx_test(test_exchange_dbase SOURCES ${CMAKE_CURRENT_LIST_DIR}/DBaseTest.cpp LIBS kx_exchange_dbase kx_storage_utils kx_support)
endif()
