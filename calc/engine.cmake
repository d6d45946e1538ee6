kx_library(kx_calc_engine
  SOURCES
    Nodes.cpp
    Statements.cpp
    Parser.cpp
    QueryExpr.cpp
  LIBS kx_calc_base kx_support kx_storage_utils)
