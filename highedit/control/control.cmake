# The word-processor control over the system's rich-text edit control; the
# .HED form and the page layout of print-outs are portable. Pictures come
# through the image library's readers.
kx_library(kx_highedit_control
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/HedFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PrintLayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RtfRows.cpp
  WIN32_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/win32/HighEdit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32/HighEditFiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32/HighEditEditing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32/HighEditFields.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32/HighEditFormat.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32/HighEditParagraph.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32/HighEditPrint.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32/HighEditTables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32/HighEditView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/win32/HighEditPictures.cpp
  LIBS kx_image_formats kx_storage_utils kx_support ${KX_WIN32_LIBS})
