# The string table: the German texts by id, one .def file per owner in
# resources/strings/. From them come the C++ table (kx_strings.inc, lines
# KX_STRING(id, "text"), for the portable LoadResString) and the resource
# script kx_strings.rc (a STRINGTABLE under code page 1252), so no text is
# typed twice. Every Win32 executable that links kx_storage_utils carries
# that STRINGTABLE through kx_strings_rc; a program's own resource script
# must therefore not include it again.

# kx_string_table(name DEF_DIR dir): the table of the .def files in dir, as
# name.inc and name.rc. `name` is an interface library giving the include
# path of name.inc; on Win32 the executables linking `name`_rc carry name.rc.
function(kx_string_table name)
  cmake_parse_arguments(A "" "DEF_DIR" "" ${ARGN})
  file(GLOB defs CONFIGURE_DEPENDS ${A_DEF_DIR}/*.def)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name})
  set(generator ${CMAKE_SOURCE_DIR}/resources/gen/strings.cmake)
  add_custom_command(
    OUTPUT ${out}/${name}.inc ${out}/${name}.rc
    COMMAND ${CMAKE_COMMAND} -DDEF_DIR=${A_DEF_DIR}
            -DOUT_INC=${out}/${name}.inc -DOUT_RC=${out}/${name}.rc
            -P ${generator}
    DEPENDS ${defs} ${generator}
    COMMENT "String table ${name}")
  add_custom_target(${name}_files DEPENDS ${out}/${name}.inc ${out}/${name}.rc)
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${out})
  add_dependencies(${name} ${name}_files)
  if(WIN32)
    add_library(${name}_rc INTERFACE)
    target_sources(${name}_rc INTERFACE ${out}/${name}.rc)
    target_link_libraries(${name}_rc INTERFACE ${name})
  endif()
endfunction()

kx_string_table(kx_strings DEF_DIR ${CMAKE_CURRENT_LIST_DIR}/strings)
