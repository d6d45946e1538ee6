# The sort index: node store of the index file and the counted B-tree.
kx_library(kx_storage_index
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BtCache.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SortIndex.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SortIndexLeaves.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SortRuns.cpp
  LIBS kx_support kx_storage_utils)
