# kx_folder_groups(): a folder's groups of files, one <group>.cmake each, which
# define their own libraries, tests, fuzz targets or benchmarks.
macro(kx_folder_groups)
  file(GLOB _kx_groups CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  foreach(_kx_group ${_kx_groups})
    include(${_kx_group})
  endforeach()
endmacro()

# kx_library_folders(): a subsystem folder of several libraries keeps one
# sub-folder per library, its group file inside.
macro(kx_library_folders)
  file(GLOB _kx_groups CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cmake)
  foreach(_kx_group ${_kx_groups})
    include(${_kx_group})
  endforeach()
endmacro()
