# The .HED header and the print-out pages natively; the control itself in real windows under Wine.
kx_test(test_highedit_hed SOURCES hed_test.cpp layout_test.cpp LIBS kx_highedit)
if(WIN32)
  kx_test(test_highedit_control SOURCES control_test.cpp LIBS kx_highedit kx_test_common GUI)
endif()
