kx_fuzzer(fuzz_calc_scanner SOURCE ScannerFuzz.cpp
  LIBS kx_calc_base kx_support kx_storage_utils
  CORPUS ${CMAKE_SOURCE_DIR}/fuzz/corpus/fuzz_calc_scanner)
