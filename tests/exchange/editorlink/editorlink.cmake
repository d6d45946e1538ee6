# The hand-over file made from a real document.
kx_test(test_exchange_editorlink SOURCES ${CMAKE_CURRENT_LIST_DIR}/HandOverTest.cpp
  LIBS kx_exchange_editorlink kx_storage_documents)
