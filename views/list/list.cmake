# The record list: its data source everywhere; the list window with its
# layout, painting, input and settings dialog on Win32.
kx_library(kx_views_list
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ListWindowData.cpp
  WIN32_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/win32/ListWindowInfo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32/ListWindowManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32/ListWindowPaint.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32/ListWindowInput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32/ListWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32/ListWindowDialog.cpp
  LIBS kx_storage_documents kx_storage_datafile kx_storage_utils kx_support kx_framework kx_app ${KX_WIN32_LIBS})
