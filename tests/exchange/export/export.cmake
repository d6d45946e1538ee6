# The exports, read back by dbfread, LibreOffice and unrtf (natively, where
# they run); the search dialog's actions under Wine.
if(NOT WIN32)
  kx_test(test_exchange_export SOURCES ${CMAKE_CURRENT_LIST_DIR}/ExportTest.cpp
    LIBS kx_exchange_export kx_exchange_dbase kx_storage_documents kx_storage_utils kx_support)
endif()
if(WIN32)
  kx_program_resources(kx_program_rc)
  kx_test(test_exchange_export_actions SOURCES ${CMAKE_CURRENT_LIST_DIR}/ExportActionsTest.cpp ${kx_program_rc}
    LIBS kx_app kx_exchange_search kx_exchange_export kx_test_common GUI)
  target_include_directories(test_exchange_export_actions PRIVATE ${CMAKE_SOURCE_DIR}/resources)
endif()
