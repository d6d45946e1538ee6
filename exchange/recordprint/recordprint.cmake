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
  LIBS kx_storage_documents kx_storage_lists kx_storage_datafile kx_storage_text kx_storage_utils kx_support)
