# kx_folder_library(name [LIBS ...]): one library for the folder, whose sources
# the groups of files list in their own <group>.cmake beside it with
#   list(APPEND KX_SOURCES a.cpp b.cpp)   and   list(APPEND KX_LIBS other)
# (Win32-only sources go to KX_WIN32_SOURCES).
macro(kx_folder_library name)
  set(KX_SOURCES)
  set(KX_WIN32_SOURCES)
  set(KX_LIBS ${ARGN})
  file(GLOB _kx_groups CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  foreach(_kx_group ${_kx_groups})
    include(${_kx_group})
  endforeach()
  if(WIN32)
    list(APPEND KX_SOURCES ${KX_WIN32_SOURCES})
  endif()
  if(KX_SOURCES)
    kx_library(${name} SOURCES ${KX_SOURCES} LIBS ${KX_LIBS})
  endif()
endmacro()

# kx_folder_groups(): tests, fuzz targets or benchmarks of a folder, one
# <group>.cmake each.
macro(kx_folder_groups)
  file(GLOB _kx_groups CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  foreach(_kx_group ${_kx_groups})
    include(${_kx_group})
  endforeach()
endmacro()
