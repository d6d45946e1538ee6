# The tool windows beside a real control under Wine, driven with the mouse.
if(WIN32)
  kx_test(test_highedit_tools SOURCES ${CMAKE_CURRENT_LIST_DIR}/tools_test.cpp ${CMAKE_CURRENT_LIST_DIR}/tools_test.rc
          LIBS kx_highedit_tools kx_highedit_dialogs kx_highedit_control kx_test_common GUI)
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/tools_test.rc PROPERTIES
    OBJECT_DEPENDS ${CMAKE_SOURCE_DIR}/highedit/dialogs/HEDialogs.rc)
endif()
