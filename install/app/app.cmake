# The installer's application: its invisible main window runs the dialog of
# the mode the command line chose.
if(WIN32)
  kx_library(kx_install_app
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/InstallApp.cpp
    LIBS kx_install_author kx_install_ui kx_install_store kx_framework kx_storage_utils ${KX_WIN32_LIBS})
endif()
