// A document of 10 fields at 100,000 and 1,000,000 records, with the
// default record buffer and index budget: appending every record, opening
// and saving the document, reading every record in index order, updating
// and deleting 10,000 records, and reorganising. Each step is one
// benchmark on the document the step before left on disk; the counters
// give records per second and the process's peak resident memory so far,
// which counts the pages of the data work copy that records were read
// through (its mapped view).
#include "bench/BenchDirectory.h"
#include "storage/documents/DataManager.h"
#include "storage/documents/DocumentHost.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/resource.h>

namespace {

constexpr int kFields = 10;
constexpr std::int32_t kChanged = 10000;

// The documents and work copies, removed at exit (the 1M-record set takes
// gigabytes).
const std::filesystem::path& BenchDir()
{
    static const TBenchDirectory dir("kx_bench_storage_documents");
    return dir.path;
}

std::string DocumentPath(std::int64_t records)
{
    return (BenchDir() / ("Bench" + std::to_string(records) + ".KLX")).string();
}

void SetPeakMemory(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
}

// Record i: a name in random order as the sort key, a number, a date and
// seven short texts.
void SetRecord(TKLXFileDataManager& m, std::uint32_t i)
{
    std::uint32_t key = i * 2654435761u;
    char text[32];
    std::snprintf(text, sizeof text, "Name%010u", key);
    m.Values[0].Text = text;
    std::snprintf(text, sizeof text, "%u.%02u", i % 100000, i % 100);
    m.Values[1].Text = text;
    std::snprintf(text, sizeof text, "%u.%u.%u", 1 + i % 28, 1 + i % 12, 1950 + i % 70);
    m.Values[2].Text = text;
    for (int f = 3; f < kFields; ++f) {
        std::snprintf(text, sizeof text, "Wert %u/%d", i, f);
        m.Values[f].Text = text;
    }
}

void SetLayouts(TKLXFileDataManager& m)
{
    const std::uint16_t types[kFields] = {FieldText, FieldNumber, FieldDate};
    for (int f = 0; f < kFields; ++f) {
        m.Head.Layouts[f].InUse = 1;
        m.Head.Layouts[f].Type = types[f];
    }
}

void Finish(benchmark::State& state, std::int64_t items)
{
    state.SetItemsProcessed(items);
    SetPeakMemory(state);
}

void BM_Append(benchmark::State& state)
{
    const std::int64_t n = state.range(0);
    for (auto _ : state) {
        std::filesystem::remove(DocumentPath(n));
        std::filesystem::remove(std::filesystem::path(DocumentPath(n)).replace_extension(".KLI"));
        TPlainDocumentOwner owner(DocumentPath(n).c_str());
        TKLXFileDataManager m(&owner);
        if (!m.Open(nullptr))
            state.SkipWithError("open failed");
        SetLayouts(m);
        for (std::int64_t i = 0; i < n; ++i) {
            SetRecord(m, std::uint32_t(i));
            std::int32_t position;
            if (!m.AppendRecord(position, false))
                state.SkipWithError("append failed");
        }
        state.PauseTiming();
        if (!m.Save())
            state.SkipWithError("save failed");
        state.ResumeTiming();
    }
    Finish(state, n);
}

void BM_OpenAndSave(benchmark::State& state)
{
    const std::int64_t n = state.range(0);
    for (auto _ : state) {
        TPlainDocumentOwner owner(DocumentPath(n).c_str());
        TKLXFileDataManager m(&owner);
        if (!m.Open(nullptr) || m.RecordCount() != n || !m.Save())
            state.SkipWithError("open or save failed");
    }
    Finish(state, n);
}

void BM_ReadInIndexOrder(benchmark::State& state)
{
    const std::int64_t n = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        TPlainDocumentOwner owner(DocumentPath(n).c_str());
        TKLXFileDataManager m(&owner);
        if (!m.Open(nullptr))
            state.SkipWithError("open failed");
        state.ResumeTiming();
        for (std::int32_t i = 0; i < m.RecordCount(); ++i)
            if (!m.ReadRecord(i, false))
                state.SkipWithError("read failed");
    }
    Finish(state, n);
}

// Updates, then deletes, 10,000 records at random positions, then
// reorganises; each step is timed into its own counter.
void BM_UpdateDeleteReorganize(benchmark::State& state)
{
    const std::int64_t n = state.range(0);
    std::mt19937 random(7);
    for (auto _ : state) {
        state.PauseTiming();
        TPlainDocumentOwner owner(DocumentPath(n).c_str());
        TKLXFileDataManager m(&owner);
        if (!m.Open(nullptr))
            state.SkipWithError("open failed");
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        for (std::int32_t k = 0; k < kChanged; ++k) {
            std::int32_t p = std::int32_t(random() % std::uint32_t(m.RecordCount()));
            if (!m.ReadRecord(p, false))
                state.SkipWithError("read failed");
            m.Values[3].Text = "geändert";
            if (!m.UpdateRecord(p))
                state.SkipWithError("update failed");
        }
        auto updated = std::chrono::steady_clock::now();
        for (std::int32_t k = 0; k < kChanged; ++k)
            if (!m.DeleteRecord(std::int32_t(random() % std::uint32_t(m.RecordCount()))))
                state.SkipWithError("delete failed");
        auto deleted = std::chrono::steady_clock::now();
        if (!m.Reorganize() || m.RecordCount() != n - kChanged)
            state.SkipWithError("reorganize failed");
        auto reorganized = std::chrono::steady_clock::now();
        using ms = std::chrono::duration<double, std::milli>;
        state.counters["update_ms"] = ms(updated - start).count();
        state.counters["delete_ms"] = ms(deleted - updated).count();
        state.counters["reorganize_ms"] = ms(reorganized - deleted).count();
    }
    Finish(state, 2 * kChanged + n);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
}

// Registered in the order of a document's life: each step uses the file
// set the one before left.
BENCHMARK(BM_Append)->Apply(Sizes);
BENCHMARK(BM_OpenAndSave)->Apply(Sizes);
BENCHMARK(BM_ReadInIndexOrder)->Apply(Sizes);
BENCHMARK(BM_UpdateDeleteReorganize)->Apply(Sizes);

}  // namespace
