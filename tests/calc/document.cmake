# The calculation language on a real document made in a scratch directory.
set(_kx_calc_document_libs kx_calc_document kx_calc_engine kx_calc_base kx_storage_documents
  kx_storage_datafile kx_storage_index kx_storage_lists kx_storage_text kx_storage_utils kx_image_base
  kx_image kx_support)
kx_test(test_calc_document SOURCES DocumentTest.cpp LIBS ${_kx_calc_document_libs})
if(WIN32)
  kx_test(test_calc_document_clipboard SOURCES ClipboardWin32Test.cpp LIBS ${_kx_calc_document_libs} GUI)
endif()
