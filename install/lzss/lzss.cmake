# The LZSS coder of the installation disks and its file routines.
kx_library(kx_install_lzss
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/Lzss.cpp ${CMAKE_CURRENT_LIST_DIR}/LzssFiles.cpp
  LIBS kx_install_utils kx_storage_utils kx_support)
