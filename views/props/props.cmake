# The field properties dialog: its rules portable, the dialog on Win32.
kx_library(kx_views_props
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FieldPropertiesRules.cpp
  WIN32_SOURCES ${CMAKE_CURRENT_LIST_DIR}/win32/DatypDialog.cpp
  LIBS kx_views_fields kx_storage_datafile kx_storage_utils kx_framework kx_app kx_support ${KX_WIN32_LIBS})
