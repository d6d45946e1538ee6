// The field views' calls into search and exchange, answered here: a field
// whose properties changed shows its new name in the open search dialog;
// a formatted Text-Dokument prints when the program has its printer.
#pragma once

#include "views/fields/ExchangeSeam.h"

class TSearchSeam : public TExchangeSeam {
public:
    void RefillSearchFieldList(TKLXFieldViewManager& manager) override;
    bool PrinterReady() override;
};

// The one the record view puts in charge.
TSearchSeam& SearchSeam();
