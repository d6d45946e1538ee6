# Named-definition lists: calculations, queries and layouts, and their files.
kx_library(kx_storage_lists
  SOURCES
    NoCommonData.cpp CalcData.cpp PrintData.cpp KLXMap.cpp KLXMapFile.cpp
  LIBS kx_support kx_storage_text kx_storage_utils)
