# The editor link: the hand-over file the database program writes and the
# editor reads, the editor's modes and its command line (all portable).
kx_library(kx_exchange_mergefile
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/KLXMergeFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorCommand.cpp
  LIBS kx_storage_text kx_storage_utils kx_support)
