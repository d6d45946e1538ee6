# The word-processor control over the system's rich-text edit control; the
# .HED form and the page layout of print-outs are portable.
kx_library(kx_highedit SOURCES HedFile.cpp PrintLayout.cpp
           WIN32_SOURCES HighEdit.cpp HighEditFiles.cpp HighEditFormat.cpp HighEditPrint.cpp
           LIBS kx_storage_utils kx_support ${KX_WIN32_LIBS})
