# The installation store INSTALL.DAT and the parameters INSTALL.CFG.
kx_library(kx_install_store
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/InstallRecords.cpp ${CMAKE_CURRENT_LIST_DIR}/ProjectStore.cpp
          ${CMAKE_CURRENT_LIST_DIR}/InstallConfig.cpp
  LIBS kx_install_utils kx_storage_utils kx_support)
