# The dialogs' lengths natively; the dialogs themselves answered through
# their controls under Wine, their templates carried as a program carries them.
kx_test(test_highedit_measures SOURCES ${CMAKE_CURRENT_LIST_DIR}/measures_test.cpp LIBS kx_highedit_dialogs)
if(WIN32)
  kx_test(test_highedit_dialogs SOURCES ${CMAKE_CURRENT_LIST_DIR}/dialogs_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/dialogs_test.rc
          LIBS kx_highedit_dialogs kx_highedit_control kx_test_common GUI)
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/dialogs_test.rc PROPERTIES
    OBJECT_DEPENDS ${CMAKE_SOURCE_DIR}/highedit/dialogs/HEDialogs.rc)
endif()
