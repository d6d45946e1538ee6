# Makes the string table from the .def files of a folder (cmake -P).
#   -DDEF_DIR=folder of the .def files   -DOUT_INC=table for C++
#   -DOUT_RC=STRINGTABLE for resource scripts
#
# A .def file is Windows-1252 text of lines KX_STRING(id, "text") and of
# "//" comments. A text may use the escapes \n \t \\ \" and holds at most
# 255 characters; ids are 0 to 65535 and unique over all files.
#
# The C++ table keeps the bytes of the texts, writing those above 0x7F as
# octal escapes; the resource script keeps them as they are under code page
# 1252 and writes \" as "" (the resource compiler's own quote).

cmake_minimum_required(VERSION 3.25)

# Characters that CMake's lists would take apart; put back on output.
string(ASCII 1 semicolon)
string(ASCII 2 open_bracket)
string(ASCII 3 close_bracket)

function(restore_list_characters var)
  set(t "${${var}}")
  string(REPLACE "${semicolon}" ";" t "${t}")
  string(REPLACE "${open_bracket}" "[" t "${t}")
  string(REPLACE "${close_bracket}" "]" t "${t}")
  set(${var} "${t}" PARENT_SCOPE)
endfunction()

function(octal_escapes var)
  set(t "${${var}}")
  foreach(code RANGE 128 255)
    string(ASCII ${code} c)
    string(FIND "${t}" "${c}" at)
    if(at GREATER_EQUAL 0)
      math(EXPR d1 "${code} / 64")
      math(EXPR d2 "${code} / 8 % 8")
      math(EXPR d3 "${code} % 8")
      string(REPLACE "${c}" "\\${d1}${d2}${d3}" t "${t}")
    endif()
  endforeach()
  set(${var} "${t}" PARENT_SCOPE)
endfunction()

file(GLOB defs "${DEF_DIR}/*.def")
list(SORT defs)
set(ids)
foreach(def ${defs})
  get_filename_component(def_name "${def}" NAME)
  file(READ "${def}" content)
  string(REPLACE ";" "${semicolon}" content "${content}")
  string(REPLACE "[" "${open_bracket}" content "${content}")
  string(REPLACE "]" "${close_bracket}" content "${content}")
  string(REPLACE "\r" "" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(line_no 0)
  foreach(line IN LISTS lines)
    math(EXPR line_no "${line_no} + 1")
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^//")
      continue()
    endif()
    set(where "${def_name}:${line_no}")
    if(NOT line MATCHES "^KX_STRING\\(([0-9]+), *\"(.*)\"\\)$")
      message(FATAL_ERROR "${where}: not a line KX_STRING(id, \"text\")")
    endif()
    set(id "${CMAKE_MATCH_1}")
    set(text "${CMAKE_MATCH_2}")
    math(EXPR id "${id}")  # drops leading zeros
    if(id GREATER 65535)
      message(FATAL_ERROR "${where}: id ${id} above 65535")
    endif()
    if(DEFINED where_${id})
      message(FATAL_ERROR "${where}: id ${id} already given in ${where_${id}}")
    endif()
    if(NOT text MATCHES "^([^\"\\\\]|\\\\[nt\"\\\\])*$")
      message(FATAL_ERROR "${where}: a bare \" or an escape other than \\n \\t \\\\ \\\" in the text")
    endif()
    string(REGEX REPLACE "\\\\." "e" plain "${text}")
    string(LENGTH "${plain}" length)
    if(length GREATER 255)
      message(FATAL_ERROR "${where}: text of ${length} characters, at most 255")
    endif()
    set(where_${id} "${where}")
    set(text_${id} "${text}")
    list(APPEND ids ${id})
  endforeach()
endforeach()
list(SORT ids COMPARE NATURAL)

set(inc "// Made from the .def files of the string table: do not edit.\n")
set(rc "// Made from the .def files of the string table: do not edit.\n#pragma code_page(1252)\n\nSTRINGTABLE\nBEGIN\n")
foreach(id ${ids})
  set(text "${text_${id}}")
  restore_list_characters(text)
  set(cpp "${text}")
  octal_escapes(cpp)
  string(APPEND inc "KX_STRING(${id}, \"${cpp}\")\n")
  string(REPLACE "\\\"" "\"\"" text "${text}")
  string(APPEND rc "  ${id}, \"${text}\"\n")
endforeach()
string(APPEND rc "END\n")

# Written only when changed, so that an unchanged table rebuilds nothing.
foreach(pair "OUT_INC;inc" "OUT_RC;rc")
  list(GET pair 0 out_var)
  list(GET pair 1 text_var)
  file(WRITE "${${out_var}}.new" "${${text_var}}")
  file(COPY_FILE "${${out_var}}.new" "${${out_var}}" ONLY_IF_DIFFERENT)
  file(REMOVE "${${out_var}}.new")
endforeach()
