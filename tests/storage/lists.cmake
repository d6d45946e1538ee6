kx_test(test_storage_lists
  SOURCES lists_layout_test.cpp lists_file_test.cpp lists_dialog_test.cpp
  LIBS kx_storage_lists kx_storage_utils)
