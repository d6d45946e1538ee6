kx_test(test_storage_datafile_format SOURCES ${CMAKE_CURRENT_LIST_DIR}/format_test.cpp
  LIBS kx_storage_datafile kx_storage_utils)
kx_test(test_storage_datafile_cache SOURCES ${CMAKE_CURRENT_LIST_DIR}/cache_test.cpp LIBS kx_storage_datafile)
kx_test(test_storage_datafile_values SOURCES ${CMAKE_CURRENT_LIST_DIR}/values_test.cpp
  LIBS kx_storage_datafile kx_image_base)
