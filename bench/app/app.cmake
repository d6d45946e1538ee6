# The record view's moves: natively on the view's work on the records, and
# under Wine in the running program's windows, without and with redisplay.
if(WIN32)
  kx_program_resources(kx_program_rc)
  add_executable(bench_app_record_moves_screen EXCLUDE_FROM_ALL
    win32/RecordMovesScreenBench.cpp MovesDocument.cpp ${kx_program_rc})
  target_include_directories(bench_app_record_moves_screen PRIVATE
    ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/resources)
  target_compile_options(bench_app_record_moves_screen PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${KX_WARNINGS}>)
  target_link_libraries(bench_app_record_moves_screen PRIVATE kx_app kx_test_common GTest::gtest)
  add_dependencies(bench_win32 bench_app_record_moves_screen)
else()
  kx_bench(bench_app_record_moves SOURCES RecordMovesBench.cpp MovesDocument.cpp
    LIBS kx_app kx_calc_document kx_storage_documents kx_storage_utils kx_support)
endif()
