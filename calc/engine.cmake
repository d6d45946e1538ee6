kx_library(kx_calc_engine
  SOURCES
    Nodes.cpp
    Statements.cpp
    Parser.cpp
    QueryExpr.cpp
  LIBS kx_calc_base kx_support)
# Fuzz builds guide the fuzzer by the engine's own code paths too.
if(KX_FUZZ)
  target_compile_options(kx_calc_engine PRIVATE -fsanitize=fuzzer-no-link)
endif()
