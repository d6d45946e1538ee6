// Paging through the record list of a document of 1,000,000 records with a
// Text, a Zahl and a Datum field: every page reads what the list's painter
// asks of its data source for each shown row (validity, mark, the three
// cells) and the status line's row title. One iteration is one page.
#include "bench/app/BenchRecords.h"
#include "storage/documents/DataManager.h"
#include "storage/documents/DocumentHost.h"
#include "tests/common/ScratchDirectory.h"
#include "views/list/ListWindowData.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>

namespace {

constexpr std::int32_t kRecords = 1000000;
constexpr std::int32_t kColumns = 3;

struct TBenchDocument {
    kx_test::ScratchDirectory Scratch;
    TPlainDocumentOwner Owner{Scratch.Path("Liste.KLX").c_str()};
    TKLXFileDataManager Manager{&Owner};
    TKLXListWindowData Data{Manager, nullptr};
};

TBenchDocument& Document()
{
    static std::unique_ptr<TBenchDocument> document = [] {
        auto made = std::make_unique<TBenchDocument>();
        TKLXFileDataManager& m = made->Manager;
        if (!m.Open(nullptr))
            std::abort();
        AppendBenchRecords(m, kRecords);
        m.Head.Header.ListColumnCount = kColumns;
        return made;
    }();
    return *document;
}

// What the painter reads for one page from top; the bytes of text seen.
std::size_t ReadPage(TListWindowData& data, std::int32_t top, std::int32_t rows)
{
    std::size_t bytes = 0;
    for (std::int32_t r = top; r < top + rows && data.IsValidRecord(r); ++r) {
        bytes += data.IsSelected(r);
        for (std::int16_t c = 0; c < kColumns; ++c)
            if (const char* text = data.GetCellText(data.GetColumnId(c), r))
                bytes += std::strlen(text);
    }
    string title;
    data.GetRowTitle(top, title);
    return bytes + title.length();
}

// PgDn after PgDn from the first record, wrapping at the end.
void BM_ListPageDown(benchmark::State& state)
{
    TBenchDocument& doc = Document();
    const auto rows = std::int32_t(state.range(0));
    std::int32_t top = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadPage(doc.Data, top, rows));
        top += rows - 1;
        if (top + rows > kRecords)
            top = 0;
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.SetLabel("one page of rows x 3 cells");
}
BENCHMARK(BM_ListPageDown)->Arg(12)->Arg(40)->Unit(benchmark::kMicrosecond);

// The thumb dragged anywhere: pages at random tops.
void BM_ListPageAtRandom(benchmark::State& state)
{
    TBenchDocument& doc = Document();
    const auto rows = std::int32_t(state.range(0));
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int32_t> tops(0, kRecords - rows);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadPage(doc.Data, tops(random), rows));
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ListPageAtRandom)->Arg(12)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
