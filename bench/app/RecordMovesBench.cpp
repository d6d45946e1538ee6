// The record view's moves on a document of 1,000,000 records with a Text,
// a Zahl and a Datum field: the next record (F6) and record n (GoToRecord
// to a random position), each with the store of the record left and the
// record text, and without redisplay: the field views here only take the
// values (the views that draw them are Win32 windows).
#include "app/RecordViewCore.h"
#include "bench/app/BenchRecords.h"
#include "storage/documents/DataManager.h"
#include "storage/documents/DocumentHost.h"
#include "tests/common/ScratchDirectory.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr std::int32_t kRecords = 1000000;

// Field views that keep what they are given and are never edited.
class TBareRecordView : public TRecordViewCore {
public:
    using TRecordViewCore::TRecordViewCore;
    string Text;

protected:
    void StoreFieldViews() override {}
    void ShowFieldValues() override {}
    void ClearFieldViews() override {}
    void ClearModifiedMarks() override {}
    bool IsModified() override { return false; }
    void SetModifiedMark() override {}
    bool IsEditMode() const override { return false; }
    void UpdateRecordText() override { Text = RecordText(CurrentRecord, RecordCount()); }
};

// The scratch directory also takes the work copies; it goes last.
struct TBenchDocument {
    kx_test::ScratchDirectory Scratch;
    TPlainDocumentOwner Owner{Scratch.Path("Moves.KLX").c_str()};
    TKLXFileDataManager Manager{&Owner};
    TBareRecordView View{Manager};
};

// Made once: the records go in with keys in random order.
TBenchDocument& Document()
{
    static std::unique_ptr<TBenchDocument> document = [] {
        auto made = std::make_unique<TBenchDocument>();
        TKLXFileDataManager& m = made->Manager;
        if (!m.Open(nullptr))
            std::abort();
        AppendBenchRecords(m, kRecords);
        if (!made->View.GoToRecord(0, true, true))
            std::abort();
        return made;
    }();
    return *document;
}

// F6: the enabler asks, the move stores and reads the next record.
void BM_NextRecord(benchmark::State& state)
{
    TBareRecordView& view = Document().View;
    view.GoToRecord(kRecords / 2, true, false);
    for (auto _ : state) {
        if (!view.CanMoveBy(1))
            view.GoToRecord(0, true, false);
        if (!view.GoToRecord(1, false, true))
            state.SkipWithError("the next record cannot be read");
    }
    state.counters["records"] = double(view.RecordCount());
}
BENCHMARK(BM_NextRecord)->Unit(benchmark::kMicrosecond);

void BM_GoToRecord(benchmark::State& state)
{
    TBareRecordView& view = Document().View;
    std::mt19937 random(17);
    std::uniform_int_distribution<std::int32_t> position(0, kRecords - 1);
    for (auto _ : state) {
        if (!view.GoToRecord(position(random), true, true))
            state.SkipWithError("a record cannot be read");
    }
    state.counters["records"] = double(view.RecordCount());
}
BENCHMARK(BM_GoToRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
