# The installation dialog, its percent controls and the Program Manager
# conversation; the percent geometry and the command text are portable.
set(_kx_install_ui ${CMAKE_CURRENT_LIST_DIR})
kx_library(kx_install_ui
  SOURCES ${_kx_install_ui}/PercentGeometry.cpp ${_kx_install_ui}/ProgmanCommand.cpp
  WIN32_SOURCES ${_kx_install_ui}/PercentControls.cpp ${_kx_install_ui}/InstallDialog.cpp
                ${_kx_install_ui}/CopyFiles.cpp ${_kx_install_ui}/ProgramGroup.cpp
                ${_kx_install_ui}/InstallText.cpp
  LIBS kx_install_store kx_install_lzss kx_install_utils kx_storage_text kx_framework kx_storage_utils kx_support
       ${KX_WIN32_LIBS})
