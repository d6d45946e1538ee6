kx_fuzzer(fuzz_calc_engine SOURCE EngineFuzz.cpp
  LIBS kx_calc_engine kx_calc_base kx_support kx_storage_utils
  CORPUS ${CMAKE_SOURCE_DIR}/fuzz/corpus/fuzz_calc_engine)
