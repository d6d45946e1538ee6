// The record view's moves in the running program under Wine, on a document
// of 1,000,000 records with a Text, a Zahl and a Datum field: F6 pressed in
// the focused field view (the key through the frame's accelerators, as the
// message loop takes it) and GoToRecord to random records, each without and
// with redisplay.
//
// "Without redisplay" is the move as the view makes it: the record stored,
// the next one read, the field views given their texts and the record text
// set; the windows are then invalid but not yet painted. "With redisplay"
// also paints everything invalid (RDW_UPDATENOW) inside the timed part.
// Whatever a move leaves queued is dispatched and painted between the timed
// moves, so that every move starts from a quiet screen.
//
// Google Benchmark is not built for MinGW here: the moves are timed with the
// steady clock (QueryPerformanceCounter); their least, median, percentiles
// and mean are printed and the median checked against the targets (under
// Wine every message also passes the Wine server, so a busy machine shows
// in the figures). Not a test; make bench runs it.
#include "bench/app/MovesDocument.h"

#include "app/RecordView.h"
#include "framework/Gadget.h"
#include "tests/app/AppTestUtil.h"
#include "tests/common/ScratchDirectory.h"
#include "views/fields/FieldView.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>

namespace {

constexpr int kWarmUp = 50;
constexpr int kMoves = 2000;

// The program with its message filter at hand: a key then takes the path
// through the accelerators that the message loop gives it.
class TBenchApp : public klx31App {
public:
    using klx31App::klx31App;
    using klx31App::ProcessMsg;
};

struct TFigures {
    double Min, Median, P90, P99, Mean;
};

TFigures Summarise(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    auto at = [&](double share) { return ms[std::min(ms.size() - 1, std::size_t(share * ms.size()))]; };
    double sum = 0;
    for (double m : ms)
        sum += m;
    return {ms.front(), at(0.5), at(0.9), at(0.99), sum / ms.size()};
}

class TMovesBench {
public:
    TMovesBench(TBenchApp& app, TKartolixSetView& view) : App(app), View(view), Main(app.GetMainWindow()->GetHandle()) {}

    // Times move kMoves times after kWarmUp untimed ones; false when a
    // move did not land where it should.
    bool Run(const char* name, bool redisplay, double targetMs, const std::function<bool()>& move)
    {
        std::vector<double> ms;
        for (int i = 0; i < kWarmUp + kMoves; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const bool moved = move();
            if (redisplay)
                RedrawWindow(Main, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            const auto end = std::chrono::steady_clock::now();
            if (!moved || !Shown()) {
                std::printf("%s: move %d went wrong (%s)\n", name, i, ProgramObjects().RecordText->GetText());
                return false;
            }
            App.PumpWaitingMessages();
            RedrawWindow(Main, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            if (i >= kWarmUp)
                ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
        const TFigures f = Summarise(ms);
        const bool met = f.Median < targetMs;
        std::printf("%-30s %9.4f ms %9.4f ms %9.4f ms %9.4f ms %9.4f ms %10d   < %g ms %s\n", name, f.Min, f.Median,
                    f.P90, f.P99, f.Mean, kMoves, targetMs, met ? "met" : "MISSED");
        AllMet = AllMet && met;
        return true;
    }

    // F6 pressed in the focused field view; the move's own message path.
    bool PressNext()
    {
        const std::int32_t before = View.CurrentRecord;
        HWND focus = GetFocus();
        PostMessageA(focus, WM_KEYDOWN, VK_F6, 1);
        PostMessageA(focus, WM_KEYUP, VK_F6, 0xC0000001);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE))
            if (!App.ProcessMsg(msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        return View.CurrentRecord == before + 1;
    }

    bool AtRandom(std::int32_t n) { return View.GoToRecord(n, true, true) && View.CurrentRecord == n; }

    // The record text and the name field show the current record.
    bool Shown() const
    {
        char name[64] = "";
        GetWindowTextA(GetDlgItem(View.GetHandle(), FieldViewIdBase), name, sizeof name);
        return RecordText(View.CurrentRecord, View.RecordCount()) == ProgramObjects().RecordText->GetText() &&
               std::string(name).rfind("Name", 0) == 0;
    }

    bool AllMet = true;

private:
    TBenchApp& App;
    TKartolixSetView& View;
    HWND Main;
};

bool MakeDocument(const std::string& path)
{
    TPlainDocumentOwner owner(path.c_str());
    TKLXFileDataManager manager(&owner);
    if (!manager.Open(nullptr) || !FillMovesDocument(manager))
        return false;
    owner.SetDirty(true);
    return manager.Save();
}

int RunBenchmarks(TBenchApp& app, TKartolixSetView& view)
{
    SetFocus(GetDlgItem(view.GetHandle(), FieldViewIdBase));
    RedrawWindow(app.GetMainWindow()->GetHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    SaveWindowShot(app.GetMainWindow()->GetHandle(), "bench_app_record_moves_screen");

    TMovesBench bench(app, view);
    std::mt19937 random(17);
    std::uniform_int_distribution<std::int32_t> position(0, view.RecordCount() - 1);
    const std::string rule(127, '-');
    std::printf("%s\n%-30s %12s %12s %12s %12s %12s %10s   %s\n%s\n", rule.c_str(), "Benchmark", "Min", "Median",
                "p90", "p99", "Mean", "Iterations", "Target (median)", rule.c_str());
    view.GoToRecord(view.RecordCount() / 2, true, true);
    bool ok = bench.Run("BM_NextRecordKey/no_redisplay", false, 0.1, [&] { return bench.PressNext(); });
    ok = ok && bench.Run("BM_NextRecordKey/redisplay", true, 10, [&] { return bench.PressNext(); });
    ok = ok && bench.Run("BM_GoToRecord/no_redisplay", false, 0.1, [&] { return bench.AtRandom(position(random)); });
    ok = ok && bench.Run("BM_GoToRecord/redisplay", true, 10, [&] { return bench.AtRandom(position(random)); });
    if (ok)
        std::printf("%s\n", bench.AllMet ? "every target met" : "a target missed");
    return ok ? 0 : 1;
}

}  // namespace

int main()
{
    kx_test::ScratchDirectory scratch;
    const std::string path = scratch.Path("MOVES.KLX");
    const auto start = std::chrono::steady_clock::now();
    if (!MakeDocument(path)) {
        std::printf("the document of %d records could not be made\n", kMovesRecords);
        return 1;
    }
    std::printf("%d records written in %.1f s\n", kMovesRecords,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());

    SettingsFileGuard settings;
    int result = 1;
    {
        TBenchApp app(path.c_str());
        app.InitInstance();
        HWND main = app.Status == 0 && app.GetMainWindow() ? app.GetMainWindow()->GetHandle() : nullptr;
        if (main) {
            SetForegroundWindow(main);
            PumpFor(300);
            if (TKartolixSetView* view = FirstRecordView(app))
                result = RunBenchmarks(app, *view);
            else
                std::printf("the document did not open in a record view\n");
            DestroyWindow(main);
            Pump();
        }
    }
    return result;
}
