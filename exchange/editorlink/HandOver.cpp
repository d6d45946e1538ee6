/*
 * Builds the editor's merge data from a document. BuildHandOver lists the used fields, then reads
 * the marked records and passes their values through HandOverText. Field entries and values both
 * follow the order of numbers, so values[i] belongs to fields[i].
 */
#include "exchange/editorlink/HandOver.h"

#include "storage/datafile/FieldData.h"
#include "storage/documents/DataManager.h"
#include "storage/utils/PackedDate.h"
#include "storage/utils/ResString.h"

#include <cstdlib>
#include <vector>

namespace {

enum : std::uint16_t {
    SYes = 2609,  // "Ja"
    SNo = 2610,   // "Nein"
};

} // namespace

string HandOverText(const KLXFieldData& value, const KLXFieldInfoStruct& layout)
{
    string text;
    // Tested before the type, so a logical field without a text gives "" and not "Nein".
    if (value.GetText(text, layout))
        return string();
    switch (layout.Type) {
    case FieldLogical:
        // An empty text reads as 0 and gives "Nein".
        return LoadResString(std::strtol(value.Text.c_str(), nullptr, 10) != 0 ? SYes : SNo);
    case FieldDate: {
        string date;
        return DateToString(TextToDate(value.Text.c_str()), date);
    }
    default:
        return text;
    }
}

KLXMergeWriter BuildHandOver(TKLXFileDataManager& data, const string& templatePath, bool withRecords)
{
    data.CollectUsedFields();
    // Must follow CollectUsedFields, which refreshes the list copied here.
    const std::vector<std::uint16_t> numbers(data.UsedFields, data.UsedFields + data.UsedFieldCount);
    std::vector<KLXMergeEntry> fields;
    for (std::uint16_t f : numbers)
        fields.push_back({data.Head.Layouts[f].Title, f});
    KLXMergeWriter writer(templatePath, fields, withRecords);
    if (!withRecords)
        return writer;
    std::vector<string> values(numbers.size());
    for (std::int32_t p = 0; p < data.RecordCount(); ++p) {
        // The mark is tested first, so unmarked records are not read. A successful read replaces
        // data.Values, which the loop below converts.
        if (!data.IsSelected(p) || !data.ReadRecord(p, false))
            continue;
        for (std::size_t i = 0; i < numbers.size(); ++i)
            values[i] = HandOverText(data.Values[numbers[i]], data.Head.Layouts[numbers[i]]);
        writer.AddRecord(values);
    }
    return writer;
}
