# The control's tool windows: status bar, tab-stop bar, ruler and icon bar.
if(WIN32)
  kx_library(kx_highedit_tools
    WIN32_SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/win32/IconBar.cpp
      ${CMAKE_CURRENT_LIST_DIR}/win32/Ruler.cpp
      ${CMAKE_CURRENT_LIST_DIR}/win32/RulerScale.cpp
      ${CMAKE_CURRENT_LIST_DIR}/win32/StatusBar.cpp
      ${CMAKE_CURRENT_LIST_DIR}/win32/TabBar.cpp
      ${CMAKE_CURRENT_LIST_DIR}/win32/ToolsInit.cpp
      ${CMAKE_CURRENT_LIST_DIR}/win32/ToolWindow.cpp
    LIBS kx_highedit_control kx_highedit_dialogs ${KX_WIN32_LIBS})
endif()
