# Loading and saving a long RTF document in the word-processor control under
# Wine, beside LibreOffice's headless conversion of the same file.
if(WIN32)
  add_executable(bench_highedit_document EXCLUDE_FROM_ALL win32/DocumentBench.cpp)
  target_include_directories(bench_highedit_document PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_compile_options(bench_highedit_document PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${KX_WARNINGS}>)
  target_link_libraries(bench_highedit_document PRIVATE kx_highedit_control kx_test_common)
  add_dependencies(bench_win32 bench_highedit_document)
endif()
