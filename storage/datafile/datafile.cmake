# The data file: its header, field layouts and list appearances, the record
# input/output buffer and the field values.
if(WIN32)
  set(_kx_datafile_platform)
else()
  set(_kx_datafile_platform ${CMAKE_CURRENT_LIST_DIR}/ListWindowColorsPosix.cpp)
endif()
kx_library(kx_storage_datafile
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DataFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FieldInfo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FieldData.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ListWindowInfo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReadWriteCache.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BackgroundWriter.cpp
    ${_kx_datafile_platform}
  WIN32_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/win32/ListWindowColorsWin32.cpp
  LIBS kx_support kx_storage_text kx_storage_utils kx_storage_index kx_calc_base kx_image_base kx_image
    ${KX_WIN32_LIBS})
