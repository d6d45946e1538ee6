# The definition dialogs of calculations, queries and layouts, driven
# through their real controls on a real document.
if(WIN32)
  kx_test(test_calc_dialogs
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/dialogs/CalcMapDialogTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/dialogs/PrintMapDialogTest.cpp
            ${CMAKE_SOURCE_DIR}/resources/kartolix.rc
    LIBS kx_calc_dialogs kx_test_common GUI)
  target_include_directories(test_calc_dialogs PRIVATE ${CMAKE_SOURCE_DIR}/resources)
  # The resource compiler's includes are not scanned: the dialogs' script is named.
  set_source_files_properties(${CMAKE_SOURCE_DIR}/resources/kartolix.rc PROPERTIES
    OBJECT_DEPENDS ${CMAKE_SOURCE_DIR}/resources/dialogs.rc)
endif()
