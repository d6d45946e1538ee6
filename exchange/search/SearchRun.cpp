#include "exchange/search/SearchRun.h"

#include "calc/QueryCache.h"
#include "storage/documents/DataManager.h"
#include "storage/documents/DocumentHost.h"
#include "storage/utils/Host.h"

bool TIndexMarks::IsMarked(std::int32_t record) { return Data.IsSelected(record); }

void TIndexMarks::SetMark(std::int32_t record, bool mark) { Data.SetSelected(record, mark ? 1 : 0); }

TSearchResult RunSearch(TKLXFileDataManager& data, const char* query, bool exclusive, TMarkTarget& marks)
{
    TSearchResult result;
    QX_QueryCache cache(&data);
    cache.CacheOnly = 1;
    if (const char* error = cache.Compile(query ? query : "")) {
        result.Error = error;
        result.ErrorRecord = 0;
        return result;
    }
    TProgressSteps progress;
    bool stop = false;
    for (std::int32_t i = 0; i < data.RecordCount(); ++i) {
        TheHost().CheckUserAbort(stop);
        cache.Position = i;
        if (!cache.LoadRecord()) {
            ++result.Unreadable;
        } else {
            bool hit = false;
            const char* error = cache.Evaluate(hit);
            cache.ClearCache();
            if (error) {
                result.Error = error;
                result.ErrorRecord = i;
                break;
            }
            if (exclusive || hit)
                marks.SetMark(i, hit);
            if (hit) {
                if (result.First < 0)
                    result.First = i;
                marks.Found(++result.Found);
            }
        }
        progress.Show(i, data.RecordCount());
        if (stop) {
            result.Stopped = true;
            break;
        }
    }
    return result;
}
