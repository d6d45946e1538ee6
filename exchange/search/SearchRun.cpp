#include "exchange/search/SearchRun.h"

#include "calc/QueryCache.h"
#include "calc/Scanner.h"
#include "storage/documents/DataManager.h"
#include "storage/documents/DocumentHost.h"
#include "storage/index/SortIndex.h"
#include "storage/utils/Host.h"
#include "storage/utils/ResString.h"
#include "support/Collate.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

bool TIndexMarks::IsMarked(std::int32_t record) { return Data.IsSelected(record); }

void TIndexMarks::SetMark(std::int32_t record, bool mark) { Data.SetSelected(record, mark ? 1 : 0); }

void TMarkTarget::SetMarks(const std::vector<KLXMarkChange>& changes)
{
    for (const KLXMarkChange& change : changes)
        SetMark(change.position, change.mark != 0);
}

void TIndexMarks::SetMarks(const std::vector<KLXMarkChange>& changes)
{
    if (!Data.Index() || !Data.Index()->SetMarksInOrder(changes))
        TMarkTarget::SetMarks(changes);
}

namespace {

// The built-ins that stop, show, write out or move to another record: their
// effects follow the order of the records.
constexpr std::uint16_t OrderBoundBuiltIns[] = {2640, 2641, 2647, 2648, 2651};

bool IsOrderBound(const char* name)
{
    return std::any_of(std::begin(OrderBoundBuiltIns), std::end(OrderBoundBuiltIns), [name](std::uint16_t id) {
        return CollateCompareNoCase(LoadResString(id).c_str(), name) == 0;
    });
}

// True when every record's answer depends on that record alone: no
// assignment or declaration (a variable keeps its value from record to
// record) and no order-bound built-in. The statement's own names are not
// in this scanner's table; their texts come back with the unknown-name
// error.
bool AnswersInAnyOrder(const char* query)
{
    QX_DataBase names(16, 256);
    QX_Scanner scanner(&names);
    scanner.SetText(query);
    QX_Token token;
    for (;;) {
        scanner.NextToken(token);
        if (token.code == QX_Tok::End)
            return true;
        if (token.error && token.error != QX_ErrDefs::errUnknownIdent)
            return false;
        if (token.code == QX_Tok::Assign || token.code == QX_Tok::Var || token.code == QX_Tok::Global)
            return false;
        if (IsOrderBound(token.text))
            return false;
    }
}

// Evaluates the loaded record; false with the error in result.
bool Judge(QX_QueryCache& cache, bool& hit, TSearchResult& result, std::int32_t position)
{
    hit = false;
    const char* error = cache.Evaluate(hit);
    cache.ClearCache();
    if (!error)
        return true;
    result.Error = error;
    result.ErrorRecord = position;
    return false;
}

void CountHit(std::int32_t position, TSearchResult& result, TMarkTarget& marks)
{
    if (result.First < 0)
        result.First = position;
    marks.Found(++result.Found);
}

TSearchResult RunInIndexOrder(TKLXFileDataManager& data, QX_QueryCache& cache, bool exclusive, TMarkTarget& marks)
{
    TSearchResult result;
    TProgressSteps progress;
    bool stop = false;
    for (std::int32_t i = 0; i < data.RecordCount(); ++i) {
        TheHost().CheckUserAbort(stop);
        cache.Position = i;
        bool hit = false;
        if (!cache.LoadRecord())
            ++result.Unreadable;
        else if (!Judge(cache, hit, result, i))
            break;
        else if (exclusive || hit)
            marks.SetMark(i, hit);
        if (hit)
            CountHit(i, result, marks);
        progress.Show(i, data.RecordCount());
        if (stop) {
            result.Stopped = true;
            break;
        }
    }
    return result;
}

enum Answer : std::uint8_t { NotVisited, No, Yes, Unreadable };

// Sorts places by their upper 32 bits, in three passes of 11 bits each
// (a sort by comparisons takes several times as long over a million).
void SortByUpperHalf(std::vector<std::uint64_t>& places)
{
    constexpr int Bits = 11;
    constexpr std::size_t Buckets = std::size_t(1) << Bits;
    std::vector<std::uint64_t> sorted(places.size());
    for (int shift = 32; shift < 64; shift += Bits) {
        std::array<std::size_t, Buckets> starts{};
        for (const std::uint64_t place : places)
            ++starts[place >> shift & (Buckets - 1)];
        std::size_t start = 0;
        for (std::size_t& bucket : starts)
            start += std::exchange(bucket, start);
        for (const std::uint64_t place : places)
            sorted[starts[place >> shift & (Buckets - 1)]++] = place;
        places.swap(sorted);
    }
}

// The records in the order of their file offsets, each as offset << 32 |
// index position, with every record's mark; one walk over the index. False
// when a node cannot be read: the index-order run then finds which records
// can.
bool FileOrder(KLXSortIndex& index, std::int32_t count, std::vector<std::uint64_t>& places,
               std::vector<std::uint8_t>& marked, std::vector<std::uint8_t>& answers)
{
    places.reserve(std::size_t(count));
    const bool walked = index.ReadPlaces([&](std::int32_t p, std::int32_t filePos, std::uint8_t selected) {
        if (filePos >= 0) {
            places.push_back(std::uint64_t(std::uint32_t(filePos)) << 32 | std::uint32_t(p));
            marked[std::size_t(p)] = selected != 0;
        } else {
            answers[std::size_t(p)] = Unreadable;
        }
    });
    if (!walked)
        return false;
    SortByUpperHalf(places);
    return true;
}

// The marks from the answers in index order, each mark set only where it
// changes, all in one call; the target's marks are those of the index.
void SetMarks(const std::vector<std::uint8_t>& answers, const std::vector<std::uint8_t>& marked, bool exclusive,
              TMarkTarget& marks, TSearchResult& result)
{
    std::vector<KLXMarkChange> changes;
    for (std::size_t p = 0; p < answers.size(); ++p) {
        if (answers[p] == Unreadable)
            ++result.Unreadable;
        if (answers[p] != Yes && answers[p] != No)
            continue;
        const bool hit = answers[p] == Yes;
        if ((exclusive || hit) && bool(marked[p]) != hit)
            changes.push_back({std::int32_t(p), std::uint8_t(hit)});
    }
    marks.SetMarks(changes);
    for (std::size_t p = 0; p < answers.size(); ++p)
        if (answers[p] == Yes)
            CountHit(std::int32_t(p), result, marks);
}

// The records visited in file order, which reads the data work copy from
// front to back, and the marks set afterwards in index order. False when a
// record's evaluation failed: no mark has changed then, and the index-order
// run finds the error at the same record as it always did.
bool RunInFileOrder(TKLXFileDataManager& data, QX_QueryCache& cache, bool exclusive, TMarkTarget& marks,
                    TSearchResult& result)
{
    const std::int32_t count = data.RecordCount();
    std::vector<std::uint64_t> places;
    std::vector<std::uint8_t> marked(std::size_t(count), 0), answers(std::size_t(count), NotVisited);
    if (!FileOrder(*data.Index(), count, places, marked, answers))
        return false;
    TProgressSteps progress;
    bool stop = false;
    std::int32_t visited = 0;
    for (std::size_t k = 0; k < places.size(); ++k) {
        TheHost().CheckUserAbort(stop);
        // The record some places ahead comes from memory while this one is judged.
        if (k + TKLXFileDataManager::ReadAheadDistance < places.size())
            data.PrefetchRecord(std::int64_t(places[k + TKLXFileDataManager::ReadAheadDistance] >> 32));
        const std::uint64_t place = places[k];
        const auto p = std::int32_t(place & 0xffffffffu);
        bool hit = false;
        if (!cache.LoadRecordAt(p, std::int32_t(place >> 32)))
            answers[std::size_t(p)] = Unreadable;
        else if (!Judge(cache, hit, result, p))
            return false;
        else
            answers[std::size_t(p)] = hit ? Yes : No;
        progress.Show(visited++, count);
        if (stop) {
            result.Stopped = true;
            break;
        }
    }
    SetMarks(answers, marked, exclusive, marks, result);
    return true;
}

} // namespace

TSearchResult RunSearch(TKLXFileDataManager& data, const char* query, bool exclusive, TMarkTarget& marks)
{
    TSearchResult result;
    QX_QueryCache cache(&data);
    cache.CacheOnly = 1;
    cache.ValuesOnDemand = true;
    if (const char* error = cache.Compile(query ? query : "")) {
        result.Error = error;
        result.ErrorRecord = 0;
        return result;
    }
    if (data.Index() && AnswersInAnyOrder(query ? query : "") && RunInFileOrder(data, cache, exclusive, marks, result))
        return result;
    return RunInIndexOrder(data, cache, exclusive, marks);
}
