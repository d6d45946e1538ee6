#include "exchange/search/SearchRun.h"

#include "calc/QueryCache.h"
#include "calc/Scanner.h"
#include "calc/StatementOrder.h"
#include "storage/documents/DataManager.h"
#include "storage/documents/DocumentHost.h"
#include "storage/index/SortIndex.h"
#include "storage/utils/FileLookup.h"
#include "storage/utils/Host.h"
#include "storage/utils/ResString.h"
#include "support/Collate.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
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

// Deferred: left by a thread of the run, for the run's own binding.
enum Answer : std::uint8_t { NotVisited, No, Yes, Unreadable, Deferred };

// Whether name is the identifier of a field in use whose text is the text
// as stored (the first such field when several share it, as the binding
// defines them).
bool NamesStoredText(const TKLXFileDataManager& data, const char* name)
{
    for (std::uint16_t i = 0; i < data.UsedFieldCount; ++i) {
        const KLXFieldInfoStruct& layout = data.Head.Layouts[data.UsedFields[i]];
        string identifier;
        MakeIdentifier(layout.Title, identifier);
        if (std::strcmp(identifier.c_str(), name) == 0)
            return KLXFieldData::TextAsStored(layout);
    }
    return false;
}

// True when the records may be judged on several threads: every token of
// the query a text, a comparison, a search, ^, &, und, oder, nicht, a
// parenthesis or the name of a field whose text is as stored. Nothing
// then calls a function, reads a field by number, counts or keeps a
// value, whose evaluation could touch what all threads share.
bool JudgedOnFieldTexts(const TKLXFileDataManager& data, const char* query)
{
    static constexpr std::uint16_t Allowed[] = {
        QX_Tok::Text,         QX_Tok::And,     QX_Tok::Or,       QX_Tok::Not,    QX_Tok::Less,
        QX_Tok::LessEqual,    QX_Tok::Equal,   QX_Tok::NotEqual, QX_Tok::GreaterEqual,
        QX_Tok::Greater,      QX_Tok::Contains, QX_Tok::Upcase,  QX_Tok::LParen, QX_Tok::RParen,
        QX_Tok::Concat,       QX_Tok::Semicolon};
    return EveryToken(query, [&data](const QX_Token& token) {
        return token.error == QX_ErrDefs::errUnknownIdent
                   ? NamesStoredText(data, token.text)
                   : !token.error && std::find(std::begin(Allowed), std::end(Allowed), token.code) != std::end(Allowed);
    });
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

// The record some places ahead comes from memory while the one at k is
// judged.
void FetchAhead(TKLXFileDataManager& data, const std::vector<std::uint64_t>& places, std::size_t k, std::size_t end)
{
    if (k + TKLXFileDataManager::ReadAheadDistance < end)
        data.PrefetchRecord(std::int64_t(places[k + TKLXFileDataManager::ReadAheadDistance] >> 32));
}

// One thread's share of a round: the places from first to end, on a
// binding of its own that reads only what the view holds.
void JudgeHeld(TKLXFileDataManager& data, QX_QueryCache& cache, const std::vector<std::uint64_t>& places,
               std::size_t first, std::size_t end, std::vector<std::uint8_t>& visits)
{
    for (std::size_t k = first; k < end; ++k) {
        FetchAhead(data, places, k, end);
        const std::uint64_t place = places[k];
        bool hit = false;
        const bool judged = cache.LoadRecordAt(std::int32_t(place & 0xffffffffu), std::int32_t(place >> 32)) &&
                            !cache.Evaluate(hit);
        cache.ClearCache();
        visits[k] = judged ? (hit ? Yes : No) : Deferred;
    }
}

// Judging on several threads: in rounds, each thread (the run's one of
// them) judging a share of the round on its own binding; between the
// rounds, with no other thread running, the run's thread alone takes the
// stop test and shows the gauge. A record a thread could not judge is
// Deferred. False when the query is not for it or the bindings cannot be
// made; then nothing was visited.
bool JudgeOnThreads(TKLXFileDataManager& data, const char* query, const std::vector<std::uint64_t>& places,
                    std::vector<std::uint8_t>& visits, TSearchResult& result)
{
    constexpr std::size_t PlacesPerShare = 16384;
    constexpr unsigned MostThreads = 8;
    const std::size_t threads =
        std::min<std::size_t>({MostThreads, std::thread::hardware_concurrency(), places.size() / PlacesPerShare});
    if (threads < 2 || !JudgedOnFieldTexts(data, query) || !data.HoldRecords())
        return false;
    std::vector<std::unique_ptr<QX_QueryCache>> caches;
    for (std::size_t t = 0; t < threads; ++t) {
        caches.push_back(std::make_unique<QX_QueryCache>(&data));
        QX_QueryCache& cache = *caches.back();
        cache.CacheOnly = 1;
        cache.ValuesOnDemand = cache.HeldOnly = true;
        if (cache.Compile(query))
            return false;
    }
    TProgressSteps progress;
    const std::size_t round = threads * PlacesPerShare;
    for (std::size_t start = 0; start < places.size(); start += round) {
        const std::size_t end = std::min(places.size(), start + round);
        const auto share = [&](std::size_t t) { return start + (end - start) * t / threads; };
        std::vector<std::thread> workers;
        try {
            for (std::size_t t = 1; t < threads; ++t)
                workers.emplace_back(JudgeHeld, std::ref(data), std::ref(*caches[t]), std::cref(places), share(t),
                                     share(t + 1), std::ref(visits));
        } catch (const std::system_error&) {
            // What no thread took is judged in turn afterwards.
        }
        JudgeHeld(data, *caches[0], places, share(0), share(1), visits);
        for (std::thread& worker : workers)
            worker.join();
        bool stop = false;
        TheHost().CheckUserAbort(stop);
        progress.Show(std::int64_t(end), std::int64_t(places.size()));
        if (stop) {
            result.Stopped = true;
            break;
        }
    }
    return true;
}

// The places not yet judged (NotVisited or Deferred) one after the other
// on the run's binding. False when a record's evaluation failed.
bool JudgeInTurn(TKLXFileDataManager& data, QX_QueryCache& cache, const std::vector<std::uint64_t>& places,
                 std::vector<std::uint8_t>& visits, TSearchResult& result)
{
    TProgressSteps progress;
    bool stop = false;
    for (std::size_t k = 0; k < places.size(); ++k) {
        if (visits[k] != NotVisited && visits[k] != Deferred)
            continue;
        TheHost().CheckUserAbort(stop);
        FetchAhead(data, places, k, places.size());
        const std::uint64_t place = places[k];
        const auto p = std::int32_t(place & 0xffffffffu);
        bool hit = false;
        if (!cache.LoadRecordAt(p, std::int32_t(place >> 32)))
            visits[k] = Unreadable;
        else if (!Judge(cache, hit, result, p))
            return false;
        else
            visits[k] = hit ? Yes : No;
        progress.Show(std::int64_t(k), std::int64_t(places.size()));
        if (stop) {
            result.Stopped = true;
            break;
        }
    }
    return true;
}

// The records visited in file order, which reads the data work copy from
// front to back, and the marks set afterwards in index order. False when a
// record's evaluation failed: no mark has changed then, and the index-order
// run finds the error at the same record as it always did.
bool RunInFileOrder(TKLXFileDataManager& data, QX_QueryCache& cache, const char* query, bool exclusive,
                    TMarkTarget& marks, TSearchResult& result)
{
    const std::int32_t count = data.RecordCount();
    std::vector<std::uint64_t> places;
    std::vector<std::uint8_t> marked(std::size_t(count), 0), answers(std::size_t(count), NotVisited);
    const bool walked = data.PlacesInFileOrder(places, [&](std::int32_t p, std::int32_t filePos, std::uint8_t selected) {
        if (filePos >= 0)
            marked[std::size_t(p)] = selected != 0;
        else
            answers[std::size_t(p)] = Unreadable;
    });
    if (!walked)
        return false;
    std::vector<std::uint8_t> visits(places.size(), NotVisited);
    JudgeOnThreads(data, query, places, visits, result);
    if (!result.Stopped && !JudgeInTurn(data, cache, places, visits, result))
        return false;
    for (std::size_t k = 0; k < places.size(); ++k)
        if (visits[k] != NotVisited && visits[k] != Deferred)
            answers[places[k] & 0xffffffffu] = visits[k];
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
    const char* const text = query ? query : "";
    if (const char* error = cache.Compile(text)) {
        result.Error = error;
        result.ErrorRecord = 0;
        return result;
    }
    if (data.Index() && AnswersInAnyOrder(text) && RunInFileOrder(data, cache, text, exclusive, marks, result))
        return result;
    return RunInIndexOrder(data, cache, exclusive, marks);
}
