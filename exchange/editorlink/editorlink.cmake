# The editor link: the hand-over file made from a document (portable).
kx_library(kx_exchange_editorlink
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/HandOver.cpp
  LIBS kx_exchange_mergefile kx_storage_documents kx_storage_datafile kx_storage_utils kx_support)
