kx_bench(bench_storage_index SOURCES index_bench.cpp LIBS kx_storage_index)
