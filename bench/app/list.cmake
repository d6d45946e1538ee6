kx_bench(bench_list_paging SOURCES ListPagingBench.cpp
  LIBS kx_views_list kx_storage_documents kx_storage_utils kx_support)
