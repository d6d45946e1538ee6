# Build helpers shared by every folder.

set(KX_WARNINGS -Wall -Wextra -Wno-unused-parameter)

if(KX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(WIN32)
  # No MinGW runtime DLLs next to the programs: Wine would look for them.
  add_link_options(-static)
  set(KX_WIN32_LIBS gdi32 comdlg32 comctl32 winspool msvfw32 version shell32 ole32 uuid)
endif()

# kx_library(name SOURCES ... [WIN32_SOURCES ...] [LIBS ...]): a library of
# one group of files; WIN32_SOURCES are the thin Win32-only files.
function(kx_library name)
  cmake_parse_arguments(A "" "" "SOURCES;WIN32_SOURCES;LIBS" ${ARGN})
  if(WIN32)
    list(APPEND A_SOURCES ${A_WIN32_SOURCES})
  endif()
  add_library(${name} STATIC ${A_SOURCES})
  if(KX_FUZZ)
    # The fuzzers are guided by the libraries' code paths too.
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${KX_WARNINGS})
  kx_existing_libs(libs ${A_LIBS})
  target_link_libraries(${name} PUBLIC ${libs})
endfunction()

# Our own libraries come into being once their files are written: link only
# those that exist (decided when the build is generated), so work under way
# in one group never breaks the others.
function(kx_existing_libs out)
  set(result)
  foreach(lib ${ARGN})
    if(lib MATCHES "^kx_")
      list(APPEND result "$<TARGET_NAME_IF_EXISTS:${lib}>")
    else()
      list(APPEND result ${lib})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# kx_test(name SOURCES ... [LIBS ...] [GUI]): a GoogleTest program, one CTest.
# GUI tests share the display, the Wine server and the printer: one at a time.
function(kx_test name)
  cmake_parse_arguments(A "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_compile_options(${name} PRIVATE ${KX_WARNINGS})
  kx_existing_libs(libs ${A_LIBS})
  target_link_libraries(${name} PRIVATE ${libs} GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    KX_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
    KX_TESTDATA="${CMAKE_SOURCE_DIR}/tests/fixtures/testdata")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  if(A_GUI)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK display)
  endif()
endfunction()

# kx_fuzzer(name SOURCE file [LIBS ...] [CORPUS dir]): a libFuzzer target.
# Outside the fuzz tree it links a replay driver and runs over its corpus as a
# test, so every target keeps compiling and its seeds keep passing.
function(kx_fuzzer name)
  cmake_parse_arguments(A "" "SOURCE;CORPUS" "LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCE})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  kx_existing_libs(libs ${A_LIBS})
  target_link_libraries(${name} PRIVATE ${libs})
  if(KX_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
    if(A_CORPUS)
      # Named from the source tree, as make fuzz names it.
      file(RELATIVE_PATH corpus ${CMAKE_SOURCE_DIR} ${A_CORPUS})
      add_test(NAME ${name} COMMAND ${name} ${corpus} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
    endif()
  endif()
endfunction()

# kx_bench(name SOURCES ... [LIBS ...]): a Google Benchmark program.
# Google Benchmark is built only natively: in the Win32 tree it names nothing.
function(kx_bench name)
  if(WIN32)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  kx_existing_libs(libs ${A_LIBS})
  target_link_libraries(${name} PRIVATE ${libs} benchmark::benchmark_main)
endfunction()

# kx_program_resources(var): the database program's resource script, in var.
# It includes the other scripts, bitmaps and icons, whose changes windres
# does not report: its object depends on all of them.
function(kx_program_resources var)
  set(script ${CMAKE_SOURCE_DIR}/resources/kartolix.rc)
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*.rc
    ${CMAKE_SOURCE_DIR}/resources/*.bmp ${CMAKE_SOURCE_DIR}/resources/*.ico)
  list(REMOVE_ITEM inputs ${script})
  set_source_files_properties(${script} PROPERTIES OBJECT_DEPENDS "${inputs}")
  set(${var} ${script} PARENT_SCOPE)
endfunction()
