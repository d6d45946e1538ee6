/*
 * Supplies the page code with its layout, its records and the text of their fields. FieldPrintText
 * converts values of the record last read, so a successful TRecordCursor::Next or Remains has to
 * come before it. The cursor stores no position: a caller passes the one to start at and goes on
 * from the returned position plus one.
 */
#include "exchange/recordprint/PrintRecords.h"

#include "storage/documents/DataManager.h"
#include "storage/lists/KLXMapFile.h"
#include "storage/utils/Host.h"
#include "storage/utils/PackedDate.h"
#include "storage/utils/ResString.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::uint16_t NewTitleId = 2608, YesId = 2609, NoId = 2610;

bool IsMask(const TKLXMap* entry)
{
    return entry && entry->Layout() && entry->Layout()->Kind == TPrintData::KindMask;
}

// "Neu", else the first of "Neu 2", "Neu 3", ... that no entry has.
string FreeNewTitle(const TKLXMapFile& list)
{
    const string base = LoadResString(NewTitleId);
    string title = base;
    for (int n = 2; list.IndexOf(title) >= 0; ++n) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, " %d", n);
        title = base + suffix;
    }
    return title;
}

} // namespace

TPrintData* ChooseLayout(TKLXMapFile& list, bool oneRecord)
{
    // Short-circuit order matters: a print-out of several records takes the work copy without a
    // look at its kind.
    if (!oneRecord || IsMask(&list.WorkEntry))
        return list.WorkEntry.Layout();
    for (int i = 0; i < list.Count(); ++i)
        if (IsMask(list.Entry(i)))
            return list.Entry(i)->Layout();
    auto entry = std::make_unique<TKLXMap>(KLXListPrint);
    entry->Layout()->Kind = TPrintData::KindMask;
    entry->Title = FreeNewTitle(list);
    // The list now owns the entry, so its layout is fetched through the index and not through the
    // moved-from pointer.
    const int at = list.Insert(std::move(entry));
    if (at < 0)
        return nullptr;
    list.Changed = 1;
    return list.Entry(at)->Layout();
}

string& FieldPrintText(const TKLXFileDataManager& data, int field, string& out)
{
    const KLXFieldInfoStruct& layout = data.Head.Layouts[std::size_t(field)];
    // A non-zero result gives an empty text and skips the conversions below, where atol of an
    // empty text would yield 0 and print as "Nein".
    if (data.Values[std::size_t(field)].GetText(out, layout)) {
        out = string();
        return out;
    }
    switch (layout.Type) {
    case FieldLogical:
        out = LoadResString(std::atol(out.c_str()) != 0 ? YesId : NoId);
        break;
    case FieldDate:
        DateToString(PackedDate(std::atol(out.c_str())), out);
        break;
    case FieldText:
    case FieldList:
        // Each search starts at the front again; the blanks put in hold no tab, so the loop ends.
        for (std::size_t at; (at = out.str().find('\t')) != std::string::npos;)
            out.str().replace(at, 1, "   ");
        break;
    default:
        break;
    }
    return out;
}

TRecordCursor::TRecordCursor(TKLXFileDataManager& data, std::int32_t record) : data_(data), record_(record) {}

std::int32_t TRecordCursor::Count() const
{
    return OneRecord() ? 1 : data_.CountSelected();
}

std::int32_t TRecordCursor::Next(std::int32_t from, bool checks, std::uint16_t& stop)
{
    // Created at the first checked call, so Remains shows no gauge.
    if (checks && !gauge_)
        gauge_.emplace();
    const std::int32_t count = data_.RecordCount();
    // One record is a range of length one: with record_ 5 of 10 the walk covers 5 to 6, exclusive,
    // and a from of 6 finds nothing.
    const std::int32_t last = OneRecord() ? std::min(record_ + 1, count) : count;
    for (std::int32_t position = OneRecord() ? std::max(from, record_) : from; position < last; ++position) {
        if (checks) {
            bool pressed = false;
            TheHost().CheckUserAbort(pressed);
            // Sets stop without leaving the loop, so the record at hand can still be read and
            // returned.
            if (pressed)
                stop = 1;
            gauge_->Show(position, count);
        }
        if (!OneRecord() && !data_.IsSelected(position))
            continue;
        if (data_.ReadRecord(position, false))
            return position;
        // After a stop, a record that can't be read ends the walk instead of leading on to the
        // next.
        if (stop)
            break;
    }
    return -1;
}

bool TRecordCursor::Remains(std::int32_t from)
{
    // A throwaway flag: without checks it stays 0, so unreadable records are passed over.
    std::uint16_t stop = 0;
    return Next(from, false, stop) >= 0;
}
