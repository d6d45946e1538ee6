// The engine alone: a statement compiled once and evaluated over 100,000
// in-memory records, as a search or a calculation over all records does
// (loading a record here only points the host at it); and compiling long
// statements.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "calc/QueryExpr.h"

namespace {

constexpr int kRecords = 100000;

struct Record {
    std::string name, amount, date, result;
};

std::vector<Record> MakeRecords() {
    static const char* const names[] = {"Meier", "Schmidt", "Weiss", "Becker", "Neumann", "Hoffmann"};
    std::mt19937 random(7);
    std::vector<Record> records(kRecords);
    for (Record& r : records) {
        r.name = names[random() % 6];
        r.amount = std::to_string(random() % 100000 / 100.0);
        char date[16];
        std::snprintf(date, sizeof date, "%u.%u.%u", 1 + random() % 28, 1 + random() % 12, 1980 + random() % 30);
        r.date = date;
    }
    return records;
}

// Fields Name, Betrag, Datum and Ergebnis of the current record; a date
// conversion like the program's own, so that dates compare as numbers.
class RecordHost : public QueryExpr {
public:
    explicit RecordHost(std::vector<Record>& records) : records_(records) {
        DefineField("Name", false, 0);
        DefineField("Betrag", false, 1);
        DefineField("Datum", false, 2);
        DefineField("Ergebnis", false, 3);
        DefineFunction("TextZuDatum", false, TextToDate, this, 1);
    }
    void Load(int index) { current_ = &records_[index]; }

    const char* GetFieldValue(const char** text, uint16_t index) override {
        *text = Field(index).c_str();
        return nullptr;
    }
    const char* SetFieldValue(uint16_t index, const char* text) override {
        Field(index) = text;
        return nullptr;
    }

private:
    std::string& Field(uint16_t index) {
        switch (index) {
        case 0: return current_->name;
        case 1: return current_->amount;
        case 2: return current_->date;
        default: return current_->result;
        }
    }
    static const char* TextToDate(const char** result, void* self, const char* text, const char*, const char*,
                                  const char*) {
        unsigned day = 0, month = 0, year = 0;
        std::sscanf(text, "%u.%u.%u", &day, &month, &year);
        auto* host = static_cast<RecordHost*>(self);
        std::snprintf(host->date_, sizeof host->date_, "%04u%02u%02u", year, month, day);
        *result = host->date_;
        return nullptr;
    }

    std::vector<Record>& records_;
    Record* current_ = nullptr;
    char date_[16] = "";
};

// One pass of the statement over all records; counts the records it held for.
void OverAllRecords(benchmark::State& state, const char* statement) {
    std::vector<Record> records = MakeRecords();
    RecordHost host(records);
    if (const char* error = host.Compile(statement)) {
        state.SkipWithError(error);
        return;
    }
    int64_t hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (int i = 0; i < kRecords; ++i) {
            host.Load(i);
            bool truth = false;
            if (const char* error = host.Evaluate(truth)) {
                state.SkipWithError(error);
                return;
            }
            hits += truth;
        }
    }
    state.counters["hits"] = double(hits);
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_TextContains(benchmark::State& state) { OverAllRecords(state, "Name *= \"ei\";"); }
void BM_NumberComparison(benchmark::State& state) { OverAllRecords(state, "#Betrag > 500;"); }
void BM_DateComparison(benchmark::State& state) {
    OverAllRecords(state, "TextZuDatum(Datum) >= 19960101;");
}
void BM_CalculationAssigningAField(benchmark::State& state) {
    OverAllRecords(state, "wenn #Betrag > 500 dann Ergebnis := Betrag * 2; sonst Ergebnis := \"klein\"; 1;");
}

// Compile time of a calculation of about n tokens: a list of statements
// like "wenn #Betrag > 500 dann Ergebnis := Betrag * 2; sonst x := x + 1;"
// (19 tokens each). A statement list has no depth limit, so every size
// compiles; a failed compilation is reported, not timed.
void BM_CompileTokens(benchmark::State& state) {
    static const char kStatement[] = "wenn #Betrag > 500 dann Ergebnis := Betrag * 2; sonst x := x + 1; ";
    constexpr int64_t kTokensPerStatement = 19;
    std::string statement;
    for (int64_t tokens = 0; tokens < state.range(0); tokens += kTokensPerStatement) statement += kStatement;
    std::vector<Record> records = MakeRecords();
    RecordHost host(records);
    host.DefineNumberVariable("x", false, 0);
    if (const char* error = host.Compile(statement.c_str())) {
        state.SkipWithError(error);
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(host.Compile(statement.c_str()));
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_TextContains)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NumberComparison)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DateComparison)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalculationAssigningAField)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileTokens)->RangeMultiplier(10)->Range(10, 10000)->Complexity(benchmark::oN);

}  // namespace
