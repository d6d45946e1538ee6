kx_test(test_storage_index_cache SOURCES ${CMAKE_CURRENT_LIST_DIR}/cache_test.cpp LIBS kx_storage_index)
kx_test(test_storage_index_tree SOURCES ${CMAKE_CURRENT_LIST_DIR}/tree_test.cpp LIBS kx_storage_index)
kx_test(test_storage_index_model SOURCES ${CMAKE_CURRENT_LIST_DIR}/model_test.cpp LIBS kx_storage_index)
kx_test(test_storage_index_bulk SOURCES ${CMAKE_CURRENT_LIST_DIR}/bulk_test.cpp LIBS kx_storage_index)
