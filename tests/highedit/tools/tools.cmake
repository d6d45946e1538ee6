# The tool windows beside a real control under Wine, driven with the mouse.
if(WIN32)
  kx_test(test_highedit_tools SOURCES ${CMAKE_CURRENT_LIST_DIR}/tools_test.cpp
          LIBS kx_highedit_tools kx_highedit_control kx_test_common GUI)
endif()
