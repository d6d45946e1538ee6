# The search and selection of records: the query from the simple settings,
# the search run with its marks, the walks over the marked records (all
# portable), and the search dialog with its actions on the marked records.
set(_kx_xs ${CMAKE_CURRENT_LIST_DIR})
kx_library(kx_exchange_search
  SOURCES
    ${_kx_xs}/QueryBuilder.cpp
    ${_kx_xs}/SearchRun.cpp
    ${_kx_xs}/MarkedRecords.cpp
    ${_kx_xs}/DialogPlace.cpp
  WIN32_SOURCES
    ${_kx_xs}/win32/SearchActions.cpp
    ${_kx_xs}/win32/SearchDialog.cpp
    ${_kx_xs}/win32/SearchSeam.cpp
  LIBS kx_calc_document kx_calc_engine kx_calc_base kx_storage_documents kx_storage_datafile
    kx_storage_lists kx_storage_text kx_storage_utils kx_support)
if(WIN32)
  target_link_libraries(kx_exchange_search PUBLIC kx_app kx_exchange_recordprint kx_calc_dialogs kx_views_list kx_views_fields
    kx_framework_ui kx_framework ${KX_WIN32_LIBS})
endif()
