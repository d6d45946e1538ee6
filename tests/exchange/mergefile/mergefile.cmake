# The hand-over file and the editor's command line.
kx_test(test_exchange_mergefile SOURCES ${CMAKE_CURRENT_LIST_DIR}/MergeFileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorCommandTest.cpp LIBS kx_exchange_mergefile)
