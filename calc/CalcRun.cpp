#include "calc/CalcRun.h"

#include "calc/QueryCache.h"
#include "calc/StatementOrder.h"
#include "storage/documents/DataManager.h"
#include "storage/documents/DocumentHost.h"

#include <vector>

namespace {

// Evaluates the loaded record and writes back what it changed; false when
// the run ends here.
bool Calculate(QX_QueryCache& cache, TCalcResult& result)
{
    cache.RecordChanged = 0;
    bool truth = false;
    result.Error = cache.Evaluate(truth);
    result.Written = result.Error || cache.WriteBack();
    cache.ClearCache();
    return !result.Error && result.Written;
}

TCalcResult RunInIndexOrder(QX_QueryCache& cache, const char* compileError)
{
    TKLXFileDataManager& data = *cache.Manager();
    TCalcResult result;
    TProgressSteps progress;
    for (std::int32_t i = 0; i < data.RecordCount(); ++i) {
        cache.Position = i;
        if (compileError) {
            result.Error = compileError;
        } else if (!cache.LoadRecord()) {
            continue;
        } else if (Calculate(cache, result)) {
            progress.Show(i, data.RecordCount());
            continue;
        }
        result.ErrorRecord = i;
        break;
    }
    return result;
}

// After a record failed, only those before it in index order are visited,
// and at the end what changed at and after it is taken back. False when the
// index cannot be walked: the run in index order finds which records can
// be read.
bool RunInFileOrder(QX_QueryCache& cache, TCalcResult& result)
{
    TKLXFileDataManager& data = *cache.Manager();
    std::vector<std::uint64_t> places;
    if (!data.PlacesInFileOrder(places, [](std::int32_t, std::int32_t, std::uint8_t) {}))
        return false;
    std::int32_t end = data.RecordCount();
    TProgressSteps progress;
    for (std::size_t k = 0; k < places.size(); ++k) {
        const auto position = std::int32_t(places[k] & 0xffffffffu);
        if (position >= end || !cache.LoadRecordAt(position, std::int32_t(places[k] >> 32)))
            continue;
        TCalcResult one;
        if (!Calculate(cache, one) && !one.Written) {
            result.Written = false;
            break;
        }
        if (one.Error) {
            result.Error = one.Error;
            result.ErrorRecord = end = position;
        }
        progress.Show(std::int64_t(k), std::int64_t(places.size()));
    }
    if (result.Error)
        data.TakeBackUpdatesFrom(end);
    return true;
}

} // namespace

TCalcResult RunCalculation(QX_QueryCache& cache, const char* statement)
{
    TKLXFileDataManager& data = *cache.Manager();
    cache.ValuesOnDemand = true;
    const char* text = statement ? statement : "";
    const char* error = cache.Compile(text);
    TCalcResult result;
    data.BeginUpdates();
    if (error || !data.Index() || !ChangesInAnyOrder(text) || !RunInFileOrder(cache, result))
        result = RunInIndexOrder(cache, error);
    // The records written back go out from the batch now at the latest.
    result.Written = data.EndUpdates() && result.Written;
    return result;
}
