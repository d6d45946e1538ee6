// A document and an SQLite database doing the same work on the same
// generated rows, at 100,000 and 1,000,000 records: 10 fields (Text, Text,
// Zahl, Datum, Text, Logisch, Text x 4), the document sorted and the table
// indexed on the first four. Each step is one benchmark on what the step
// before left on disk; its counters give both times and their ratio
// (Kartolix / SQLite, below 1 is ahead), the benchmark time is ours.
//
// Both keep their default memory settings: the document its header's
// record buffer and index budget (counters buffer_KB, index_budget_KB),
// SQLite its 2 MB page cache; the file system's cache serves both. What the
// document holds beyond them is printed in the context at the start.
// anon_MB is the process's memory that is not a mapped file, at the end
// of the step (the peak resident size counts the mapped work copy too).
#include "bench/calc/GeneratedRows.h"
#include "calc/CalcRun.h"
#include "calc/QueryCache.h"
#include "calc/SymbolTable.h"
#include "exchange/search/SearchRun.h"
#include "storage/documents/DataManager.h"
#include "storage/documents/DocumentHost.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kLookups = 1000;
// Has to stay well below the smallest size, 100,000: BM_UpdateDelete removes this many records and
// BM_Reorganize expects exactly the rest.
constexpr int kChanged = 10000;
// Titles, types and Row::text share one index, so a field moved here has to move in all three. The
// statements below refer to fields by these titles.
const char* const kTitles[kFields] = {"Name",  "Vorname", "Betrag", "Datum",  "Ort",
                                      "Aktiv", "Notiz1",  "Notiz2", "Notiz3", "Notiz4"};
const std::uint16_t kTypes[kFields] = {FieldText, FieldText,    FieldNumber, FieldDate, FieldText,
                                       FieldLogical, FieldText, FieldText,   FieldText, FieldText};
// The amount and the date are numbers here, the date as yyyymmdd, so that the integer order of the
// column is the order of the days.
const char* const kCreateTable =
    "CREATE TABLE t (name TEXT, vorname TEXT, betrag REAL, datum INTEGER, ort TEXT, aktiv INTEGER,"
    " notiz1 TEXT, notiz2 TEXT, notiz3 TEXT, notiz4 TEXT)";
// The same four fields, in the same order, as the document's sort order in SetLayouts.
const char* const kCreateIndex = "CREATE INDEX t_key ON t (name, vorname, betrag, datum)";

// The documents and databases, removed at exit (the 1M-record set takes
// gigabytes).
const fs::path& BenchDir()
{
    static const TBenchDirectory dir("kx_bench_versus_sqlite");
    return dir.path;
}

// The size is part of the name, so the two sizes never touch each other's files: 100000 gives
// Bench100000.KLX and bench100000.db.
std::string DocumentPath(std::int64_t n) { return (BenchDir() / ("Bench" + std::to_string(n) + ".KLX")).string(); }
std::string DatabasePath(std::int64_t n) { return (BenchDir() / ("bench" + std::to_string(n) + ".db")).string(); }

// ---- SQLite

class Database {
public:
    explicit Database(const std::string& path)
    {
        // SQLite creates a missing file instead of failing, so a step run without
        // BM_AppendIndexSave gets an empty database and aborts later, when its statement finds no
        // table.
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK)
            std::abort();
    }
    // SQLite refuses to close a connection that still has prepared statements. Each Statement
    // therefore has to be gone before its Database, as the locals inside the timed lambdas are.
    ~Database() { sqlite3_close(db_); }
    // For statements without parameters whose rows nobody needs; outside BEGIN and COMMIT each one
    // is its own transaction.
    void Exec(const char* sql)
    {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
    }
    sqlite3* Handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// A prepared statement, compiled once and run many times with new values. The binding methods
// return the statement, so that bindings and Run can be chained; parameter numbers start at 1.
class Statement {
public:
    Statement(Database& db, const char* sql)
    {
        // The length -1 lets SQLite read the text up to its terminating null.
        if (sqlite3_prepare_v2(db.Handle(), sql, -1, &s_, nullptr) != SQLITE_OK)
            std::abort();
    }
    ~Statement() { sqlite3_finalize(s_); }
    Statement& Text(int i, const std::string& t)
    {
        // SQLITE_TRANSIENT makes SQLite copy the text. BM_AppendIndexSave needs that: it binds
        // from a temporary Row that is destroyed before Run is called.
        sqlite3_bind_text(s_, i, t.c_str(), int(t.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Int(int i, std::int64_t v)
    {
        sqlite3_bind_int64(s_, i, v);
        return *this;
    }
    Statement& Real(int i, double v)
    {
        sqlite3_bind_double(s_, i, v);
        return *this;
    }
    // Steps through every result row, reading all its columns; the rows.
    std::int64_t Run()
    {
        std::int64_t rows = 0;
        int rc;
        while ((rc = sqlite3_step(s_)) == SQLITE_ROW) {
            // Fetching each column as text makes SQLite decode the whole row, and DoNotOptimize
            // keeps the fetch from being dropped. INSERT, UPDATE and DELETE deliver no rows here,
            // so Run returns 0 for them.
            for (int c = 0; c < sqlite3_column_count(s_); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(s_, c));
            ++rows;
        }
        // The loop also ends on an error, which only this test tells apart from the end of the
        // rows.
        if (rc != SQLITE_DONE)
            std::abort();
        // Without the reset the next binding would be refused. Bound values survive it, so a
        // caller has to bind anew whatever should differ.
        sqlite3_reset(s_);
        return rows;
    }

private:
    sqlite3_stmt* s_ = nullptr;
};

void BindRow(Statement& insert, const Row& r)
{
    // Field f is parameter f + 1. The fields left out, 2, 3 and 5, go in below as numbers under
    // parameters 3, 4 and 6.
    for (int f : {0, 1, 4, 6, 7, 8, 9})
        insert.Text(f + 1, r.text[f]);
    insert.Real(3, r.amount).Int(4, r.date).Int(6, r.active);
}

// ---- the document

struct Document {
    explicit Document(std::int64_t n) : owner(DocumentPath(n).c_str()), m(&owner)
    {
        if (!m.Open(nullptr))
            std::abort();
    }
    // Declared before the manager, which is given its address: the owner is built first and
    // destroyed last.
    TPlainDocumentOwner owner;
    TKLXFileDataManager m;
};

// Meant for a document still without records: BM_AppendIndexSave calls it before the first append,
// and later steps find the layouts in the saved file.
void SetLayouts(TKLXFileDataManager& m)
{
    for (int f = 0; f < kFields; ++f) {
        KLXFieldInfoStruct& layout = m.Head.Layouts[f];
        layout.InUse = 1;
        layout.Type = kTypes[f];
        layout.Flags = FieldFlag::Default | FieldFlag::Assignable;
        std::snprintf(layout.Title, sizeof layout.Title, "%s", kTitles[f]);
    }
    // Fields 0 to 3 are name, first name, amount and date, the columns of t_key.
    for (int k = 0; k < 4; ++k)
        m.Head.Header.SortOrder.field[k] = std::uint16_t(k);
}

void SetValues(TKLXFileDataManager& m, const Row& r)
{
    for (int f = 0; f < kFields; ++f)
        m.Values[f].Text = r.text[f].c_str();
}

// Builds the search key by the document's own sort order, taking the type from the layout and the
// text from the row. The sort fields point into r's texts, so r has to outlive the call.
KLXSortStruct KeyOf(const TKLXFileDataManager& m, const Row& r)
{
    return MakeSortStruct(m.Head.Header.SortOrder, [&](int field) {
        return KLXSortField{std::int16_t(m.Head.Layouts[field].Type), r.text[field].c_str(), nullptr};
    });
}

// A calculation over every record, as the program runs it.
void Calculate(TKLXFileDataManager& m, const char* statement)
{
    // The symbol table is global and outlasts a step, so it is reset before the statement is
    // compiled.
    ResetGlobalSymbolTable();
    QX_QueryCache cache(&m);
    const TCalcResult result = RunCalculation(cache, statement);
    // A calculation that failed or was not written back ends the program, so that its time is
    // never reported.
    if (result.Error || !result.Written)
        std::abort();
}

// ---- timing and reporting

double Milliseconds(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// RssAnon of /proc/self/status: resident memory that backs no file.
double AnonymousMegabytes()
{
    // For a line "RssAnon: 20480 kB" the result is 20. Where the file or the line does not exist
    // it is 0.
    std::ifstream status("/proc/self/status");
    std::string key;
    double kilobytes = 0;
    while (status >> key) {
        if (key == "RssAnon:" && status >> kilobytes)
            return kilobytes / 1024.0;
        // Drops the rest of the line, so that the next word read is again a key and not a value or
        // unit.
        status.ignore(1 << 10, '\n');
    }
    return 0;
}

void Report(benchmark::State& state, double ours, double theirs, const TKLXFileDataManager& m)
{
    // The library expects seconds: 1500 ms go in as 1.5. The value counts only because Sizes asks
    // for manual time.
    state.SetIterationTime(ours / 1000.0);
    state.counters["kartolix_ms"] = ours;
    state.counters["sqlite_ms"] = theirs;
    // 300 ms against 600 ms gives 0.5, the document taking half the time.
    state.counters["ratio"] = ours / theirs;
    state.counters["buffer_KB"] = double(m.Head.Header.BufferSize) / 1024.0;
    state.counters["index_budget_KB"] = double(m.Head.Header.IndexBudget) / 1024.0;
    // Measured for the whole process while document and database are both still open, so SQLite's
    // page cache is in the figure too.
    state.counters["anon_MB"] = AnonymousMegabytes();
}

void BM_AppendIndexSave(benchmark::State& state)
{
    const std::int64_t n = state.range(0);
    for (auto _ : state) {
        // Files left from an earlier pass have to go before the document is opened, and the
        // database as well, since CREATE TABLE fails on a table that exists. Removing a file that
        // is not there is no error.
        for (const char* extension : {".KLX", ".KLI", ".DSK"})
            fs::remove(fs::path(DocumentPath(n)).replace_extension(extension));
        fs::remove(DatabasePath(n));
        Document d(n);
        SetLayouts(d.m);
        // Opening the document and setting its layouts stay outside the timing. Generating the
        // rows is inside it on both sides, so it adds the same work to each time.
        const double ours = Milliseconds([&] {
            // The appends form one batch, which EndAppends has to close before Save; a failure of
            // either aborts.
            d.m.BeginAppends();
            for (std::int64_t i = 0; i < n; ++i) {
                SetValues(d.m, MakeRow(std::uint32_t(i)));
                std::int32_t position;
                if (d.m.AppendRecordEx(position, false) != TKLXFileDataManager::AppendResult::Appended)
                    std::abort();
            }
            if (!d.m.EndAppends() || !d.m.Save())
                std::abort();
        });
        Database db(DatabasePath(n));
        const double theirs = Milliseconds([&] {
            db.Exec(kCreateTable);
            // One transaction around all inserts; otherwise SQLite would commit every row on its
            // own.
            db.Exec("BEGIN");
            Statement insert(db, "INSERT INTO t VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            for (std::int64_t i = 0; i < n; ++i) {
                BindRow(insert, MakeRow(std::uint32_t(i)));
                insert.Run();
            }
            db.Exec("COMMIT");
            // Created after the rows are in, so SQLite builds the index in one go instead of
            // maintaining it through n inserts in random key order.
            db.Exec(kCreateIndex);
        });
        Report(state, ours, theirs, d.m);
    }
}

// One step on the document and the database as the step before left them,
// each timed alone; then, untimed, the document is saved when the step
// changed it, and check says whether both did the same (an error text, or
// null).
void Step(benchmark::State& state, const std::function<void(TKLXFileDataManager&)>& ours,
          const std::function<void(Database&)>& theirs, bool save = false,
          const std::function<const char*()>& check = {})
{
    const std::int64_t n = state.range(0);
    for (auto _ : state) {
        // Opened anew for each step, so nothing is carried over in the manager; opening is not
        // timed.
        Document d(n);
        const double ourTime = Milliseconds([&] { ours(d.m); });
        if (save && !d.m.Save())
            std::abort();
        Database db(DatabasePath(n));
        const double theirTime = Milliseconds([&] { theirs(db); });
        // An empty check counts as passed. It runs after both sides, since it compares what their
        // lambdas left in the caller's variables.
        if (const char* error = check ? check() : nullptr)
            state.SkipWithError(error);
        Report(state, ourTime, theirTime, d.m);
    }
}

// The query as the search dialog runs it, the records found marked.
void BM_ContainsQuery(benchmark::State& state)
{
    std::int64_t ourHits = 0, theirHits = 0;
    Step(
        state,
        [&](TKLXFileDataManager& m) {
            ResetGlobalSymbolTable();
            TIndexMarks marks(m);
            // Of the six towns only Bremen contains "re", so rows with i % 6 = 2 match: 16,667 of
            // 100,000. The check also rejects zero hits on both sides, which would otherwise pass
            // as agreement.
            ourHits = RunSearch(m, "Ort *= \"re\";", true, marks).Found;
        },
        [&](Database& db) { theirHits = Statement(db, "SELECT rowid FROM t WHERE instr(ort, 're') > 0").Run(); },
        false, [&] { return ourHits == theirHits && ourHits > 0 ? nullptr : "the two found different records"; });
}

// The calculation assigns a field that is not a key, in every record.
void BM_CalculationOverAll(benchmark::State& state)
{
    // The final true saves the document, so that the following steps read the assigned values, as
    // they do from the database.
    Step(
        state, [](TKLXFileDataManager& m) { Calculate(m, "Notiz4 := Ort;"); },
        [](Database& db) { db.Exec("UPDATE t SET notiz4 = ort"); }, true);
}

void BM_OrderedWalk(benchmark::State& state)
{
    std::int64_t rows = 0;
    Step(
        state,
        [](TKLXFileDataManager& m) {
            // Positions follow the index, so counting up visits the records in key order. A record
            // that cannot be read aborts, while SQLite's rows are counted and checked afterwards.
            for (std::int32_t i = 0; i < m.RecordCount(); ++i)
                if (!m.ReadRecord(i, false))
                    std::abort();
        },
        [&](Database& db) { rows = Statement(db, "SELECT * FROM t ORDER BY name, vorname, betrag, datum").Run(); },
        false, [&] { return rows == state.range(0) ? nullptr : "SQLite walked a different number of rows"; });
}

// Record n is the record at index position n for the document, the row
// with that row id for SQLite (its nearest fast access).
void BM_RecordAtPosition(benchmark::State& state)
{
    const auto n = std::uint32_t(state.range(0));
    // Both lambdas draw from this one generator: the document takes the first 1,000 numbers and
    // SQLite the next 1,000, so the two look up different records from the same range.
    std::mt19937 random(1);
    Step(
        state,
        [&](TKLXFileDataManager& m) {
            for (int k = 0; k < kLookups; ++k)
                if (!m.ReadRecord(std::int32_t(random() % n), false))
                    std::abort();
        },
        [&](Database& db) {
            Statement select(db, "SELECT * FROM t WHERE rowid = ?");
            // Row ids start at 1 and positions at 0, hence the 1 added to a draw of 0 to n - 1.
            // Every row still exists at this step, so each lookup has to return exactly one.
            for (int k = 0; k < kLookups; ++k)
                if (select.Int(1, 1 + random() % n).Run() != 1)
                    std::abort();
        });
}

void BM_FindByKey(benchmark::State& state)
{
    const auto n = std::uint32_t(state.range(0));
    std::mt19937 random(2);
    Step(
        state,
        [&](TKLXFileDataManager& m) {
            for (int k = 0; k < kLookups; ++k) {
                KLXSortStruct found;
                std::int32_t position = -1;
                // The key is generated again from a row number below n, so it must exist as long
                // as nothing has been deleted. Names are unique, so it fits one record only.
                const Row r = MakeRow(std::uint32_t(random() % n));
                // Find supplies the position that ReadRecord then loads, so the order of the two
                // matters.
                if (!m.Index()->Find(KeyOf(m, r), found, position) || !m.ReadRecord(position, false))
                    std::abort();
            }
        },
        [&](Database& db) {
            Statement select(db, "SELECT * FROM t WHERE name = ? AND vorname = ? AND betrag = ? AND datum = ?");
            for (int k = 0; k < kLookups; ++k) {
                const Row r = MakeRow(std::uint32_t(random() % n));
                // The amount is compared for equality as a floating-point number, which works
                // because MakeRow computes the very value that was inserted.
                if (select.Text(1, r.text[0]).Text(2, r.text[1]).Real(3, r.amount).Int(4, r.date).Run() != 1)
                    std::abort();
            }
        });
}

// 10,000 updates of a field that is not a key, then 10,000 deletions, at
// random; SQLite does them in one transaction.
void BM_UpdateDelete(benchmark::State& state)
{
    const auto n = std::uint32_t(state.range(0));
    std::mt19937 random(3);
    Step(
        state,
        [&](TKLXFileDataManager& m) {
            for (int k = 0; k < kChanged; ++k) {
                const std::int32_t p = std::int32_t(random() % std::uint32_t(m.RecordCount()));
                // Reading first fills Values with this record's fields; UpdateRecord then stores
                // them with only Notiz1 changed. Without it the fields of the record read before
                // would be written here.
                if (!m.ReadRecord(p, false))
                    std::abort();
                m.Values[6].Text = "geändert";
                if (!m.UpdateRecord(p))
                    std::abort();
            }
            // The count is asked again for each deletion, because it shrinks by one each time and
            // a position drawn from the old count could lie past the end.
            for (int k = 0; k < kChanged; ++k)
                if (!m.DeleteRecord(std::int32_t(random() % std::uint32_t(m.RecordCount()))))
                    std::abort();
        },
        [&](Database& db) {
            Statement update(db, "UPDATE t SET notiz1 = 'geändert' WHERE rowid = ?");
            Statement remove(db, "DELETE FROM t WHERE rowid = ?");
            // Both loops share one transaction. Run's result is not looked at, since neither
            // statement returns rows.
            db.Exec("BEGIN");
            for (int k = 0; k < kChanged; ++k)
                update.Int(1, 1 + random() % n).Run();
            for (int k = 0; k < kChanged; ++k)
                remove.Int(1, 1 + random() % n).Run();
            db.Exec("COMMIT");
        },
        true);
}

void BM_Reorganize(benchmark::State& state)
{
    // 90,000 or 990,000 records: what BM_UpdateDelete left when it saved the document.
    const std::int64_t left = state.range(0) - kChanged;
    Step(
        state,
        [&](TKLXFileDataManager& m) {
            if (!m.Reorganize() || m.RecordCount() != left)
                std::abort();
        },
        [](Database& db) { db.Exec("VACUUM"); });
}

const bool kContext = [] {
    // Runs while the program's globals are initialised, before the benchmarks start, so the text
    // is in the context printed at the top. Its figures are fixed words, not computed: a change to
    // the storage code's buffers has to be repeated here by hand.
    benchmark::AddCustomContext("kartolix_beyond_settings",
                                "mapped views of the data and index work copies (file cache, not counted); "
                                "while appends are batched (an import), a block of 16 times the record buffer's "
                                "size (at most 1 MB) "
                                "and 152 bytes per record held there; a batch begun on an empty index holds "
                                "the sorted runs of its elements for the index's bulk build: the run filling "
                                "and the one being written, each up to 65,536 elements of 152 bytes and 4 "
                                "bytes of order (about 20 MB together), the rest in a scratch file, and "
                                "while merging 38 KB per run there; "
                                "while reorganising, two more blocks of 16 times the record buffer's size "
                                "(at most 1 MB each: one filling, one going out on a thread of its own, "
                                "each with a file handle) and the sorted runs of the new index's elements "
                                "as for the bulk build above; while the index is built in bulk, up to "
                                "1 MB of its finished nodes waiting to go out in one write; "
                                "while a calculation writes back, two "
                                "such blocks for its batch of updates (one filling, "
                                "one going out on a thread of its own, each with a file handle), 1 bit per "
                                "record for the records the batch holds, 12 bytes per update until the "
                                "batch ends (room for up to twice as many while that list grows, and a "
                                "second such list while it is sorted by position), 4 bytes per update "
                                "whose deleted mark waits for the batch to end (the same room, and a "
                                "second list while they are sorted, when up to 128 KB hold the bytes of "
                                "one write of marks) and, while the index learns of them, one index "
                                "node's bytes for the elements of a node and the index's gathered "
                                "writes (below); a calculation in file order holds 8 bytes per record "
                                "(16 while it sorts them by offset); the "
                                "binding's two record heads (about 600 bytes) for values read on demand; "
                                "while a search visits the records in file order, "
                                "10 bytes per record (18 while it sorts them by offset) and, while it "
                                "sets the marks, 8 bytes per mark that changes and the index's "
                                "gathered writes: up to 4,096 pieces (32 bytes each), 512 KB of their "
                                "bytes and those they replace, and 256 KB for one write; per thread two "
                                "buffers for field texts folded by ^ while a search compares them "
                                "in place, as long as the longest such text; while a search judges "
                                "on several threads (at most 8), a binding per thread: two record "
                                "heads and the texts of the fields it reads");
    return true;
}();

void Sizes(benchmark::internal::Benchmark* b)
{
    // One iteration, because the steps change their files: a second pass of BM_UpdateDelete would
    // delete another 10,000 records, and BM_Reorganize would then abort on the count.
    b->Arg(100000)->Arg(1000000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

// In the order of the data's life: each step works on what the one before
// left on disk.
BENCHMARK(BM_AppendIndexSave)->Apply(Sizes);
// A filter that picks this or a later step has to pick BM_AppendIndexSave too, which makes the
// files.
BENCHMARK(BM_ContainsQuery)->Apply(Sizes);
BENCHMARK(BM_CalculationOverAll)->Apply(Sizes);
BENCHMARK(BM_OrderedWalk)->Apply(Sizes);
BENCHMARK(BM_RecordAtPosition)->Apply(Sizes);
// Has to stay ahead of BM_UpdateDelete, after which some generated keys are gone and the lookup
// would abort.
BENCHMARK(BM_FindByKey)->Apply(Sizes);
BENCHMARK(BM_UpdateDelete)->Apply(Sizes);
// Comes last, as it expects the deletions to be saved; its own result is not.
BENCHMARK(BM_Reorganize)->Apply(Sizes);

}  // namespace
