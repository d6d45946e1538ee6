# The record print-out under Wine: marked records printed as a table to the
# PDF queue (Win32 only).
if(WIN32)
  kx_program_resources(kx_program_rc)
  add_executable(bench_exchange_table_print EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/win32/TablePrintBench.cpp ${kx_program_rc})
  target_include_directories(bench_exchange_table_print PRIVATE
    ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/resources)
  target_compile_options(bench_exchange_table_print PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${KX_WARNINGS}>)
  target_link_libraries(bench_exchange_table_print PRIVATE kx_exchange_recordprint kx_app kx_test_common GTest::gtest)
  add_dependencies(bench_win32 bench_exchange_table_print)
endif()
