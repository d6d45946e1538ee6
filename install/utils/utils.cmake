# The installer's file, path, progress and message-queue utilities.
kx_library(kx_install_utils
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/InstallUtils.cpp
  WIN32_SOURCES ${CMAKE_CURRENT_LIST_DIR}/win32/MessageQueue.cpp
  LIBS kx_storage_utils kx_support ${KX_WIN32_LIBS})
