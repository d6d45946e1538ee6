# Documents and records: the data manager with its file set, the record
# operations, files of older versions, mask records, the background file
# and the list of open documents.
kx_library(kx_storage_documents
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Background.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DataManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DocumentHost.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MaskInfo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OldFormats.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OpenDocuments.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RecordOps.cpp
  LIBS kx_support kx_storage_utils kx_storage_text kx_storage_index kx_storage_lists
    kx_storage_datafile kx_image_base kx_image)

# The document's binding to the framework's documents and views.
if(WIN32)
  kx_library(kx_storage_docview
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/win32/KartolixDocument.cpp
    LIBS kx_storage_documents kx_framework ${KX_WIN32_LIBS})
endif()
