# The option and field-selection dialogs, driven through their real
# controls; the numbers of their edits natively too.
set(_kx_txd ${CMAKE_CURRENT_LIST_DIR})
kx_test(test_exchange_option_numbers SOURCES ${_kx_txd}/OptionNumbersTest.cpp LIBS kx_exchange_dialogs kx_support)
if(WIN32)
  kx_test(test_exchange_dialogs
    SOURCES ${_kx_txd}/OptionDialogsTest.cpp ${_kx_txd}/SelectFieldDialogTest.cpp
            ${CMAKE_SOURCE_DIR}/resources/kartolix.rc
    LIBS kx_exchange_dialogs kx_test_common GUI)
  target_include_directories(test_exchange_dialogs PRIVATE ${CMAKE_SOURCE_DIR}/resources)
  # The resource compiler's includes are not scanned: the dialogs' script is named.
  set_source_files_properties(${CMAKE_SOURCE_DIR}/resources/kartolix.rc PROPERTIES
    OBJECT_DEPENDS ${CMAKE_SOURCE_DIR}/resources/dialogs.rc)
endif()
