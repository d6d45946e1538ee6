kx_library(kx_storage_text
  SOURCES
    cString.cpp
    MemStream.cpp
    StoredForms.cpp
  WIN32_SOURCES
    win32/WindowText.cpp
  LIBS kx_support)
