kx_test(test_platform SOURCES platform_test.cpp)
