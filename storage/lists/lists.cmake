# Named-definition lists: calculations, queries and layouts, and their files.
kx_library(kx_storage_lists
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/NoCommonData.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CalcData.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PrintData.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KLXMap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KLXMapFile.cpp
  LIBS kx_support kx_storage_text kx_storage_utils)
