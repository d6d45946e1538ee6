# The calculation language bound to a document: the binding, the built-in
# functions and the clipboard they deliver to.
if(WIN32)
  set(_kx_calc_document_platform)
else()
  set(_kx_calc_document_platform ClipboardPosix.cpp)
endif()
kx_library(kx_calc_document
  SOURCES
    QueryCache.cpp
    CalcRun.cpp
    StatementOrder.cpp
    BuiltIns.cpp
    ClipboardHost.cpp
    ${_kx_calc_document_platform}
  WIN32_SOURCES
    win32/ClipboardWin32.cpp
  LIBS kx_calc_engine kx_calc_base kx_storage_documents kx_storage_datafile kx_storage_index
    kx_storage_lists kx_storage_text kx_storage_utils kx_image_base kx_image kx_support ${KX_WIN32_LIBS})
