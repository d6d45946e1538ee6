# Tests of the field properties dialog: its rules everywhere, the dialog
# itself on a mask under Wine.
set(_kx_props_dir ${CMAKE_CURRENT_LIST_DIR})
kx_test(test_views_props_rules SOURCES ${_kx_props_dir}/rules_test.cpp LIBS kx_views_props kx_storage_datafile)
if(WIN32)
  kx_program_resources(kx_program_rc)
  kx_test(test_views_props_gui
    SOURCES ${CMAKE_SOURCE_DIR}/tests/views/fields/MaskFixture.cpp ${_kx_props_dir}/dialog_test.cpp
            ${kx_program_rc}
    LIBS kx_views_props kx_views_mask kx_views_fields kx_app kx_test_common GUI)
  target_include_directories(test_views_props_gui PRIVATE ${CMAKE_SOURCE_DIR}/resources ${CMAKE_SOURCE_DIR}/tests
    ${CMAKE_SOURCE_DIR}/tests/views/fields)
endif()
