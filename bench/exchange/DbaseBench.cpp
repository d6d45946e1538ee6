// The dBase export of 100,000 marked records (Text, Zahl, Datum), the
// import of that table into an empty document, and dbfread (Python)
// reading every record of the same table, for scale.
#include "bench/app/MovesDocument.h"
#include "exchange/export/DbaseExport.h"
#include "exchange/import/Import.h"
#include "storage/documents/DataManager.h"
#include "storage/documents/DocumentHost.h"
#include "storage/lists/PrintData.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// The three timed functions draw on one source document and one scratch directory, both built on
// first use and kept until the process ends. The export writes the source to a table again and
// again. The import and the Python reader share a second table, exported once. Both helpers are
// called before the timing loops, so filling, marking and that first export stay out of the
// figures.
constexpr std::int32_t Records = 100000;

// The process number in the directory's name keeps two runs at the same time apart. The directory
// goes with everything in it when the object is destroyed.
struct Scratch {
    Scratch()
    {
        dir = std::filesystem::temp_directory_path() / ("kx_bench_dbase_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    ~Scratch() { std::filesystem::remove_all(dir); }
    std::string Path(const char* name) const { return (dir / name).string(); }
    std::filesystem::path dir;
};

Scratch& TheScratch()
{
    static Scratch scratch;
    return scratch;
}

// The source document, filled and marked once.
TKLXFileDataManager& Source()
{
    // The path argument completes the scratch directory before the owner, and the owner is
    // completed before the manager that holds its address. Statics are destroyed in reverse, so
    // the manager goes first and the directory last.
    static TPlainDocumentOwner owner(TheScratch().Path("QUELLE.KLX").c_str());
    static std::unique_ptr<TKLXFileDataManager> dm = [] {
        auto m = std::make_unique<TKLXFileDataManager>(&owner);
        if (!m->Open(TheScratch().Path("QUELLE.KLX").c_str()) || !FillMovesDocument(*m, Records))
            std::abort();
        for (std::int32_t p = 0; p < m->RecordCount(); ++p)
            m->SetSelected(p, 1);
        return m;
    }();
    return *dm;
}

// Packs the numbers of the used fields to the front: with fields 0, 2 and 5 in use, ActiveFields
// starts 0, 2, 5 and ActiveCount is 3. The count is also the next free place, so an unused field
// leaves no gap.
TPrintData AllFields(const TKLXFileDataManager& dm)
{
    TPrintData layout;
    layout.ActiveCount = 0;
    for (std::uint8_t f = 0; f < KLXFieldCount; ++f)
        if (dm.Head.Layouts[f].IsUsed())
            layout.ActiveFields[layout.ActiveCount++] = f;
    layout.ExportFlags = TPrintData::ExportDbase;
    return layout;
}

// Exports once and then hands back the same path. The file is not the one BM_DbaseExport
// overwrites, so the readers' input stays as it was.
const std::string& ExportedTable()
{
    static const std::string path = [] {
        std::string p = TheScratch().Path("tabelle.dbf");
        if (ExportDbaseFile(Source(), AllFields(Source()), p.c_str()) != DbaseExportResult::Written)
            std::abort();
        return p;
    }();
    return path;
}

void BM_DbaseExport(benchmark::State& state)
{
    TKLXFileDataManager& dm = Source();
    TPrintData layout = AllFields(dm);
    const std::string path = TheScratch().Path("export.dbf");
    for (auto _ : state)
        if (ExportDbaseFile(dm, layout, path.c_str()) != DbaseExportResult::Written)
            state.SkipWithError("export failed");
    state.SetItemsProcessed(state.iterations() * Records);
}

void BM_DbaseImport(benchmark::State& state)
{
    const std::string& table = ExportedTable();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new name for each round (ZIEL0.KLX, ZIEL1.KLX and so on), so no round opens the
        // document of the one before.
        std::string path = TheScratch().Path(("ZIEL" + std::to_string(round++) + ".KLX").c_str());
        TPlainDocumentOwner owner(path.c_str());
        auto target = std::make_unique<TKLXFileDataManager>(&owner);
        target->Open(path.c_str());
        // The target takes over the source's header and field layouts, so the table's columns meet
        // the same fields. The used fields are collected after that, from the layouts now in
        // place.
        target->Head.Header = Source().Head.Header;
        target->Head.Layouts = Source().Head.Layouts;
        target->CollectUsedFields();
        state.ResumeTiming();
        // The callback leaves both connect lists as they are and answers true, so nobody has to be
        // asked.
        ImportResult result = ImportDbaseFile(*target, table.c_str(),
                                              [](int, TDBASE::TConnectList&, TDBASE::TConnectList&) { return true; });
        if (result != ImportResult::Done || target->RecordCount() != Records)
            state.SkipWithError("import failed");
        state.PauseTiming();
        // The manager is on the heap so that it can be destroyed here, while the clock is stopped,
        // and before the owner it points to.
        target.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Records);
}

// dbfread (Python) reading every record of the exported table, the
// interpreter's start included.
void BM_DbfreadReads(benchmark::State& state)
{
    // The table's path reaches the script as sys.argv[1]. A wrong count fails the assert, Python
    // then exits with a nonzero status, and the loop below reports the error.
    const std::string command = "/usr/bin/python3 -c \"import sys, dbfread\nn = 0\n"
                                "for r in dbfread.DBF(sys.argv[1]): n += 1\nassert n == " +
                                std::to_string(Records) + "\" '" + ExportedTable() + "'";
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("dbfread failed");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations() * Records);
}

}  // namespace

BENCHMARK(BM_DbaseExport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DbaseImport)->Unit(benchmark::kMillisecond)->Iterations(3);
// The work is done in a child process, so the wall-clock time set by hand is what counts.
BENCHMARK(BM_DbfreadReads)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
