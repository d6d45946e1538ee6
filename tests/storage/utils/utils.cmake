# Tests of the storage utilities. The string-table test builds a table of
# its own from tests/fixtures/storage/strings (ids 65000 and up) beside the
# program's, and under Wine loads both from the executable's resources.
kx_string_table(kx_test_strings DEF_DIR ${CMAKE_SOURCE_DIR}/tests/fixtures/storage/strings)

set(_kx_utils_tests
  ${CMAKE_CURRENT_LIST_DIR}/dates_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/host_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lookup_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/recent_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/strings_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/view_test.cpp)
if(WIN32)
  list(APPEND _kx_utils_tests ${CMAKE_CURRENT_LIST_DIR}/strings_win32_test.cpp)
endif()
kx_test(test_storage_utils SOURCES ${_kx_utils_tests}
  LIBS kx_storage_utils kx_test_strings kx_test_strings_rc)

if(WIN32)
  kx_test(test_storage_utils_win32 GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/win32_test.cpp
    LIBS kx_storage_utils)
endif()
