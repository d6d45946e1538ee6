# The imports from real files of other programs, the field lists and the
# link-list files (natively, where those programs run); the commands and
# the link dialog under Wine.
if(NOT WIN32)
  kx_test(test_exchange_import SOURCES ${CMAKE_CURRENT_LIST_DIR}/ImportTest.cpp
    LIBS kx_exchange_import kx_exchange_export kx_exchange_dbase kx_storage_documents kx_storage_utils kx_support)
endif()
if(WIN32)
  kx_program_resources(kx_program_rc)
  kx_test(test_exchange_import_commands SOURCES ${CMAKE_CURRENT_LIST_DIR}/ImportCommandsTest.cpp ${kx_program_rc}
    LIBS kx_app kx_exchange_import kx_exchange_export kx_test_common GUI)
  target_include_directories(test_exchange_import_commands PRIVATE ${CMAKE_SOURCE_DIR}/resources)
endif()
