# Shared utilities of the record storage: dates, paths and files, file
# lookup and password scrambling, the program's texts and the host through
# which portable code reaches the user.
set(_kx_utils ${CMAKE_CURRENT_LIST_DIR})
if(WIN32)
  set(_kx_utils_platform)
else()
  set(_kx_utils_platform
    ${_kx_utils}/FileUtilsPosix.cpp
    ${_kx_utils}/InfoStructPosix.cpp
    ${_kx_utils}/MappedViewPosix.cpp
    ${_kx_utils}/ResString.cpp)
endif()
kx_library(kx_storage_utils
  SOURCES
    ${_kx_utils}/FileLookup.cpp
    ${_kx_utils}/FileUtils.cpp
    ${_kx_utils}/Host.cpp
    ${_kx_utils}/InfoStruct.cpp
    ${_kx_utils}/MappedView.cpp
    ${_kx_utils}/PackedDate.cpp
    ${_kx_utils}/RecentFiles.cpp
    ${_kx_utils}/ResStringTable.cpp
    ${_kx_utils_platform}
  WIN32_SOURCES
    ${_kx_utils}/win32/FileUtilsWin32.cpp
    ${_kx_utils}/win32/HelpButton.cpp
    ${_kx_utils}/win32/InfoStructWin32.cpp
    ${_kx_utils}/win32/MappedViewWin32.cpp
    ${_kx_utils}/win32/RecentFilesWin32.cpp
    ${_kx_utils}/win32/ResStringWin32.cpp
    ${_kx_utils}/win32/WindowUtils.cpp
  LIBS kx_support kx_strings kx_strings_rc kx_framework ${KX_WIN32_LIBS})
