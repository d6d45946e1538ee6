# Google Benchmark is found here until the bench folder finds it for all.
if(NOT TARGET benchmark::benchmark_main)
  find_package(benchmark REQUIRED)
endif()
kx_bench(bench_storage_index SOURCES index_bench.cpp LIBS kx_storage_index)
