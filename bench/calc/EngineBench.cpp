// The engine alone: one statement compiled once and evaluated many times
// against an in-memory host of 64 fields, as a search or a calculation over
// all records does; and compiling long statements.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "calc/QueryExpr.h"

namespace {

class BenchHost : public QueryExpr {
public:
    BenchHost() {
        for (int i = 0; i < 64; ++i) {
            fields_[i] = "Text " + std::to_string(i);
            DefineField(("F" + std::to_string(i)).c_str(), false, i);
        }
        fields_[0] = "Meier";
        fields_[1] = "250.75";
        fields_[2] = "19960105";
        DefineField("Name", false, 0);
        DefineField("Betrag", false, 1);
        DefineField("Datum", false, 2);
        DefineFunction("SuchWort", false, SearchWord, this, 0);
    }

    const char* GetFieldValue(const char** text, uint16_t index) override {
        *text = fields_[index].c_str();
        return nullptr;
    }
    const char* SetFieldValue(uint16_t index, const char* text) override {
        fields_[index] = text;
        return nullptr;
    }

private:
    static const char* SearchWord(const char** result, void*, const char*, const char*, const char*, const char*) {
        *result = "ei";
        return nullptr;
    }

    std::string fields_[64];
};

void RunStatement(benchmark::State& state, const char* statement) {
    BenchHost host;
    if (const char* error = host.Compile(statement)) {
        state.SkipWithError(error);
        return;
    }
    std::unique_ptr<char[]> text;
    for (auto _ : state) {
        if (const char* error = host.EvaluateText(text)) {
            state.SkipWithError(error);
            return;
        }
        benchmark::DoNotOptimize(text.get());
    }
}

void BM_QueryEquals(benchmark::State& state) { RunStatement(state, "Name = \"Meier\";"); }

void BM_QueryCombined(benchmark::State& state) {
    RunStatement(state, "Name *= SuchWort und #Betrag > 100 oder Datum >= 19960101;");
}

// A calculation of twenty statements with wenn and &.
void BM_Calculation(benchmark::State& state) {
    std::string statement = "var s := \"\"; var n := 0;\n";
    for (int i = 0; i < 18; ++i) {
        const std::string field = "F" + std::to_string(i + 3);
        statement += "wenn " + field + " *= \"1\" dann s := s & " + field + " & \";\"; sonst n := n + " +
                     std::to_string(i) + ";\n";
    }
    RunStatement(state, statement.c_str());
}

void BM_Loop1000(benchmark::State& state) {
    RunStatement(state, "var i := 0; solange i < 1000 mache i := i + 1;");
}

// Compiling grows linearly with the number of statements.
void BM_CompileStatements(benchmark::State& state) {
    std::string statement;
    for (int64_t i = 0; i < state.range(0); ++i) statement += "F1 := F1 + 1 & F2;\n";
    BenchHost host;
    for (auto _ : state) benchmark::DoNotOptimize(host.Compile(statement.c_str()));
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_QueryEquals);
BENCHMARK(BM_QueryCombined);
BENCHMARK(BM_Calculation);
BENCHMARK(BM_Loop1000);
BENCHMARK(BM_CompileStatements)->Range(10, 10000)->Complexity(benchmark::oN);

}  // namespace
