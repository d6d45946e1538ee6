# Tests of the program shell: its texts and rules and the record view's
# work on the records everywhere; the running
# frame, its documents and the prompts under Wine, with the program's own
# resources.
kx_test(test_app_text SOURCES ShellTextTest.cpp LIBS kx_app kx_storage_utils)
kx_test(test_app_record_core SOURCES RecordViewCoreTest.cpp LIBS kx_app kx_calc_document kx_storage_documents)
kx_test(test_app_settings_rules SOURCES SettingsRulesTest.cpp BackupRulesTest.cpp LIBS kx_app)

if(WIN32)
  kx_program_resources(kx_program_rc)
  kx_test(test_app_shell SOURCES ShellTest.cpp menu_test.rc ${kx_program_rc}
          LIBS kx_app kx_test_common GUI)
  kx_test(test_app_dialogs SOURCES DialogsTest.cpp ${kx_program_rc}
          LIBS kx_app kx_test_common GUI)
  kx_test(test_app_record_view SOURCES RecordViewTest.cpp ${kx_program_rc}
          LIBS kx_app kx_test_common GUI)
  kx_test(test_app_settings SOURCES SettingsDialogsTest.cpp BackupTest.cpp ${kx_program_rc}
          LIBS kx_app kx_test_common GUI)
  kx_test(test_app_print SOURCES PrintPictureTest.cpp ${kx_program_rc}
          LIBS kx_app kx_test_common GUI)
  foreach(test test_app_shell test_app_dialogs test_app_record_view test_app_settings test_app_print)
    target_include_directories(${test} PRIVATE ${CMAKE_SOURCE_DIR}/resources)
  endforeach()
endif()
