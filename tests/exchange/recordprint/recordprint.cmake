# The record print-out's layout arithmetic, word wrap, records and print
# texts, natively.
set(_kx_txr ${CMAKE_CURRENT_LIST_DIR})
kx_test(test_exchange_recordprint_layout
  SOURCES ${_kx_txr}/LayoutArithmeticTest.cpp ${_kx_txr}/WordWrapTest.cpp ${_kx_txr}/PrintRecordsTest.cpp
  LIBS kx_exchange_recordprint kx_storage_documents kx_storage_datafile kx_storage_index kx_storage_lists
    kx_storage_utils kx_image_base kx_image kx_support)
if(WIN32)
  kx_program_resources(kx_program_rc)
  kx_test(test_exchange_recordprint SOURCES ${_kx_txr}/RecordPrintTest.cpp ${kx_program_rc}
          LIBS kx_exchange_recordprint kx_exchange_search kx_app kx_test_common GUI)
  target_include_directories(test_exchange_recordprint PRIVATE ${CMAKE_SOURCE_DIR}/resources)
endif()
