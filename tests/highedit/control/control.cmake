# The .HED header and the print-out pages natively; the control itself in real windows under Wine.
kx_test(test_highedit_hed SOURCES ${CMAKE_CURRENT_LIST_DIR}/hed_test.cpp ${CMAKE_CURRENT_LIST_DIR}/layout_test.cpp
        ${CMAKE_CURRENT_LIST_DIR}/rtfrows_test.cpp
        LIBS kx_highedit_control)
if(WIN32)
  kx_test(test_highedit_control SOURCES ${CMAKE_CURRENT_LIST_DIR}/control_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/messages_test.cpp ${CMAKE_CURRENT_LIST_DIR}/view_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/picture_test.cpp
          LIBS kx_highedit_control kx_test_common GUI)
endif()
