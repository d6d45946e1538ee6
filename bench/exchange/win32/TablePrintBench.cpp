// The record print-out under Wine: 10,000 marked records of a Text, a
// Zahl, a Datum and a longer, wrapped Text field printed as a table on the
// default printer (the PDF queue under the test set-up), without the print
// dialog. Timed: the print run of the program (pages drawn and spooled) and
// the time until the PDF is there; the PDF's pages are counted. Not a test;
// make bench runs it.
#include "app/RecordView.h"
#include "exchange/recordprint/win32/KartolixPrintOut.h"
#include "framework/Printer.h"
#include "storage/lists/KLXMapFile.h"
#include "tests/app/AppTestUtil.h"
#include "tests/common/PrintedPdf.h"
#include "tests/common/ScratchDirectory.h"

#include <chrono>
#include <cstdio>

namespace {

// A document with marked records and a table layout is written to disk, opened in the real
// application and printed from its record view. The layout's page title is unique to the run, and
// the finished PDF is found by it. The words read from the PDF are then counted, and the program
// returns 0 only if every record appears as a row.
constexpr std::int32_t kRecords = 10000;

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Returns false as soon as opening, appending or saving fails. Owner and manager are local, so
// they are gone before the application opens the file.
bool MakeDocument(const std::string& path, const std::string& title)
{
    TPlainDocumentOwner owner(path.c_str());
    TKLXFileDataManager data(&owner);
    if (!data.Open(nullptr))
        return false;
    // The place in this array is the field's number, so the order must match the Values filled in
    // below.
    const struct { std::uint16_t type; const char* title; } fields[] = {
        {FieldText, "Name"}, {FieldNumber, "Betrag"}, {FieldDate, "Datum"}, {FieldText, "Notiz"}};
    for (int n = 0; n < 4; ++n) {
        KLXFieldInfoStruct& layout = data.Head.Layouts[std::size_t(n)];
        layout.InUse = 1;
        layout.Type = fields[n].type;
        std::snprintf(layout.Title, sizeof layout.Title, "%s", fields[n].title);
        // The fields lie 30 apart and are 20 high: field 0 runs from 20 to 40, field 3 from 110 to
        // 130.
        layout.WindowRect = layout.ClientRect = TRect(100, 20 + 30 * n, 300, 40 + 30 * n);
    }
    data.CollectUsedFields();
    for (std::int32_t i = 0; i < kRecords; ++i) {
        char name[32], amount[32];
        std::snprintf(name, sizeof name, "Kunde %05d", i);
        // Record 1234 gives 8638.34: 1234 * 7 is 8638, and 34 is the remainder by 100. From record
        // 1429 on the product passes 10000 and the whole part starts again from low values.
        std::snprintf(amount, sizeof amount, "%d.%02d", i * 7 % 10000, i % 100);
        data.Values[0].Text = name;
        data.Values[1].Text = amount;
        data.Values[2].Text = "24.12.1994";
        // Records 0, 3, 6 and so on get the long note, 3334 of the 10,000, so short and wrapped
        // rows are mixed.
        data.Values[3].Text = (i % 3) ? "kurz" : "eine etwas laengere Notiz, die in der Spalte umbrechen muss";
        std::int32_t position = 0;
        if (!data.AppendRecord(position, true))
            return false;
    }
    // Marking goes by position and waits until all the records are in, so it covers each of them
    // wherever it was inserted.
    for (std::int32_t i = 0; i < kRecords; ++i)
        data.SetSelected(i, 1);
    TKLXMapFile& list = *data.Lists[TKLXFileDataManager::PrintList];
    auto entry = std::make_unique<TKLXMap>(KLXListPrint);
    entry->Title = "Tabelle";
    TPrintData& layout = *entry->Layout();
    layout.Kind = TPrintData::KindTable;
    layout.SetPageTitle(title.c_str());
    for (int p = 0; p < 4; ++p)
        layout.AutoWidth[p] = 0;
    // The copy must come before the insert, because the move leaves the entry pointer empty.
    list.WorkEntry.CopyFrom(*entry);
    list.CurrentIndex = std::int16_t(list.Insert(std::move(entry)));
    list.Changed = 1;
    owner.SetDirty(true);
    return data.Save();
}

int RunBenchmark(TKartolixSetView& view, const std::string& title)
{
    TPrinter* printer = ProgramPrinter();
    if (!printer) {
        std::printf("no printer\n");
        return 1;
    }
    TKartolixPrintOut printout(AppName, *view.GetFieldViewManager(), 1, -1);
    std::printf("%d marked records to print\n", printout.GetRecordsToPrint());
    const auto start = std::chrono::steady_clock::now();
    const bool printed = printer->Print(&view, printout, false);
    const double run = Seconds(start);
    std::vector<Word> words;
    // A failed print run skips the search and leaves the path empty, so both failures end in the
    // message below. The search also fills in the words counted further down.
    const std::string pdf = printed ? FindPdfWithTitle(title, words) : std::string();
    // Measured from the same start, so it includes the print run: 4 s and 6 s mean that the PDF
    // took 2 s more.
    const double untilPdf = Seconds(start);
    if (pdf.empty()) {
        std::printf("the print-out did not come out as a PDF\n");
        return 1;
    }
    int pages = 0, rows = 0;
    for (const Word& word : words) {
        pages = std::max(pages, word.page);
        // With start position 0, rfind only tests whether the word begins with "Kunde". The name
        // column holds that word once per record, so the sum is the number of printed rows.
        rows += word.text.rfind("Kunde", 0) == 0;
    }
    DeleteFileA(WindowsPath(pdf).c_str());
    std::printf("BM_PrintTable/10000  print run %.2f s  until the PDF %.2f s  pages %d  rows %d\n", run, untilPdf,
                pages, rows);
    return rows == kRecords ? 0 : 1;
}

} // namespace

int main()
{
    kx_test::ScratchDirectory scratch;
    const std::string path = scratch.Path("TABELLE.KLX");
    // A title of its own keeps a PDF from another run from being taken for this one.
    const std::string title = UniqueTitle("Tabelle");
    const auto start = std::chrono::steady_clock::now();
    if (!MakeDocument(path, title)) {
        std::printf("the document of %d records could not be made\n", kRecords);
        return 1;
    }
    std::printf("%d records written in %.1f s\n", kRecords, Seconds(start));
    SettingsFileGuard settings;
    // Stays 1 unless the benchmark itself runs, so a missing window or record view counts as
    // failure.
    int result = 1;
    {
        // The inner block ends the application before the settings guard and the scratch directory
        // are destroyed.
        klx31App app(path.c_str());
        app.InitInstance();
        HWND main = app.Status == 0 && app.GetMainWindow() ? app.GetMainWindow()->GetHandle() : nullptr;
        if (main) {
            PumpFor(300);
            if (TKartolixSetView* view = FirstRecordView(app))
                result = RunBenchmark(*view, title);
            else
                std::printf("the document did not open in a record view\n");
            // The messages caused by destroying the window are handled while the application
            // object still exists.
            DestroyWindow(main);
            Pump();
        }
    }
    return result;
}
