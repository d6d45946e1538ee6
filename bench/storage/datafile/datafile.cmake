kx_bench(bench_storage_datafile SOURCES ${CMAKE_CURRENT_LIST_DIR}/DataFileBench.cpp LIBS kx_storage_datafile)
