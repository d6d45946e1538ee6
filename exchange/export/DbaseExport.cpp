/*
 * Exports the marked records as a dBase table in two walks over the document, because TDBASE wants
 * the record count and the field widths before the file is created. The first walk only measures
 * and counts; then the fields are described and the file created; the second loads each record
 * into the data manager's current values and puts them into the table as text. Names, widths and
 * values are built from the same list of active fields, so index i means the same column in each.
 */
#include "exchange/export/DbaseExport.h"

#include "exchange/dbase/DBase.h"
#include "exchange/export/ExportValues.h"
#include "storage/documents/DataManager.h"
#include "storage/lists/PrintData.h"
#include "storage/utils/Host.h"
#include "support/Collate.h"

#include <algorithm>
#include <set>

namespace {

// A type without a case of its own goes out as characters, as do dates when the layout asks for
// them as text.
int DbaseType(const KLXFieldInfoStruct& layout, bool datesAsText)
{
    switch (layout.Type) {
    case FieldDate: return datesAsText ? TDBASE::CodeC : TDBASE::CodeD;
    case FieldNumber: return TDBASE::CodeN;
    case FieldLogical: return TDBASE::CodeL;
    default: return TDBASE::CodeC;
    }
}

std::string Upper(std::string text)
{
    FoldCase(text.data(), text.size());
    return text;
}

}  // namespace

std::vector<std::string> DbaseFieldNames(const std::vector<std::string>& titles, const std::vector<int>& fields)
{
    std::vector<std::string> names;
    std::set<std::string> taken;  // readers compare names ignoring case
    for (std::size_t i = 0; i < titles.size(); ++i) {
        std::string base = titles[i].empty() ? "FELD" + std::to_string(fields[i]) : titles[i];
        std::string name = base.substr(0, TDBASE::NameLength);
        // The tail is put on the base each time, not on the last try, so tails don't pile up. A
        // second "Telefonnummer" first gives "Telefonnum", which is taken, then "Telefonn_2"; from
        // "_10" on, only seven characters of the base remain.
        for (int n = 2; taken.count(Upper(name)); ++n) {
            std::string tail = "_" + std::to_string(n);
            name = base.substr(0, TDBASE::NameLength - tail.size()) + tail;
        }
        taken.insert(Upper(name));
        names.push_back(name);
    }
    return names;
}

DbaseExportResult ExportDbaseFile(TKLXFileDataManager& dm, const TPrintData& layout, const char* path)
{
    bool oem = layout.ExportFlags & TPrintData::ExportOem;
    bool datesAsText = layout.ExportFlags & TPrintData::ExportDatesAsText;
    std::vector<int> fields = ActiveFieldsOf(layout);
    ExchangeBusy busy;
    std::vector<std::int32_t> widths(fields.size(), 0);
    std::int32_t counted = WalkMarkedRecords(dm, [&](std::int32_t p) {
        std::int32_t lengths[KLXFieldCount];
        if (!dm.GetFieldTextLengths(p, false, lengths))
            return false;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const KLXFieldInfoStruct& info = dm.Head.Layouts[std::size_t(fields[i])];
            std::int32_t length = lengths[fields[i]];
            KLXFieldData value;
            // A date written as text has the length of its day.month.year form, not of the stored
            // text, so that form is made here and measured.
            if (info.Type == FieldDate && datesAsText && dm.ReadField(p, fields[i], &value, false))
                length = std::int32_t(ExportValueText(value, info, false).size());
            widths[i] = std::max(widths[i], length);
        }
        return true;
    });
    TheHost().SetProgress(0);
    if (counted == 0)
        return DbaseExportResult::NoRecords;
    TDBASE table(path, std::uint32_t(counted), std::uint16_t(fields.size()));
    // Titles are converted to OEM whatever the layout's flag says; the flag decides only about the
    // values.
    std::vector<std::string> names = DbaseFieldNames(ActiveTitles(dm, fields, true), fields);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const KLXFieldInfoStruct& info = dm.Head.Layouts[std::size_t(fields[i])];
        // A column whose values are all empty still gets a width of 1.
        table.SetField(i, names[i].c_str(), DbaseType(info, datesAsText), std::max(widths[i], 1), info.Decimals);
    }
    if (!table.Create())
        return DbaseExportResult::CannotWrite;
    std::uint32_t written = 0;
    ForEachMarkedRecord(dm, [&] {
        // The table was sized for the counted records. If the user ended the first walk early, say
        // after 40 records, the second could go further, so what comes after the 40th is dropped.
        if (written >= std::uint32_t(counted))
            return;
        std::vector<std::string> values = ActiveValues(dm, fields, oem);
        for (std::size_t i = 0; i < values.size(); ++i)
            table.PutField(written, i, values[i].data(), values[i].size());
        ++written;
    });
    // The second walk may also take fewer records than were counted, so Finish is given the number
    // really put.
    return table.Finish(written) ? DbaseExportResult::Written : DbaseExportResult::CannotWrite;
}
