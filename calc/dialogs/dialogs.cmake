# The dialogs of named calculations, queries and layouts: Win32 only.
if(WIN32)
  set(_kx_cd ${CMAKE_CURRENT_LIST_DIR})
  kx_library(kx_calc_dialogs
    SOURCES
      ${_kx_cd}/MapDialog.cpp
      ${_kx_cd}/CalcMapDialog.cpp
      ${_kx_cd}/PrintMapDialog.cpp
    LIBS kx_exchange_dialogs kx_calc_document kx_calc_engine kx_calc_base kx_app kx_framework_ui kx_framework
      kx_storage_documents kx_storage_datafile kx_storage_lists kx_storage_text kx_storage_utils kx_support
      ${KX_WIN32_LIBS})
endif()
