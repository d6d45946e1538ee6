# The definition dialogs of calculations, queries and layouts, driven
# through their real controls on a real document.
if(WIN32)
  kx_program_resources(kx_program_rc)
  kx_test(test_calc_dialogs
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/dialogs/CalcMapDialogTest.cpp
            ${CMAKE_CURRENT_LIST_DIR}/dialogs/PrintMapDialogTest.cpp
            ${kx_program_rc}
    LIBS kx_calc_dialogs kx_test_common GUI)
  target_include_directories(test_calc_dialogs PRIVATE ${CMAKE_SOURCE_DIR}/resources)
endif()
