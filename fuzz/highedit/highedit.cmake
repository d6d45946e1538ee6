# The .HED header and the page layout of print-outs.
kx_fuzzer(fuzz_highedit_hed SOURCE FuzzHed.cpp LIBS kx_highedit
          CORPUS ${CMAKE_SOURCE_DIR}/fuzz/corpus/fuzz_highedit_hed)
kx_fuzzer(fuzz_highedit_layout SOURCE FuzzLayout.cpp LIBS kx_highedit
          CORPUS ${CMAKE_SOURCE_DIR}/fuzz/corpus/fuzz_highedit_layout)
