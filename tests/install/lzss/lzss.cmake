# The coder against its vectors, round trips and the file routines.
kx_test(test_install_lzss SOURCES ${CMAKE_CURRENT_LIST_DIR}/lzss_test.cpp ${CMAKE_CURRENT_LIST_DIR}/lzss_files_test.cpp
  LIBS kx_install_lzss kx_install_utils kx_storage_utils)
