# The record print-out of masks, labels and tables: its layout arithmetic,
# word wrap, records and print texts build natively; the print-out itself
# draws on the printer.
set(_kx_xr ${CMAKE_CURRENT_LIST_DIR})
kx_library(kx_exchange_recordprint
  SOURCES
    ${_kx_xr}/PageFrame.cpp
    ${_kx_xr}/LabelGrid.cpp
    ${_kx_xr}/TableGeometry.cpp
    ${_kx_xr}/MaskScale.cpp
    ${_kx_xr}/WordWrap.cpp
    ${_kx_xr}/PrintRecords.cpp
  WIN32_SOURCES
    ${_kx_xr}/win32/KartolixPrintOut.cpp
    ${_kx_xr}/win32/MaskPage.cpp
    ${_kx_xr}/win32/LabelPage.cpp
    ${_kx_xr}/win32/TablePage.cpp
  LIBS kx_app kx_exchange_print kx_views_fields kx_framework kx_image kx_storage_documents kx_storage_lists kx_storage_datafile kx_storage_text kx_storage_utils kx_support ${KX_WIN32_LIBS})
