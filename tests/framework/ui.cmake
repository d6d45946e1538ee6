if(WIN32)
  kx_test(test_framework_gadgets SOURCES gadgets_test.cpp gadgets_test.rc
          LIBS kx_framework_ui kx_framework kx_test_common GUI)
endif()
if(WIN32)
  kx_test(test_framework_printing SOURCES printing_test.cpp LIBS kx_framework_ui kx_framework kx_test_common GUI)
endif()
