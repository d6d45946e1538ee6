// The seam to search, printing and data exchange: the calls the field
// views make into them. It does nothing until those are built; they set
// their own in its place.
#pragma once

class TKLXFieldViewManager;

class TExchangeSeam {
public:
    virtual ~TExchangeSeam() = default;
    // The record view's open search dialog refills its field list, keeping
    // its selected entry by index. Nothing here.
    virtual void RefillSearchFieldList(TKLXFieldViewManager&) {}
    // Whether the program's printer is there for printing a formatted
    // Text-Dokument field. Not here.
    virtual bool PrinterReady() { return false; }
};

TExchangeSeam& TheExchangeSeam();
// Makes seam the one in charge (null: the one that does nothing); gives the
// previous one.
TExchangeSeam* SetExchangeSeam(TExchangeSeam* seam);
