# Where a picture goes on its page.
kx_test(test_exchange_print_place SOURCES ${CMAKE_CURRENT_LIST_DIR}/PicturePlacementTest.cpp LIBS kx_exchange_print)
