# The replace: its settings, the rules for one value and the run over all
# records (portable); the modeless dialog that runs it (Win32).
set(_kx_rp ${CMAKE_CURRENT_LIST_DIR})
kx_library(kx_exchange_replace
  SOURCES
    ${_kx_rp}/ReplaceStruct.cpp
    ${_kx_rp}/ReplaceRules.cpp
    ${_kx_rp}/ReplaceRun.cpp
  WIN32_SOURCES
    ${_kx_rp}/win32/ReplaceDialog.cpp
  LIBS kx_views_fields kx_framework_ui kx_framework kx_storage_documents kx_storage_datafile kx_storage_text
    kx_storage_utils kx_support ${KX_WIN32_LIBS})
