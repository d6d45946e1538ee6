# The search: its query, run and walks over the marks natively on a real
# document; the dialog under Wine in the running program.
set(_kx_txs ${CMAKE_CURRENT_LIST_DIR})
kx_test(test_exchange_search SOURCES ${_kx_txs}/QueryBuilderTest.cpp ${_kx_txs}/SearchRunTest.cpp
  LIBS kx_exchange_search kx_calc_document kx_calc_engine kx_calc_base kx_storage_documents kx_storage_datafile
    kx_storage_index kx_storage_lists kx_storage_text kx_storage_utils kx_image_base kx_image kx_support)
if(WIN32)
  kx_program_resources(kx_program_rc)
  kx_test(test_exchange_search_dialog SOURCES ${_kx_txs}/SearchDialogTest.cpp ${kx_program_rc}
    LIBS kx_app kx_exchange_search kx_test_common GUI)
  target_include_directories(test_exchange_search_dialog PRIVATE ${CMAKE_SOURCE_DIR}/resources)
endif()
