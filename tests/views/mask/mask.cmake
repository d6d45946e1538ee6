# Tests of backgrounds and mask templates: the painting arithmetic and the
# mask file everywhere; painting, the background dialog and the mask
# template dialog as real windows under Wine.
set(_kx_mask_dir ${CMAKE_CURRENT_LIST_DIR})
kx_test(test_views_mask_geometry SOURCES ${_kx_mask_dir}/geometry_test.cpp LIBS kx_views_mask)
kx_test(test_views_mask_file SOURCES ${_kx_mask_dir}/maskfile_test.cpp LIBS kx_views_mask kx_storage_documents kx_storage_utils)
if(WIN32)
  kx_program_resources(kx_program_rc)
  kx_test(test_views_mask_gui
    SOURCES ${CMAKE_SOURCE_DIR}/tests/views/fields/MaskFixture.cpp ${_kx_mask_dir}/background_test.cpp
            ${_kx_mask_dir}/maskdialog_test.cpp ${kx_program_rc}
    LIBS kx_views_mask kx_views_props kx_views_fields kx_app kx_test_common GUI)
  target_include_directories(test_views_mask_gui PRIVATE ${CMAKE_SOURCE_DIR}/resources ${CMAKE_SOURCE_DIR}/tests
    ${CMAKE_SOURCE_DIR}/tests/views/fields)
endif()
if(WIN32)
  kx_test(test_views_mask_road SOURCES ${_kx_mask_dir}/road_test.cpp ${kx_program_rc}
    LIBS kx_app kx_views_mask kx_views_props kx_test_common GUI)
  target_include_directories(test_views_mask_road PRIVATE ${CMAKE_SOURCE_DIR}/resources ${CMAKE_SOURCE_DIR}/tests
    ${CMAKE_SOURCE_DIR}/tests/app)
endif()
