/*
 * Reads, writes and copies one statement text; a null or foreign source fails the cast and copies
 * nothing.
 */
#include "storage/lists/CalcData.h"

#include "storage/text/StoredForms.h"

bool TCalcData::Read(TFile& file)
{
    return ReadListText(Statement, file);
}

bool TCalcData::Write(TFile& file) const
{
    return WriteString(Statement, file);
}

void TCalcData::CopyFrom(const TNoCommonData* other)
{
    if (auto* calc = dynamic_cast<const TCalcData*>(other)) Statement = calc->Statement;
}
