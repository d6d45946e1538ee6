# The imports from dBase tables, text files and other documents, the
# link-list files; the link dialog and the file choosers in win32/.
set(_kx_xim ${CMAKE_CURRENT_LIST_DIR})
kx_library(kx_exchange_import
  SOURCES
    ${_kx_xim}/Import.cpp
    ${_kx_xim}/TextLines.cpp
    ${_kx_xim}/LinkListFile.cpp
  WIN32_SOURCES
    ${_kx_xim}/win32/LinkDialog.cpp
    ${_kx_xim}/win32/ImportCommands.cpp
  LIBS kx_exchange_export kx_exchange_dbase kx_storage_documents kx_storage_datafile kx_storage_utils kx_support)
if(WIN32)
  target_link_libraries(kx_exchange_import PUBLIC kx_app kx_framework_ui kx_framework ${KX_WIN32_LIBS})
endif()
