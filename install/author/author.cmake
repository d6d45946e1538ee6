# The authoring mode: the disk plan and the making of disk sets are
# portable, the authoring dialog and its sub-dialogs Win32.
set(_kx_install_author ${CMAKE_CURRENT_LIST_DIR})
kx_library(kx_install_author
  SOURCES ${_kx_install_author}/DiskPlan.cpp ${_kx_install_author}/DiskSet.cpp
  WIN32_SOURCES ${_kx_install_author}/win32/HauptDialog.cpp ${_kx_install_author}/win32/DiskCommands.cpp
                ${_kx_install_author}/win32/AuthorDialogs.cpp
  LIBS kx_install_ui kx_install_store kx_install_lzss kx_install_utils kx_storage_text kx_framework
       kx_storage_utils kx_support ${KX_WIN32_LIBS})
