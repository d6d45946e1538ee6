kx_test(test_calc_engine
  SOURCES
    EngineEvalTest.cpp
    EngineParserTest.cpp
    EngineQueryTest.cpp
  LIBS kx_calc_engine kx_calc_testhost kx_calc_base kx_support kx_storage_utils)
