// A calculation statement or saved query: one statement text, stored as a
// counted string in both list-file forms.
#pragma once

#include "storage/lists/NoCommonData.h"
#include "support/string.h"

class TCalcData : public TNoCommonData {
public:
    TCalcData() = default;

    void SetDefaults() override { Statement = string(); }
    bool Read(TFile& file) override;
    bool ReadOld(TFile& file) override { return Read(file); }
    bool Write(TFile& file) const override;
    void CopyFrom(const TNoCommonData* other) override;

    string Statement;
};
