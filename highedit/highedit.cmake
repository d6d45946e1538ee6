# The word-processor control over the system's rich-text edit control.
if(WIN32)
  kx_library(kx_highedit SOURCES HighEdit.cpp LIBS ${KX_WIN32_LIBS})
endif()
