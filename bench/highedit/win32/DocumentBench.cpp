// Loading and saving a 200-page RTF document in the word-processor control
// under Wine, beside LibreOffice Writer's headless conversion of the same
// file in the same run.
//
// The document: 200 pages of paragraphs in two faces with bold, italic and
// coloured words, a small table and a page break on every page. The control
// loads it (HEM_LOADRTF), saves it as RTF and as .HED, and loads the .HED
// file; each step is timed five times after one untimed round, and the
// process's working set is read before and after the first load. LibreOffice
// converts the file to ODT and back to RTF (soffice --headless
// --convert-to, under /usr/bin/time for its largest resident set); an empty
// document's conversion shows what its start alone costs.
//
// Google Benchmark is not built for MinGW here: steps are timed with the
// steady clock; the least and the median are printed. Not a test; make
// bench runs it.
#include "highedit/control/HighEdit.h"
#include "tests/common/PrintedPdf.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int Pages = 200;
constexpr int ParagraphsPerPage = 14;
constexpr int Rounds = 3;
// Beside the program's own files, where LibreOffice finds them too.
constexpr char UnixDirectory[] = "/tmp/kx-bench-highedit";

std::string Paragraph(int page, int paragraph)
{
    std::ostringstream out;
    out << "\\pard\\f" << (paragraph % 2) << "\\fs" << (paragraph % 3 == 0 ? 24 : 20) << " Seite " << page + 1
        << ", Absatz " << paragraph + 1 << ": Der Kunde bestellt {\\b f\\'fcnf Kisten} Mineralwasser und "
        << "{\\i zwei Kartons} Saft zur Lieferung am Montag; die Rechnung geht an die "
        << "{\\cf1 Buchhaltung} in der Hauptstra\\'dfe.\\par\n";
    return out.str();
}

std::string LongDocument()
{
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
                      "{\\colortbl;\\red200\\green0\\blue0;}\n";
    for (int page = 0; page < Pages; ++page) {
        for (int paragraph = 0; paragraph < ParagraphsPerPage; ++paragraph)
            rtf += Paragraph(page, paragraph);
        rtf += "\\trowd\\trgaph108\\cellx3000\\cellx6000\\cellx9000\\intbl Artikel\\cell Menge\\cell Preis\\cell\\row\n"
               "\\trowd\\trgaph108\\cellx3000\\cellx6000\\cellx9000\\intbl Wasser\\cell 5\\cell 12,50\\cell\\row\n";
        if (page + 1 < Pages)
            rtf += "\\pard\\page\n";
    }
    return rtf + "}";
}

std::string Windows(const std::string& name)
{
    return WindowsPath(std::string(UnixDirectory) + "/" + name);
}

void WriteFile(const std::string& name, const std::string& bytes)
{
    std::ofstream(Windows(name), std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

double Milliseconds(const std::function<void()>& step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Report(const char* name, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s least %9.1f ms   median %9.1f ms\n", name, ms.front(), ms[ms.size() / 2]);
    std::fflush(stdout);
}

double WorkingSetMb()
{
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    return double(memory.WorkingSetSize) / (1 << 20);
}

void TimeControl(const std::string& rtf)
{
    HIGHEDITINIT(GetModuleHandleA(nullptr));
    HWND frame = CreateWindowExA(0, "STATIC", "Bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 700, 500, nullptr,
                                 nullptr, nullptr, nullptr);
    HWND control = CreateWindowExA(0, HighEditClassName, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 680, 460,
                                   frame, reinterpret_cast<HMENU>(1), GetModuleHandleA(nullptr), nullptr);
    const std::string source = Windows("lang.rtf"), savedRtf = Windows("gespeichert.rtf"),
                      savedHed = Windows("gespeichert.hed");
    auto send = [control](UINT msg, WPARAM wp, const std::string& path) {
        return SendMessageA(control, msg, wp, reinterpret_cast<LPARAM>(path.c_str()));
    };
    const double before = WorkingSetMb();
    if (!send(HEM_LOADRTF, 0, source)) {
        std::printf("the control did not load %s\n", source.c_str());
        return;
    }
    const double after = WorkingSetMb();
    std::printf("document: %d pages, %zu bytes of RTF\n", Pages, rtf.size());
    std::printf("control's working set: %.1f MB before, %.1f MB with the document (+%.1f MB)\n", before, after,
                after - before);
    const struct {
        const char* name;
        UINT msg;
        WPARAM mode;
        const std::string& path;
    } steps[] = {
        // Each load first keeps the document it replaces, to put it back
        // should the file fail.
        {"control: load RTF (HEM_LOADRTF)", HEM_LOADRTF, 0, source},
        {"control: save RTF (HEM_SAVERTF)", HEM_SAVERTF, 0x1042, savedRtf},
        {"control: save .HED (HEM_SAVEHED)", HEM_SAVEHED, 0x1042, savedHed},
        {"control: load .HED (HEM_LOADHED)", HEM_LOADHED, 0, savedHed},
    };
    for (const auto& step : steps) {
        std::vector<double> ms;
        for (int round = 0; round < Rounds; ++round) {
            if (step.mode)
                DeleteFileA(step.path.c_str());
            ms.push_back(Milliseconds([&] { send(step.msg, step.mode, step.path); }));
        }
        Report(step.name, ms);
    }
    DestroyWindow(frame);
}

// LibreOffice converts the file into the directory; its time and largest
// resident set in MB as /usr/bin/time saw them (Wine does not wait for a
// Unix program, so the report is waited for).
std::pair<double, double> Convert(const std::string& file, const char* to)
{
    const std::string dir = UnixDirectory;
    const std::string profile = "file://" + dir + "/lo-profil";
    const std::string report = dir + "/time.txt";
    DeleteFileA(WindowsPath(report).c_str());
    const std::string command = "/bin/sh -c \"/usr/bin/time -v -o " + report + " /usr/bin/soffice -env:UserInstallation=" +
                                profile + " --headless --convert-to " + to + " --outdir " + dir + "/lo " + dir + "/" + file +
                                " >/dev/null 2>&1\"";
    RunUnixProgram(command);
    std::string times;
    for (int tries = 0; tries < 1200 && times.find("Exit status") == std::string::npos; ++tries) {
        Sleep(tries ? 100 : 0);
        times = ReadFile(WindowsPath(report));
    }
    auto after = [&times](const char* label) {
        const std::size_t at = times.find(label);
        return at == std::string::npos ? std::string() : times.substr(at + std::strlen(label));
    };
    // "m:ss.ss" or "h:mm:ss"
    const std::string elapsed = after("Elapsed (wall clock) time (h:mm:ss or m:ss): ");
    double seconds = 0;
    for (std::size_t at = 0, end; at < elapsed.size() && elapsed[at] != '\n'; at = end + 1) {
        end = elapsed.find_first_of(":\n", at);
        seconds = seconds * 60 + std::atof(elapsed.substr(at, end - at).c_str());
        if (end == std::string::npos || elapsed[end] == '\n')
            break;
    }
    return {seconds * 1000, std::atof(after("Maximum resident set size (kbytes): ").c_str()) / 1024};
}

void TimeLibreOffice()
{
    WriteFile("leer.rtf", "{\\rtf1 }");
    Convert("leer.rtf", "odt"); // its profile is made on the first start
    struct {
        const char* name;
        const char* file;
        const char* to;
    } conversions[] = {
        {"LibreOffice: an empty document to ODT", "leer.rtf", "odt"},
        {"LibreOffice: load RTF, save ODT", "lang.rtf", "odt"},
        {"LibreOffice: load RTF, save RTF", "lang.rtf", "rtf"},
    };
    for (const auto& conversion : conversions) {
        std::vector<double> ms;
        double largest = 0;
        for (int round = 0; round < Rounds; ++round) {
            const auto [time, mb] = Convert(conversion.file, conversion.to);
            ms.push_back(time);
            largest = std::max(largest, mb);
        }
        Report(conversion.name, ms);
        std::printf("%-44s largest resident set %.1f MB\n", "", largest);
    }
}

} // namespace

int main()
{
    CreateDirectoryA(WindowsPath(UnixDirectory).c_str(), nullptr);
    CreateDirectoryA(Windows("lo").c_str(), nullptr);
    const std::string rtf = LongDocument();
    WriteFile("lang.rtf", rtf);
    TimeLibreOffice();
    TimeControl(rtf);
    return 0;
}
