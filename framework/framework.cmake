# The application framework and its drawing objects: Win32 only.
if(WIN32)
  kx_library(kx_framework SOURCES Window.cpp Application.cpp FrameWindow.cpp Dialog.cpp Control.cpp Validator.cpp Profile.cpp MenuDescr.cpp MDI.cpp DocView.cpp DocManager.cpp Scroller.cpp Gdi.cpp DC.cpp LIBS kx_support ${KX_WIN32_LIBS})
endif()
