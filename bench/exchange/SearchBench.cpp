// The search dialog's contains-search over 1,000,000 records of two text
// fields ("In allen Datenfeldern suchen", case ignored, not whole word), the
// records found marked in the index, beside SQLite's LIKE '%...%' scan of
// the same rows. The counters give both times and their ratio (Kartolix /
// SQLite, below 1 is ahead); the benchmark time is ours. The rows are the
// generated rows of the calculation benchmark, its Name and Vorname.
#include "bench/calc/GeneratedRows.h"
#include "calc/SymbolTable.h"
#include "exchange/search/QueryBuilder.h"
#include "exchange/search/SearchRun.h"
#include "storage/documents/DataManager.h"
#include "storage/documents/DocumentHost.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The same generated rows go into a document and into an SQLite table, so the two searches must
// find equally many. The document is built on first use and shared by all three benchmarks; the
// database serves only the comparison. Each round of that runs our search and then the SQLite
// scan, timed one after the other, and compares the counts. The two smaller benchmarks walk the
// same document record by record.
constexpr std::int64_t kRecords = 1000000;
constexpr const char* kWord = "nn";  // Anna: one record in eight

// Document and Database both ask for this directory while they are being constructed, so it is
// complete before them and is destroyed after them.
const fs::path& BenchDir()
{
    static const TBenchDirectory dir("kx_bench_search");
    return dir.path;
}

double Milliseconds(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The owner must stay declared before the manager: members are initialised in that order, and the
// manager is given the owner's address. A failed step aborts, since a document with records
// missing would make the comparison worthless.
struct Document {
    Document() : owner((BenchDir() / "Suche.KLX").string().c_str()), m(&owner)
    {
        if (!m.Open(nullptr))
            std::abort();
        for (int f = 0; f < 2; ++f) {
            KLXFieldInfoStruct& layout = m.Head.Layouts[f];
            layout.InUse = 1;
            layout.Type = FieldText;
            layout.Flags = FieldFlag::Default;
            std::snprintf(layout.Title, sizeof layout.Title, "%s", f == 0 ? "Name" : "Vorname");
        }
        m.Head.Header.SortOrder.field[0] = 0;
        for (std::int64_t i = 0; i < kRecords; ++i) {
            // The row lives until the end of the loop body, so the text pointers taken from it are
            // still valid when the record is appended.
            const Row r = MakeRow(std::uint32_t(i));
            m.Values[0].Text = r.text[0].c_str();
            m.Values[1].Text = r.text[1].c_str();
            std::int32_t position;
            if (m.AppendRecordEx(position, false) != TKLXFileDataManager::AppendResult::Appended)
                std::abort();
        }
        owner.SetDirty(true);
        if (!m.Save())
            std::abort();
    }
    TPlainDocumentOwner owner;
    TKLXFileDataManager m;
};

struct Database {
    Database()
    {
        if (sqlite3_open((BenchDir() / "suche.db").string().c_str(), &db) != SQLITE_OK)
            std::abort();
        Exec("CREATE TABLE t (name TEXT, vorname TEXT)");
        // One transaction holds all the inserts. Without it SQLite would commit each of the
        // million rows separately, which takes far longer.
        Exec("BEGIN");
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?, ?)", -1, &insert, nullptr);
        for (std::int64_t i = 0; i < kRecords; ++i) {
            const Row r = MakeRow(std::uint32_t(i));
            // SQLite numbers parameters from 1, so text 0 goes to parameter 1. SQLITE_TRANSIENT
            // makes it copy the text, because the row is gone before the next round.
            sqlite3_bind_text(insert, 1, r.text[0].c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, r.text[1].c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(insert) != SQLITE_DONE)
                std::abort();
            // A statement that has been stepped must be reset before new values can be bound to
            // it.
            sqlite3_reset(insert);
        }
        // An open statement would keep sqlite3_close from closing the database.
        sqlite3_finalize(insert);
        Exec("COMMIT");
    }
    ~Database() { sqlite3_close(db); }
    void Exec(const char* sql)
    {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
    }
    // The rows the scan finds.
    std::int64_t Scan()
    {
        // With "nn" the condition reads name LIKE '%nn%' OR vorname LIKE '%nn%'. LIKE ignores the
        // case of ASCII letters by default, as our search does. A row with the word in both fields
        // is counted once. The word goes in as it stands, so a quote, % or _ in it would change
        // the statement's meaning.
        const std::string sql = std::string("SELECT rowid FROM t WHERE name LIKE '%") + kWord +
                                "%' OR vorname LIKE '%" + kWord + "%'";
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &select, nullptr);
        std::int64_t rows = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(select, 0));
            ++rows;
        }
        sqlite3_finalize(select);
        return rows;
    }
    sqlite3* db = nullptr;
};

Document& TheDocument()
{
    static Document document;
    return document;
}

// The query as the dialog builds it from its settings.
string DialogQuery()
{
    TSearchSettings settings;
    // The numbers 0 and 1 must match the layouts that Document sets up, Name first and Vorname
    // second.
    settings.Fields = {{"Name", 0, FieldText}, {"Vorname", 1, FieldText}};
    settings.Selected = 0;
    settings.Word = kWord;
    string query, description;
    if (BuildQuery(settings, query, description) != TQueryOutcome::Built)
        std::abort();
    return query;
}

void BM_ContainsSearchWithMarks(benchmark::State& state)
{
    static Document& document = TheDocument();
    static Database database;
    const string query = DialogQuery();
    for (auto _ : state) {
        // The symbol table is reset and the marks object is made anew in each round, both before
        // the clock starts.
        ResetGlobalSymbolTable();
        TIndexMarks marks(document.m);
        auto start = Clock::now();
        const TSearchResult result = RunSearch(document.m, query.c_str(), true, marks);
        const double ours = Milliseconds(start);
        start = Clock::now();
        const std::int64_t rows = database.Scan();
        const double theirs = Milliseconds(start);
        // Only the counts are compared, not the records themselves. The test for zero is needed
        // because two searches that find nothing would agree as well.
        if (result.Error || result.Found != rows || rows == 0)
            state.SkipWithError("the two found different records");
        // The library expects seconds: 250 ms are passed as 0.25. The SQLite scan is left out of
        // this time and appears only in the counters.
        state.SetIterationTime(ours / 1000.0);
        state.counters["found"] = double(result.Found);
        state.counters["kartolix_ms"] = ours;
        state.counters["sqlite_ms"] = theirs;
        // 300 ms against 600 ms gives 0.5. Each round overwrites the counters, so the report shows
        // those of the last one.
        state.counters["ratio"] = ours / theirs;
    }
}

// Where the search's time goes: the loads alone, and the index's marks read.
void BM_RecordLoads(benchmark::State& state)
{
    static Document& document = TheDocument();
    for (auto _ : state)
        for (std::int32_t i = 0; i < document.m.RecordCount(); ++i)
            benchmark::DoNotOptimize(document.m.ReadRecord(i, false));
}

// One iteration is a pass over the whole document, so the time shown is for all the records
// together.
void BM_MarkReads(benchmark::State& state)
{
    static Document& document = TheDocument();
    for (auto _ : state)
        for (std::int32_t i = 0; i < document.m.RecordCount(); ++i)
            benchmark::DoNotOptimize(document.m.IsSelected(i));
}

// Manual time is needed here because the loop also holds the preparation and the SQLite scan. The
// other two loops hold nothing but the measured work.
BENCHMARK(BM_ContainsSearchWithMarks)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RecordLoads)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MarkReads)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
