kx_library(kx_support
  SOURCES
    CodePage.cpp
    Collate.cpp
    Number.cpp
    TDate.cpp
    TFile.cpp
    TTime.cpp)
