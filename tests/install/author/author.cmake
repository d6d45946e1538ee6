# The disk plan against its cases, and disk sets made into directories and
# read back, with the faults that must leave no disk claiming a file.
kx_test(test_install_disks SOURCES ${CMAKE_CURRENT_LIST_DIR}/disk_plan_test.cpp ${CMAKE_CURRENT_LIST_DIR}/disk_set_test.cpp
  LIBS kx_install_author kx_install_store kx_install_lzss kx_install_utils kx_storage_utils)
