kx_library(kx_calc_base
  SOURCES
    ErrDefs.cpp
    MemPool.cpp
    Values.cpp
    SymbolTable.cpp
    Scanner.cpp
  LIBS kx_support kx_storage_utils)
