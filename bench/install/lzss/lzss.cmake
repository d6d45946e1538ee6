kx_bench(bench_install_lzss SOURCES ${CMAKE_CURRENT_LIST_DIR}/lzss_bench.cpp LIBS kx_install_lzss kx_install_utils kx_storage_utils)
