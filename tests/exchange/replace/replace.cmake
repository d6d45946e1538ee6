# The replace's rules for one value and its run over a real document.
kx_test(test_exchange_replace SOURCES ${CMAKE_CURRENT_LIST_DIR}/ReplaceRulesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReplaceRunTest.cpp LIBS kx_exchange_replace kx_storage_documents)
