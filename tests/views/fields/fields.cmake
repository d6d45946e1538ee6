# Tests of the field views: the mask's arithmetic, the list files and the
# bitmap writer everywhere; the views, their manager and the word-processor
# field as real windows under Wine.
set(_kx_fields_dir ${CMAKE_CURRENT_LIST_DIR})
kx_test(test_views_geometry SOURCES ${_kx_fields_dir}/geometry_test.cpp LIBS kx_views_fields kx_storage_datafile)
kx_test(test_views_listfile SOURCES ${_kx_fields_dir}/listfile_test.cpp LIBS kx_views_fields kx_storage_utils)
if(NOT WIN32)
  # ImageMagick reads the file back: a program of this machine.
  kx_test(test_views_bmpfile SOURCES ${_kx_fields_dir}/bmpfile_test.cpp LIBS kx_views_fields kx_image kx_image_base)
endif()
if(WIN32)
  kx_program_resources(kx_program_rc)
  kx_test(test_views_fields_gui
    SOURCES ${_kx_fields_dir}/MaskFixture.cpp ${_kx_fields_dir}/values_test.cpp ${_kx_fields_dir}/picture_test.cpp
            ${_kx_fields_dir}/editmode_test.cpp ${_kx_fields_dir}/document_test.cpp
            ${kx_program_rc}
    LIBS kx_views_fields kx_app kx_test_common GUI)
  target_include_directories(test_views_fields_gui PRIVATE ${CMAKE_SOURCE_DIR}/resources ${CMAKE_SOURCE_DIR}/tests)
endif()
