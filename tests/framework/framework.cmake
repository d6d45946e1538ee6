if(WIN32)
  kx_test(test_framework_routing SOURCES routing_test.cpp LIBS kx_framework kx_test_common GUI)
  kx_test(test_framework_dialogs SOURCES dialog_test.cpp dialog_test.rc LIBS kx_framework kx_test_common GUI)
endif()
