# The database program's shell: application, frame, document windows, the
# record view and its commands, common dialogs, About box, system
# information and the program's host; the portable texts and rules and the
# record view's work on the records build natively too. KARTOLIX.EXE is the
# entry over it.
kx_library(kx_app
  SOURCES ShellText.cpp RecordViewCore.cpp SettingsRules.cpp BackupRules.cpp
  WIN32_SOURCES App.cpp Frame.cpp ProgramObjects.cpp UserAbort.cpp Win32Host.cpp CommonDialogs.cpp AboutDlg.cpp
                RecordView.cpp SearchValues.cpp SystemInfo.cpp Main.cpp
                GeneralOptionsDialog.cpp MemoryOptionsDialog.cpp Slider.cpp RecordSortDialog.cpp TabsDialog.cpp
                BackupOptions.cpp BackupDialog.cpp BmpPrintOut.cpp EditorLink.cpp
  LIBS kx_exchange_search kx_exchange_print kx_exchange_recordprint kx_exchange_dialogs kx_exchange_replace kx_exchange_editorlink kx_calc_dialogs kx_framework_ui kx_framework kx_storage_docview
    kx_views_fields kx_views_list kx_views_props kx_views_mask kx_calc_document kx_calc_engine kx_calc_base
    kx_storage_documents kx_storage_utils kx_image kx_image_base kx_highedit_control kx_support ${KX_WIN32_LIBS})

if(WIN32)
  kx_program_resources(kx_program_rc)
  add_executable(KARTOLIX WIN32 WinMain.cpp ${kx_program_rc})
  target_include_directories(KARTOLIX PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/resources)
  target_compile_options(KARTOLIX PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${KX_WARNINGS}>)
  target_link_libraries(KARTOLIX PRIVATE kx_app)
  # GETHANDLEFROMFILE is exported by name, its entry pulled from the image library.
  target_link_options(KARTOLIX PRIVATE
    -Wl,--undefined=GetHandleFromFileExport ${CMAKE_SOURCE_DIR}/image/win32/KartolixExports.def)
  set_target_properties(KARTOLIX PROPERTIES OUTPUT_NAME KARTOLIX SUFFIX .EXE
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endif()
