if(NOT TARGET benchmark::benchmark_main)
  find_package(benchmark REQUIRED)
endif()
kx_bench(bench_storage_documents SOURCES ${CMAKE_CURRENT_LIST_DIR}/documents_bench.cpp LIBS kx_storage_documents)
