# The page frame of single-picture print-outs: the page setup with its
# dialog, title and page number in the margins, and where the picture goes
# (which builds natively).
set(_kx_xp ${CMAKE_CURRENT_LIST_DIR})
kx_library(kx_exchange_print
  SOURCES
    ${_kx_xp}/PicturePlacement.cpp
  WIN32_SOURCES
    ${_kx_xp}/win32/BasePrintOut.cpp
    ${_kx_xp}/win32/BasePrintInfoDialog.cpp
  LIBS kx_framework_ui kx_framework kx_storage_text kx_storage_utils kx_image kx_support ${KX_WIN32_LIBS})
