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

# The database program with the real editor beside the test.
if(WIN32)
  kx_program_resources(kx_program_rc)
  kx_test(test_editor_link GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/link_gui_test.cpp ${kx_program_rc}
    LIBS kx_app kx_test_common)
  target_include_directories(test_editor_link PRIVATE ${CMAKE_SOURCE_DIR}/resources ${CMAKE_SOURCE_DIR}/tests/app
    ${CMAKE_SOURCE_DIR}/tests/exchange/replace)
  add_custom_command(TARGET test_editor_link POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:kx_editor_exe> $<TARGET_FILE_DIR:test_editor_link>/KLXEDIT.EXE)
  add_dependencies(test_editor_link kx_editor_exe)
endif()
