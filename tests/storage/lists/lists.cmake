kx_test(test_storage_lists
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/layout_test.cpp ${CMAKE_CURRENT_LIST_DIR}/file_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialog_test.cpp
  LIBS kx_storage_lists kx_storage_utils)
