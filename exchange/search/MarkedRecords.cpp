/*
 * Steps through record positions to find or delete marked records, showing progress and testing
 * for a user stop at each step. FindMarked only reads the marks; DeleteMarkedRecords shortens the
 * document while walking it, and PositionAfterDelete then gives a position that still exists.
 */
#include "exchange/search/MarkedRecords.h"

#include "exchange/search/SearchRun.h"
#include "storage/documents/DataManager.h"
#include "storage/documents/DocumentHost.h"
#include "storage/utils/Host.h"

#include <algorithm>

std::int32_t FindMarked(TMarkTarget& marks, std::int32_t count, std::int32_t start, bool forward)
{
    TProgressSteps progress;
    const std::int32_t step = forward ? 1 : -1;
    bool stop = false;
    std::int32_t found = -1;
    // The clamp saves empty steps: start 500 with 10 records begins at 10 and, going back, tests 9
    // next.
    for (std::int32_t p = std::clamp(start, -1, count); forward ? p < count : p >= 0; p += step) {
        TheHost().CheckUserAbort(stop);
        if (p >= 0 && p < count && marks.IsMarked(p)) {
            found = p;
            break;
        }
        progress.Show(std::max(p, std::int32_t(0)), count);
        if (stop)
            break;
    }
    return found;
}

TDeleteResult DeleteMarkedRecords(TKLXFileDataManager& data)
{
    TDeleteResult result;
    TProgressSteps progress;
    std::int32_t n = data.RecordCount();
    bool stop = false;
    for (std::int32_t p = 0; p < n; ++p) {
        TheHost().CheckUserAbort(stop);
        if (data.IsSelected(p) && data.DeleteRecord(p)) {
            // Cancels the loop's ++p: after deleting 3, p goes to 2 and back to 3, where the old
            // record 4 now stands.
            --p;
            --n;
            ++result.Deleted;
        }
        // p is -1 after the first record went.
        progress.Show(std::max(p, std::int32_t(0)), n);
        if (stop) {
            result.Stopped = true;
            break;
        }
    }
    return result;
}

std::int32_t PositionAfterDelete(std::int32_t position, std::int32_t count)
{
    // Tested first because clamp needs an upper bound that is not below 0.
    if (count <= 0)
        return -1;
    return std::clamp(position, std::int32_t(0), count - 1);
}
