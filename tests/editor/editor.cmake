# The command line, the field list and the letter range everywhere; under
# Wine the editor's windows driven as a user drives them, in the test's own
# process with the editor's resources, and KLXEDIT.EXE started as the
# database program starts it.
kx_test(test_editor_core SOURCES ${CMAKE_CURRENT_LIST_DIR}/editor_core_test.cpp LIBS kx_editor)

if(WIN32)
  set(_kx_editor_rc ${CMAKE_SOURCE_DIR}/resources/editor/editor.rc)
  kx_test(test_editor_gui GUI
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/EditorFixture.cpp ${CMAKE_CURRENT_LIST_DIR}/frame_gui_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/commands_gui_test.cpp ${_kx_editor_rc}
    LIBS kx_editor kx_test_common kx_editor_strings_rc)
  kx_test(test_editor_letters GUI
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/EditorFixture.cpp ${CMAKE_CURRENT_LIST_DIR}/letters_gui_test.cpp ${_kx_editor_rc}
    LIBS kx_editor kx_test_common kx_editor_strings_rc)
  target_compile_definitions(test_editor_letters PRIVATE KX_EDITOR_EXE="$<TARGET_FILE:kx_editor_exe>")
  add_dependencies(test_editor_letters kx_editor_exe)
endif()
