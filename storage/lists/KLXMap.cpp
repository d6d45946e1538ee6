/*
 * Makes an entry's data object from its list type, then passes title, description and data through
 * the file in that order, stopping at the first failure.
 */
#include "storage/lists/KLXMap.h"

#include "storage/text/StoredForms.h"

namespace {

// Type 2 and unknown numbers get null, which is why the uses of Data below test it first.
std::unique_ptr<TNoCommonData> MakeData(std::int16_t listType)
{
    if (listType == KLXListCalc) return std::make_unique<TCalcData>();
    if (IsLayoutList(listType)) return std::make_unique<TPrintData>();
    return nullptr;
}

}  // namespace

TKLXMap::TKLXMap(std::int16_t listType) : ListType(listType), Data(MakeData(listType)) {}

void TKLXMap::CopyFrom(const TKLXMap& other)
{
    Title = other.Title;
    Description = other.Description;
    if (Data) Data->CopyFrom(other.Data.get());
}

bool TKLXMap::Read(TFile& file, bool oldForm)
{
    if (!ReadListText(Title, file) || !ReadListText(Description, file)) return false;
    if (!Data) return true;
    return oldForm ? Data->ReadOld(file) : Data->Read(file);
}

bool TKLXMap::Write(TFile& file) const
{
    return WriteString(Title, file) && WriteString(Description, file) && (!Data || Data->Write(file));
}
