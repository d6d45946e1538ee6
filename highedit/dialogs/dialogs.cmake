# The control kit's dialogs; the lengths they show and read are portable.
# A program linking kx_highedit_dialogs includes HEDialogs.rc in its own
# resource script (see there).
if(WIN32)
  set(_kx_hedialogs_win32
    ${CMAKE_CURRENT_LIST_DIR}/win32/ColorDialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32/DocumentDialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32/FileDialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32/FaceList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32/FontDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32/KitDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32/ParagraphDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32/SearchDialogs.cpp)
endif()
kx_library(kx_highedit_dialogs
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/Measures.cpp
  WIN32_SOURCES ${_kx_hedialogs_win32}
  LIBS kx_highedit_control ${KX_WIN32_LIBS})
