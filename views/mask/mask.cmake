# Backgrounds and mask templates: the painting arithmetic portable; the
# painting, the background dialog and the mask template dialog on Win32.
kx_library(kx_views_mask
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/BackgroundGeometry.cpp ${CMAKE_CURRENT_LIST_DIR}/MaskFile.cpp
  WIN32_SOURCES ${CMAKE_CURRENT_LIST_DIR}/win32/BackgroundPaint.cpp ${CMAKE_CURRENT_LIST_DIR}/win32/BkGndDlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32/MaskDialog.cpp
  LIBS kx_views_fields kx_storage_documents kx_storage_datafile kx_storage_utils kx_image kx_image_base
    kx_framework kx_app kx_support ${KX_WIN32_LIBS})
