// One named definition of a list: title, description and the data object
// that the list type gives it.
#pragma once

#include "storage/lists/CalcData.h"
#include "storage/lists/NoCommonData.h"
#include "storage/lists/PrintData.h"
#include "support/string.h"

#include <cstdint>
#include <memory>

// List types: the data object of their entries and the lists that use them.
enum : std::int16_t {
    KLXListCalc = 0,       // TCalcData: .CLC calculations, .RPT saved queries
    KLXListPrint = 1,      // TPrintData: .PRN print layouts
    KLXListNone = 2,       // no data object; no list uses it
    KLXListExport = 3,     // TPrintData: .FIL file-export layouts
    KLXListClipboard = 4,  // TPrintData: .CLP clipboard layouts
};

inline bool IsLayoutList(std::int16_t type)
{
    return type == KLXListPrint || type == KLXListExport || type == KLXListClipboard;
}

class TKLXMap {
public:
    // Empty title and description; a data object of the type with its defaults.
    explicit TKLXMap(std::int16_t listType);
    virtual ~TKLXMap() = default;
    TKLXMap(const TKLXMap&) = delete;
    TKLXMap& operator=(const TKLXMap&) = delete;

    // Title, description and the data object's content of another entry.
    void CopyFrom(const TKLXMap& other);

    // Title and description as counted strings, then the data object's
    // stored form (the older 32-field form when `oldForm`). False, with the
    // file's error state set, when the file ends inside or holds a bad text.
    bool Read(TFile& file, bool oldForm);
    bool Write(TFile& file) const;

    // The data object as its class, or null for another list type.
    TCalcData* Calc() const { return dynamic_cast<TCalcData*>(Data.get()); }
    TPrintData* Layout() const { return dynamic_cast<TPrintData*>(Data.get()); }

    string Title;
    string Description;
    const std::int16_t ListType;
    const std::unique_ptr<TNoCommonData> Data;   // null for a type without data
};
