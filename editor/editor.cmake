# The editor's own string table (ids below 100, apart from the database
# program's, which it carries too through the kit's utilities).
kx_string_table(kx_editor_strings DEF_DIR ${CMAKE_SOURCE_DIR}/resources/editor/strings)

set(_kx_editor ${CMAKE_CURRENT_LIST_DIR})
kx_library(kx_editor
  SOURCES ${_kx_editor}/CommandLine.cpp ${_kx_editor}/FieldList.cpp ${_kx_editor}/LetterRange.cpp
  WIN32_SOURCES ${_kx_editor}/FieldFlags.cpp ${_kx_editor}/win32/Frame.cpp ${_kx_editor}/win32/DocumentWindow.cpp
                ${_kx_editor}/win32/Commands.cpp ${_kx_editor}/win32/Search.cpp ${_kx_editor}/win32/Printing.cpp
                ${_kx_editor}/win32/EditorDialogs.cpp ${_kx_editor}/win32/MergeRun.cpp
  LIBS kx_exchange_mergefile kx_highedit_control kx_highedit_dialogs kx_highedit_tools kx_support ${KX_WIN32_LIBS})

if(WIN32)
  # The editor's resource script includes the kit's dialogs and the icons.
  set(KX_EDITOR_RC ${CMAKE_SOURCE_DIR}/resources/editor/editor.rc)
  set_source_files_properties(${KX_EDITOR_RC} PROPERTIES OBJECT_DEPENDS
    "${CMAKE_SOURCE_DIR}/highedit/dialogs/HEDialogs.rc;${_kx_editor}/EditorIds.h")
  add_executable(kx_editor_exe WIN32 ${_kx_editor}/win32/EditorMain.cpp ${KX_EDITOR_RC})
  target_include_directories(kx_editor_exe PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(kx_editor_exe PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${KX_WARNINGS}>)
  target_link_libraries(kx_editor_exe PRIVATE kx_editor kx_editor_strings_rc)
  set_target_properties(kx_editor_exe PROPERTIES OUTPUT_NAME KLXEDIT SUFFIX .EXE
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endif()
