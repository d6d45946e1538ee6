# Field views and their manager: the mask's arithmetic and the list files
# portable; the views, the manager and the word-processor field on Win32.
kx_library(kx_views_fields
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/MaskGeometry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ListEntries.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ExchangeSeam.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BmpFile.cpp
  WIN32_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/win32/FieldView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32/FieldViewPicture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32/FieldViewManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32/WordProcessorChild.cpp
  LIBS kx_storage_documents kx_storage_datafile kx_storage_utils kx_image kx_image_base kx_support
    kx_framework kx_highedit_control kx_app ${KX_WIN32_LIBS})
