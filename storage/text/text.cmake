kx_library(kx_storage_text
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/cString.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MemStream.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StoredForms.cpp
  WIN32_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/win32/WindowText.cpp
  LIBS kx_support)
