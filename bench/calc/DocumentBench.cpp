// A query and a calculation over a 100,000-record document on disk, as the
// search and the calculation over all records run them, with the cost per
// record split into loading it, evaluating the statement and writing the
// record back.
#include <benchmark/benchmark.h>

#include "calc/QueryCache.h"
#include "calc/SymbolTable.h"
#include "storage/utils/Host.h"
#include "tests/calc/CalcDocument.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace calc_document;

namespace {

constexpr int kRecords = 100000;

std::vector<Person> MakePeople()
{
    static const char* const names[] = {"Meier", "Schmidt", "Weiss", "Becker", "Neumann", "Hoffmann"};
    static const char* const colours[] = {"rot", "blau", "gelb"};
    // The fixed seed gives every run of the same build the same people, so the hits counter stays
    // comparable.
    std::mt19937 random(7);
    std::vector<Person> people(kRecords);
    for (Person& p : people) {
        p.name = names[random() % 6] + std::to_string(random() % 1000);
        p.active = std::to_string(random() % 2);
        // 0 to 999.99 in steps of 0.01, written with six decimals: 12345 becomes "123.450000".
        // About half the amounts pass the query's #Betrag > 500.
        p.amount = std::to_string(random() % 100000 / 100.0);
        // Days stop at 28, so the date exists in every month.
        p.born = std::to_string(1 + random() % 28) + "." + std::to_string(1 + random() % 12) + "." +
                 std::to_string(1900 + random() % 100);
        p.colour = colours[random() % 3];
    }
    return people;
}

struct Document {
    Document()
    {
        if (!MakeDocument(path, MakePeople()))
            std::abort();
    }
    // Declared before path, whose initialiser uses it; both are ready when the constructor's body
    // writes the document.
    Scratch scratch;
    std::string path = scratch.Path("Gross.KLX");
};

Document& TheDocument()
{
    // Built at the first call and shared by both benchmarks, so the 100,000 records are written
    // once and outside the timed loops.
    static Document document;
    return document;
}

using Clock = std::chrono::steady_clock;

// One pass over all records; the time of each phase per record in the
// counters.
void RunPass(benchmark::State& state, const char* statement, bool cacheOnly)
{
    ResetGlobalSymbolTable();
    TPlainDocumentOwner owner(TheDocument().path.c_str());
    TKLXFileDataManager m(&owner);
    if (!m.Open(nullptr) || m.RecordCount() != kRecords) {
        state.SkipWithError("document not opened");
        return;
    }
    // The braces start the sums at zero; a bare duration would hold an indeterminate value.
    Clock::duration load{}, evaluate{}, writeBack{};
    std::int64_t hits = 0, records = 0;
    for (auto _ : state) {
        // Construction and compilation count in the benchmark's own time but in none of the three
        // phase counters.
        QX_QueryCache cache(&m);
        cache.CacheOnly = cacheOnly;
        if (cache.Compile(statement)) {
            state.SkipWithError("statement not compiled");
            return;
        }
        for (std::int32_t i = 0; i < m.RecordCount(); ++i) {
            const auto t0 = Clock::now();
            cache.Position = i;
            cache.LoadRecord();
            // Cleared between loading and evaluating, so a change flagged when WriteBack runs
            // comes from this record's statement.
            cache.RecordChanged = 0;
            const auto t1 = Clock::now();
            bool truth = false;
            if (cache.Evaluate(truth)) {
                state.SkipWithError("evaluation failed");
                return;
            }
            hits += truth;
            // Each clock reading ends one phase and starts the next: counting the hit falls into
            // evaluate, ClearCache into write-back.
            const auto t2 = Clock::now();
            cache.WriteBack();
            cache.ClearCache();
            const auto t3 = Clock::now();
            load += t1 - t0;
            evaluate += t2 - t1;
            writeBack += t3 - t2;
            ++records;
        }
    }
    // Averages over every record visited: 50 ms of loading over 100,000 records gives 500 ns.
    auto perRecord = [&](Clock::duration d) {
        return double(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count()) / double(records);
    };
    state.counters["load_ns"] = perRecord(load);
    state.counters["evaluate_ns"] = perRecord(evaluate);
    state.counters["write_back_ns"] = perRecord(writeBack);
    state.counters["hits"] = double(hits);
    state.SetItemsProcessed(records);
}

void BM_QueryOverDocument(benchmark::State& state)
{
    RunPass(state, "Name *= \"Meier\" und #Betrag > 500 oder #Geboren >= 19990101;", true);
}
// With a single iteration hits is the count of one pass; the sum is not reset between iterations.
BENCHMARK(BM_QueryOverDocument)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CalculationOverDocument(benchmark::State& state)
{
    RunPass(state, "Betrag := #Betrag + 1; wenn #Aktiv = 1 dann Brief := \"brief.txt\";", false);
}
BENCHMARK(BM_CalculationOverDocument)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
