# Decorations, drawing, printing and the common dialogs under Wine.
if(WIN32)
  kx_test(test_framework_gadgets SOURCES gadgets_test.cpp gadgets_test.rc
          LIBS kx_framework_ui kx_framework kx_test_common GUI)
  kx_test(test_framework_printing SOURCES printing_test.cpp LIBS kx_framework_ui kx_framework kx_test_common GUI)
  kx_test(test_framework_commondlg SOURCES commondlg_test.cpp commondlg_test.rc
          LIBS kx_framework_ui kx_framework kx_test_common GUI)
  kx_test(test_framework_gdi SOURCES gdi_test.cpp gdi_test.rc LIBS kx_framework_ui kx_framework GUI)
endif()
