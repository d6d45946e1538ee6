kx_library(kx_calc_testhost
  SOURCES CalcTestHost.cpp
  LIBS kx_calc_base)
target_include_directories(kx_calc_testhost PUBLIC ${CMAKE_SOURCE_DIR}/tests)

kx_test(test_calc_base
  SOURCES
    ErrDefsTest.cpp
    MemPoolTest.cpp
    ValuesTest.cpp
    SymbolTableTest.cpp
    ScannerTest.cpp
    CalcTestHostTest.cpp
  LIBS kx_calc_testhost kx_calc_base kx_support kx_storage_utils)
