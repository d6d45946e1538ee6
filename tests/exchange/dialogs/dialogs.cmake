# The option and field-selection dialogs, driven through their real
# controls; the numbers of their edits natively too.
set(_kx_txd ${CMAKE_CURRENT_LIST_DIR})
kx_test(test_exchange_option_numbers SOURCES ${_kx_txd}/OptionNumbersTest.cpp LIBS kx_exchange_dialogs kx_support)
if(WIN32)
  kx_program_resources(kx_program_rc)
  kx_test(test_exchange_dialogs
    SOURCES ${_kx_txd}/OptionDialogsTest.cpp ${_kx_txd}/SelectFieldDialogTest.cpp
            ${kx_program_rc}
    LIBS kx_exchange_dialogs kx_test_common GUI)
  target_include_directories(test_exchange_dialogs PRIVATE ${CMAKE_SOURCE_DIR}/resources)
endif()
