# The installer's utilities: progress steps, paths, copies that keep their
# time and never leave half a file.
kx_test(test_install_utils SOURCES ${CMAKE_CURRENT_LIST_DIR}/utils_test.cpp LIBS kx_install_utils kx_storage_utils)
