# The .HED header and the page layout of print-outs.
kx_fuzzer(fuzz_highedit_hed SOURCE ${CMAKE_CURRENT_LIST_DIR}/FuzzHed.cpp LIBS kx_highedit_control
          CORPUS ${CMAKE_SOURCE_DIR}/fuzz/corpus/fuzz_highedit_hed)
kx_fuzzer(fuzz_highedit_layout SOURCE ${CMAKE_CURRENT_LIST_DIR}/FuzzLayout.cpp LIBS kx_highedit_control
          CORPUS ${CMAKE_SOURCE_DIR}/fuzz/corpus/fuzz_highedit_layout)
