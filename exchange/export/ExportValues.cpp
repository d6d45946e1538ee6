/*
 * Supplies what the exports share: the busy state, the list of active fields, their titles and
 * values as text, and the walk over the marked records. ForEachMarkedRecord loads a record into
 * the data manager's current values and then calls back; ActiveValues reads those same values, so
 * it belongs inside that callback.
 */
#include "exchange/export/ExportValues.h"

#include "storage/documents/DataManager.h"
#include "storage/documents/DocumentHost.h"
#include "storage/lists/PrintData.h"
#include "storage/utils/FileUtils.h"
#include "storage/utils/Host.h"
#include "storage/utils/PackedDate.h"
#include "support/CodePage.h"

#include <cstdlib>

ExchangeBusy::ExchangeBusy()
{
    TheDocumentHost().BeginWait();
    TheHost().SetProgress(0);
}

// Runs on each way out of the export's scope, early returns included, so wait state and gauge are
// reset there too.
ExchangeBusy::~ExchangeBusy()
{
    TheHost().SetProgress(0);
    TheDocumentHost().EndWait();
}

std::string ExportValueText(const KLXFieldData& value, const KLXFieldInfoStruct& layout, bool oem)
{
    string text;
    // A nonzero result from GetText means there is no text to export.
    if (value.GetText(text, layout))
        return std::string();
    std::string out = oem ? AnsiToOemText(text.str()) : text.str();
    if (layout.Type == FieldDate) {
        string date;
        // GetText gives a date as a plain number; it is parsed back into a PackedDate to get the
        // readable form.
        out = DateToString(PackedDate(std::atol(out.c_str())), date).str();
    }
    return out;
}

std::vector<int> ActiveFieldsOf(const TPrintData& layout)
{
    std::vector<int> fields;
    for (int i = 0; i < layout.ActiveCount && i < TPrintData::kSlots; ++i)
        if (layout.ActiveFields[i] < KLXFieldCount)
            fields.push_back(layout.ActiveFields[i]);
    return fields;
}

std::vector<std::string> ActiveValues(const TKLXFileDataManager& dm, const std::vector<int>& fields, bool oem)
{
    std::vector<std::string> values;
    for (int f : fields)
        values.push_back(ExportValueText(dm.Values[std::size_t(f)], dm.Head.Layouts[std::size_t(f)], oem));
    return values;
}

std::vector<std::string> ActiveTitles(const TKLXFileDataManager& dm, const std::vector<int>& fields, bool oem)
{
    std::vector<std::string> titles;
    for (int f : fields) {
        string title;
        RemoveChar(dm.Head.Layouts[std::size_t(f)].Title, title, ' ');
        titles.push_back(oem ? AnsiToOemText(title.str()) : title.str());
    }
    return titles;
}

std::int32_t WalkMarkedRecords(TKLXFileDataManager& dm, const std::function<bool(std::int32_t position)>& visit)
{
    bool stop = false;
    std::int32_t taken = 0;
    for (std::int32_t p = 0; p < dm.RecordCount(); ++p) {
        TheHost().CheckUserAbort(stop);
        // A marked record that visit could not read is neither counted nor shown on the gauge, and
        // the test for stop is passed over with it.
        if (!dm.IsSelected(p) || !visit(p))
            continue;
        ++taken;
        // The product is made in 64 bits, since position times 100 leaves 32 bits beyond some 21
        // million records. Position 49 of 200 shows 50 * 100 / 200 = 25. The lower limit of 1
        // keeps the division valid should the count, read anew, be 0.
        TheHost().SetProgress(int(std::int64_t(p + 1) * 100 / std::max<std::int32_t>(dm.RecordCount(), 1)));
        if (stop)
            break;
    }
    return taken;
}

std::int32_t ForEachMarkedRecord(TKLXFileDataManager& dm, const std::function<void()>& write)
{
    return WalkMarkedRecords(dm, [&](std::int32_t p) {
        if (!dm.ReadRecord(p, false))
            return false;
        write();
        return true;
    });
}
