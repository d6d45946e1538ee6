kx_bench(bench_calc_engine SOURCES EngineBench.cpp
  LIBS kx_calc_engine kx_calc_base kx_support kx_storage_utils)
