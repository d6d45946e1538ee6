# The percent geometry and the Program Manager command everywhere; under
# Wine the percent controls, a whole installation from two disks, the
# program started as a user starts it, and (as root, on a small disk of
# its own) a target disk that fills up.
kx_test(test_install_ui_text SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui_text_test.cpp LIBS kx_install_ui)

if(WIN32)
  kx_test(test_install_gui GUI
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/percent_gui_test.cpp ${CMAKE_CURRENT_LIST_DIR}/install_gui_test.cpp
            ${CMAKE_SOURCE_DIR}/resources/install/install.rc
    LIBS kx_install_ui kx_test_common kx_install_strings_rc)
  kx_test(test_install_gui_overwrite GUI
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/overwrite_gui_test.cpp ${CMAKE_SOURCE_DIR}/resources/install/install.rc
    LIBS kx_install_ui kx_test_common kx_install_strings_rc)
  kx_test(test_install_program GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/program_gui_test.cpp)
  target_compile_definitions(test_install_program PRIVATE KX_INSTALL_EXE="$<TARGET_FILE:kx_install_exe>")
  add_dependencies(test_install_program kx_install_exe)
  foreach(test test_install_gui test_install_gui_overwrite)
    target_include_directories(${test} PRIVATE ${CMAKE_SOURCE_DIR}/resources)
  endforeach()
  add_test(NAME test_install_full_disk
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/small-disk.sh ${CMAKE_SOURCE_DIR}/tools/wine-run.sh
            $<TARGET_FILE:test_install_gui> --gtest_filter=InstallFullDisk.*)
  set_tests_properties(test_install_full_disk PROPERTIES RESOURCE_LOCK display SKIP_RETURN_CODE 77 TIMEOUT 600)
endif()
