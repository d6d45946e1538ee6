# INSTALL.DAT and INSTALL.CFG byte for byte, damaged stores refused.
kx_test(test_install_store SOURCES ${CMAKE_CURRENT_LIST_DIR}/store_test.cpp ${CMAKE_CURRENT_LIST_DIR}/config_test.cpp
  LIBS kx_install_store kx_install_utils kx_storage_utils)
