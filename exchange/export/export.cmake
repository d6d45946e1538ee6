# The exports of a document's marked records: dBase, RTF table, text, a new
# document and clipboard text; the file choosers and the clipboard in win32/.
set(_kx_xex ${CMAKE_CURRENT_LIST_DIR})
kx_library(kx_exchange_export
  SOURCES
    ${_kx_xex}/ExportValues.cpp
    ${_kx_xex}/Exports.cpp
    ${_kx_xex}/DbaseExport.cpp
    ${_kx_xex}/KlxExport.cpp
  WIN32_SOURCES
    ${_kx_xex}/win32/ExportCommands.cpp
  LIBS kx_exchange_dbase kx_storage_documents kx_storage_lists kx_storage_datafile kx_storage_utils kx_support)
if(WIN32)
  target_link_libraries(kx_exchange_export PUBLIC kx_app kx_framework_ui kx_framework ${KX_WIN32_LIBS})
endif()
