kx_bench(bench_storage_index SOURCES ${CMAKE_CURRENT_LIST_DIR}/index_bench.cpp LIBS kx_storage_index)
