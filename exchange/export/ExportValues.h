// What the exports take of a document: the marked records it can read, in
// index order, and each active field's value as export text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class KLXFieldData;
struct KLXFieldInfoStruct;
class TKLXFileDataManager;
class TPrintData;

// Busy while records go out or in: hourglass, captured mouse, the gauge
// from 0 and back to 0 at the end.
class ExchangeBusy {
public:
    ExchangeBusy();
    ~ExchangeBusy();
    ExchangeBusy(const ExchangeBusy&) = delete;
    ExchangeBusy& operator=(const ExchangeBusy&) = delete;
};

// The value as the exports write it: Logisch "1"/"0", an empty Zahl "0",
// Datum day.month.year ("" without a date), a field not in use ""; with
// oem the text is converted to the OEM code page first.
std::string ExportValueText(const KLXFieldData& value, const KLXFieldInfoStruct& layout, bool oem);

// The layout's active field numbers in output order (slots past 63 left out).
std::vector<int> ActiveFieldsOf(const TPrintData& layout);

// The current values of the active fields as export texts.
std::vector<std::string> ActiveValues(const TKLXFileDataManager& dm, const std::vector<int>& fields, bool oem);

// The titles without blanks, in the OEM code page when oem.
std::vector<std::string> ActiveTitles(const TKLXFileDataManager& dm, const std::vector<int>& fields, bool oem);

// Walks every index position (the count read again each round), taking one
// pending input event each, and calls visit for the marked ones; visit
// reads the record and gives whether it could. After Esc or Enter the walk
// ends once the next record was taken. Shows each taken record's position
// on the gauge. Gives the number of records taken.
std::int32_t WalkMarkedRecords(TKLXFileDataManager& dm, const std::function<bool(std::int32_t position)>& visit);

// WalkMarkedRecords with the record read into the current values.
std::int32_t ForEachMarkedRecord(TKLXFileDataManager& dm, const std::function<void()>& write);
