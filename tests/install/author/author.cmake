# The disk plan against its cases, and disk sets made into directories and
# read back, with the faults that must leave no disk claiming a file.
kx_test(test_install_disks SOURCES ${CMAKE_CURRENT_LIST_DIR}/disk_plan_test.cpp ${CMAKE_CURRENT_LIST_DIR}/disk_set_test.cpp
  LIBS kx_install_author kx_install_store kx_install_lzss kx_install_utils kx_storage_utils)

# Under Wine: a product authored through the dialog, its disk set written
# onto a drive of its own and installed again.
if(WIN32)
  kx_test(test_install_author GUI
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/author_gui_test.cpp ${CMAKE_SOURCE_DIR}/resources/install/install.rc
    LIBS kx_install_author kx_install_ui kx_test_common kx_install_strings_rc)
  target_include_directories(test_install_author PRIVATE ${CMAKE_SOURCE_DIR}/resources)
  target_compile_definitions(test_install_author PRIVATE KX_INSTALL_EXE="$<TARGET_FILE:kx_install_exe>")
  add_dependencies(test_install_author kx_install_exe)
  # The disk set needs its drive K:, made for it here (the plain run skips it).
  add_test(NAME test_install_author_drive
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/drive.sh ${CMAKE_SOURCE_DIR}/tools/wine-run.sh
            $<TARGET_FILE:test_install_author> --gtest_filter=Authoring.ADiskSet*)
  set_tests_properties(test_install_author_drive PROPERTIES RESOURCE_LOCK display TIMEOUT 600)
endif()
