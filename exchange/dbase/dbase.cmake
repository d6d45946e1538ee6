# dBase III+ and IV tables with their memo files, and the field lists that
# link an import's source to the document.
set(_kx_xdb ${CMAKE_CURRENT_LIST_DIR})
kx_library(kx_exchange_dbase
  SOURCES
    ${_kx_xdb}/DBase.cpp
    ${_kx_xdb}/ConnectList.cpp
  LIBS kx_storage_utils kx_support)
