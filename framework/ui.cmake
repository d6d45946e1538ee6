# Decorations, printing and the common dialogs: Win32 only.
if(WIN32)
  kx_library(kx_framework_ui
    SOURCES Gadget.cpp GadgetWindow.cpp ButtonGadget.cpp ControlGadget.cpp Gauge.cpp
            StatusBar.cpp DecoratedFrame.cpp PrintDialog.cpp Printout.cpp Printer.cpp OpenSaveDialog.cpp
            ChooseColorDialog.cpp ChooseFontDialog.cpp InputDialog.cpp
    LIBS kx_framework kx_support ${KX_WIN32_LIBS})
endif()
