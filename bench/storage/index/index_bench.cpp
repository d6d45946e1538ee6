// The sort index at 100,000 and 1,000,000 records, one key and four keys,
// with the default cache budget (200,000 bytes) and with 16 MB: building by
// insertion in random key order, finding by key, reading by position and a
// full walk in order. Counters give node reads and writes and cache misses
// per operation, and index bytes per record.
#include "bench/BenchDirectory.h"
#include "storage/index/SortIndex.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>

namespace {

using SortIndex = BTREE<KLXSortStruct>;

constexpr std::int32_t kDefaultBudget = 200000;
constexpr std::int32_t kLargeBudget = 16 << 20;

// A directory for the index files, removed at exit (the 1M-record ones are
// hundreds of megabytes).
const std::filesystem::path& BenchDir()
{
    static const TBenchDirectory dir("kx_bench_storage_index");
    return dir.path;
}

// Record i's element: random letters as key 1; with four keys also a number
// (descending), a date and a second text.
KLXSortStruct RandomElement(std::mt19937& rng, int keys, std::int32_t i)
{
    // Every draw comes from rng in a fixed order, so a generator with the same seed yields the
    // same elements again; BM_FindByKey recreates its keys that way.
    std::uniform_int_distribution<int> letter('a', 'z');
    std::string text(8, ' ');
    for (char& c : text)
        c = char(letter(rng));
    KLXSortStruct e;
    e.SetKey(0, text);
    if (keys == 4) {
        e.SetKey(1, std::to_string(std::uniform_int_distribution<int>(0, 99999)(rng)) + ".5");
        e.numeric[1] = 1;
        e.ascending[1] = 0;
        // Gives 19000101 to 19100101 in steps of 100: at most 1,001 different values, so this key
        // repeats often.
        e.SetKey(2, std::to_string(19000101 + std::uniform_int_distribution<int>(0, 1000)(rng) * 100));
        e.numeric[2] = 1;
        e.SetKey(3, text.substr(0, 3));
    }
    e.filePos = i;
    return e;
}

// before must be a copy taken ahead of the timed loop, since only the difference to the current
// counters belongs to the measured operations. 300 more node reads over 100 operations show as 3
// reads/op; ops of 0 divides by 1.
void Report(benchmark::State& state, const SortIndex& index, const BtCacheStats& before, std::int64_t ops)
{
    const BtCacheStats& s = index.Stats();
    auto per = [&](std::int64_t v) { return benchmark::Counter(double(v) / double(ops ? ops : 1)); };
    state.counters["reads/op"] = per(s.nodeReads - before.nodeReads);
    state.counters["writes/op"] = per(s.nodeWrites - before.nodeWrites);
    state.counters["misses/op"] = per(s.misses - before.misses);
}

// Stops at the first failed insertion and succeeds only if Close does too. The seed differs for
// each size and key count (1000001 and 1000004 at 100,000 records), and BM_FindByKey must use the
// same formula.
bool Build(const std::string& path, std::int32_t n, int keys, std::int32_t budget, BtCacheStats* stats)
{
    SortIndex index(path.c_str(), 2);
    if (!index.IsOpen() || !index.SetBudget(budget))
        return false;
    std::mt19937 rng(std::uint32_t(n * 10 + keys));
    std::int32_t pos = 0;
    for (std::int32_t i = 0; i < n; ++i)
        if (!index.Insert(RandomElement(rng, keys, i), pos))
            return false;
    // Copied before Close, so node writes made by closing are not in the counters.
    if (stats)
        *stats = index.Stats();
    return index.Close();
}

// One index per size and key count, built once and kept for the look-ups.
const std::string& BuiltIndex(std::int32_t n, int keys)
{
    // An empty path marks a pair not built yet. References into a std::map stay valid when other
    // entries are added, so the returned path can be kept.
    static std::map<std::pair<std::int32_t, int>, std::string> built;
    auto& path = built[{n, keys}];
    if (path.empty()) {
        path = (BenchDir() / ("lookup_" + std::to_string(n) + "_" + std::to_string(keys) + ".kli")).string();
        // The large budget serves every build here, so the budget argument acts only on the
        // measured look-ups. LookUp's checks catch an incomplete index.
        Build(path, n, keys, kLargeBudget, nullptr);
    }
    return path;
}

void BM_Build(benchmark::State& state)
{
    auto n = std::int32_t(state.range(0));
    int keys = int(state.range(1));
    auto budget = std::int32_t(state.range(2));
    std::string path = (BenchDir() / "build.kli").string();
    BtCacheStats stats;
    // The time covers the whole of Build: making the random elements, opening and closing as well
    // as inserting.
    for (auto _ : state)
        if (!Build(path, n, keys, budget, &stats))
            state.SkipWithError("build failed");
    // The inverted rate is time per record: 2 s for 100,000 records shows as 20 microseconds.
    state.counters["time/record"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate |
                                                                    benchmark::Counter::kInvert);
    state.counters["reads/op"] = double(stats.nodeReads) / n;
    state.counters["writes/op"] = double(stats.nodeWrites) / n;
    state.counters["bytes/record"] = double(std::filesystem::file_size(path)) / n;
    std::filesystem::remove(path);
}

// operation does one look-up and returns false on failure. Building, opening and setting the
// budget come before the loop, so they are not timed.
template <class Operation>
void LookUp(benchmark::State& state, Operation operation)
{
    auto n = std::int32_t(state.range(0));
    int keys = int(state.range(1));
    SortIndex index(BuiltIndex(n, keys).c_str(), 3);
    if (!index.IsOpen() || index.Count() != n || !index.SetBudget(std::int32_t(state.range(2)))) {
        state.SkipWithError("no index");
        return;
    }
    std::mt19937 rng(7);
    BtCacheStats before = index.Stats();
    std::int64_t ops = 0;
    for (auto _ : state) {
        if (!operation(index, rng))
            state.SkipWithError("look-up failed");
        ++ops;
    }
    Report(state, index, before, ops);
}

void BM_FindByKey(benchmark::State& state)
{
    // Keys are those of the build: the same generator gives record i's keys.
    auto n = std::int32_t(state.range(0));
    int keys = int(state.range(1));
    std::vector<KLXSortStruct> probes;
    std::mt19937 build(std::uint32_t(n * 10 + keys));
    // Spreads the probes over the build: for 100,000 records the step is 24, taking records 0, 24,
    // 48 up to 98,280. n must be at least 4096, or the step would be 0.
    for (std::int32_t i = 0; i < n && probes.size() < 4096; ++i) {
        // Made for the skipped records too, because each element moves the generator on.
        KLXSortStruct e = RandomElement(build, keys, i);
        if (i % (n / 4096) == 0)
            probes.push_back(e);
    }
    std::size_t next = 0;
    LookUp(state, [&](SortIndex& index, std::mt19937&) {
        KLXSortStruct found;
        std::int32_t pos = 0;
        // Probes are used in turn, starting over after the last. They stand in insertion order,
        // which is random in key order, so successive finds go to unrelated keys.
        bool hit = index.Find(probes[next++ % probes.size()], found, pos);
        benchmark::DoNotOptimize(pos);
        return hit;
    });
}

void BM_ReadByPosition(benchmark::State& state)
{
    LookUp(state, [](SortIndex& index, std::mt19937& rng) {
        KLXSortStruct e;
        bool read = index.Read(std::uniform_int_distribution<std::int32_t>(0, index.Count() - 1)(rng), e);
        benchmark::DoNotOptimize(e.filePos);
        return read;
    });
}

void BM_WalkInOrder(benchmark::State& state)
{
    // One operation is the full walk, so the counters from Report are per walk, while time/record
    // is per record.
    LookUp(state, [](SortIndex& index, std::mt19937&) {
        KLXSortStruct e;
        for (std::int32_t p = 0; p < index.Count(); ++p)
            if (!index.Read(p, e))
                return false;
        benchmark::DoNotOptimize(e.filePos);
        return true;
    });
    state.counters["time/record"] = benchmark::Counter(double(state.range(0)),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// Gives eight cases; the order inside Args is the one in which the benchmarks read range(0),
// range(1) and range(2).
void Sizes(benchmark::internal::Benchmark* b)
{
    for (std::int64_t n : {100000, 1000000})
        for (std::int64_t keys : {1, 4})
            for (std::int64_t budget : {kDefaultBudget, kLargeBudget})
                b->Args({n, keys, budget});
    b->ArgNames({"records", "keys", "budget"});
}

BENCHMARK(BM_Build)->Apply(Sizes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindByKey)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadByPosition)->Apply(Sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkInOrder)->Apply(Sizes)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
