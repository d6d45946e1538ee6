# Tests of the documents and their records. Fixtures of older data files
# are built in the tests from the format tables and the program's writers.
set(_kx_documents_libs kx_storage_documents kx_storage_datafile kx_storage_utils kx_storage_index
  kx_storage_lists kx_image_base kx_image kx_support)
kx_test(test_storage_documents_scenario SOURCES ${CMAKE_CURRENT_LIST_DIR}/scenario_test.cpp LIBS ${_kx_documents_libs})
kx_test(test_storage_documents_manager SOURCES ${CMAKE_CURRENT_LIST_DIR}/manager_test.cpp LIBS ${_kx_documents_libs})
kx_test(test_storage_documents_records SOURCES ${CMAKE_CURRENT_LIST_DIR}/records_test.cpp LIBS ${_kx_documents_libs})
kx_test(test_storage_documents_oldformats SOURCES ${CMAKE_CURRENT_LIST_DIR}/oldformats_test.cpp LIBS ${_kx_documents_libs})
kx_test(test_storage_documents_damage SOURCES ${CMAKE_CURRENT_LIST_DIR}/damage_test.cpp LIBS ${_kx_documents_libs})
kx_test(test_storage_documents_stored SOURCES ${CMAKE_CURRENT_LIST_DIR}/stored_test.cpp LIBS ${_kx_documents_libs})
# Fault injection through the file size limit, a mounted small file
# system and killed child processes: POSIX only.
if(NOT WIN32)
  kx_test(test_storage_documents_faults SOURCES ${CMAKE_CURRENT_LIST_DIR}/faults_test.cpp LIBS ${_kx_documents_libs})
  # Child processes killed in the middle of saves.
  kx_test(test_storage_documents_kill SOURCES ${CMAKE_CURRENT_LIST_DIR}/kill_test.cpp LIBS ${_kx_documents_libs})
endif()
if(WIN32)
  kx_test(test_storage_documents_docview SOURCES ${CMAKE_CURRENT_LIST_DIR}/docview_test.cpp
    LIBS kx_storage_docview ${_kx_documents_libs})
endif()
