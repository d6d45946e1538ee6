# The option dialogs of the print, export and clipboard layouts and the
# record list's field selection; the numbers in their edits build natively.
set(_kx_xd ${CMAKE_CURRENT_LIST_DIR})
kx_library(kx_exchange_dialogs
  SOURCES
    ${_kx_xd}/OptionNumbers.cpp
  WIN32_SOURCES
    ${_kx_xd}/win32/OptionControls.cpp
    ${_kx_xd}/win32/LabelOptionsDialog.cpp
    ${_kx_xd}/win32/TableOptionsDialog.cpp
    ${_kx_xd}/win32/PageSetupDialog.cpp
    ${_kx_xd}/win32/ExportOptionsDialog.cpp
    ${_kx_xd}/win32/ClipboardOptionsDialog.cpp
    ${_kx_xd}/win32/SelectFieldDialog.cpp
  LIBS kx_app kx_framework_ui kx_framework kx_storage_documents kx_storage_datafile kx_storage_lists kx_storage_text
    kx_storage_utils kx_support ${KX_WIN32_LIBS})
