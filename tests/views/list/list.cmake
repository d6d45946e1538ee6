# Tests of the record list: its data source on a real document everywhere;
# the list window, its painting, input and settings dialog as real windows
# under Wine.
set(_kx_list_dir ${CMAKE_CURRENT_LIST_DIR})
kx_test(test_views_list_data SOURCES ${_kx_list_dir}/data_test.cpp
        LIBS kx_views_list kx_app kx_calc_document kx_storage_documents kx_storage_utils)
if(WIN32)
  kx_test(test_views_list_gui
    SOURCES ${_kx_list_dir}/ListFixture.cpp ${_kx_list_dir}/window_test.cpp ${CMAKE_SOURCE_DIR}/resources/kartolix.rc
    LIBS kx_views_list kx_app kx_test_common GUI)
  target_include_directories(test_views_list_gui PRIVATE ${CMAKE_SOURCE_DIR}/resources)
endif()
if(WIN32)
  kx_test(test_views_list_record_view
    SOURCES ${_kx_list_dir}/record_view_test.cpp ${CMAKE_SOURCE_DIR}/resources/kartolix.rc
    LIBS kx_app kx_views_list kx_test_common GUI)
  target_include_directories(test_views_list_record_view PRIVATE ${CMAKE_SOURCE_DIR}/resources)
endif()
