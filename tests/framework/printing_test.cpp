// Print jobs on the real default printer. Under the test set-up that is a
// PDF queue: the test finds the PDF the job became and reads the words and
// their positions back with pdftotext -bbox.
#include <gtest/gtest.h>

#include "common/DialogAnswers.h"
#include "framework/Application.h"
#include "framework/Printer.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Word {
    int page;
    double x, y; // top left corner in points from the sheet's top left
    std::string text;
};

std::string Attribute(const std::string& tag, const char* name)
{
    const std::string key = std::string(name) + "=\"";
    const size_t at = tag.find(key);
    if (at == std::string::npos)
        return {};
    const size_t from = at + key.size();
    return tag.substr(from, tag.find('"', from) - from);
}

// The <word> elements of pdftotext's bounding-box output, page by page.
std::vector<Word> ParseWords(const std::string& html)
{
    std::vector<Word> words;
    int page = 0;
    for (size_t at = 0; (at = html.find('<', at)) != std::string::npos; ++at) {
        if (html.compare(at, 5, "<page") == 0) {
            ++page;
        } else if (html.compare(at, 5, "<word") == 0) {
            const size_t close = html.find('>', at), end = html.find("</word>", at);
            if (close == std::string::npos || end == std::string::npos)
                break;
            const std::string tag = html.substr(at, close - at);
            words.push_back({page, std::stod(Attribute(tag, "xMin")), std::stod(Attribute(tag, "yMin")),
                             html.substr(close + 1, end - close - 1)});
        }
    }
    return words;
}

std::string Environment(const char* name)
{
    char value[512] = "";
    GetEnvironmentVariableA(name, value, sizeof value);
    return value;
}

// The Unix home directory: Wine gives it as \??\Z:\home\name.
std::string UnixHome()
{
    std::string home = Environment("WINEHOMEDIR");
    const std::string drive = "\\??\\Z:";
    if (home.rfind(drive, 0) != 0)
        return Environment("HOME");
    home.erase(0, drive.size());
    for (char& c : home)
        if (c == '\\')
            c = '/';
    return home;
}

// The directory cups-pdf writes to, as a Unix path: its "Out" setting.
std::string PdfDirectory()
{
    std::ifstream conf("Z:\\etc\\cups\\cups-pdf.conf");
    std::string line, dir = "${HOME}/PDF";
    while (std::getline(conf, line))
        if (line.rfind("Out ", 0) == 0)
            dir = line.substr(4);
    const std::string home = "${HOME}";
    if (size_t at = dir.find(home); at != std::string::npos)
        dir.replace(at, home.size(), UnixHome());
    return dir;
}

std::string WindowsPath(std::string unixPath)
{
    for (char& c : unixPath)
        if (c == '/')
            c = '\\';
    return "Z:" + unixPath;
}

// Waits for the PDF of the job with this title; empty when none comes.
std::string WaitForPdf(const std::string& title)
{
    const std::string dir = PdfDirectory();
    for (int tries = 0; tries < 300; ++tries) {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((WindowsPath(dir) + "\\" + title + "*.pdf").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            FindClose(search);
            const std::string pdf = dir + "/" + found.cFileName;
            // cups-pdf writes the file in place: wait until its size settles.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            return pdf;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
}

// Runs the Unix program pdftotext (Wine starts Unix programs directly).
std::vector<Word> ReadPdfWords(const std::string& pdf)
{
    const std::string out = pdf + ".html";
    std::string command = "/usr/bin/pdftotext -bbox \"" + pdf + "\" \"" + out + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return {};
    WaitForSingleObject(process.hProcess, 30000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::string html;
    for (int tries = 0; tries < 50 && html.find("</html>") == std::string::npos; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(tries ? 100 : 0));
        std::ifstream file(WindowsPath(out));
        std::stringstream text;
        text << file.rdbuf();
        html = text.str();
    }
    DeleteFileA(WindowsPath(out).c_str());
    DeleteFileA(WindowsPath(pdf).c_str());
    return ParseWords(html);
}

std::string UniqueTitle(const char* name)
{
    return std::string(name) + std::to_string(GetCurrentProcessId()) + "x" + std::to_string(GetTickCount());
}

// Two pages, each with one line an inch from the left edge and two inches
// from the top; it notes the printer's calls.
class TTestPrintout : public TPrintout {
public:
    explicit TTestPrintout(const std::string& title) : TPrintout(title.c_str()) {}

    void SetPrintParams(TPrintDC* dc, TSize pageSize) override
    {
        TPrintout::SetPrintParams(dc, pageSize);
        Calls.push_back(dc ? "SetPrintParams" : "SetPrintParams(none)");
        if (dc)
            Page = pageSize;
    }
    void GetDialogInfo(int& minPage, int& maxPage, int& fromPage, int& toPage) override
    {
        Calls.push_back("GetDialogInfo");
        minPage = maxPage = fromPage = toPage = 0;
    }
    void BeginPrinting() override { Calls.push_back("BeginPrinting"); }
    void BeginDocument(int start, int end, unsigned) override
    {
        Calls.push_back("BeginDocument " + std::to_string(start) + (end == INT_MAX ? "-" : "-?"));
    }
    bool HasPage(int page) override
    {
        Calls.push_back("HasPage " + std::to_string(page));
        return page <= 2;
    }
    void PrintPage(int page, TRect& rect, unsigned) override
    {
        Calls.push_back("PrintPage " + std::to_string(page));
        TPrintDC& dc = *GetPrintDC();
        const int dpiX = dc.GetDeviceCaps(LOGPIXELSX), dpiY = dc.GetDeviceCaps(LOGPIXELSY);
        LOGFONTA logFont{};
        logFont.lfHeight = -MulDiv(20, dpiY, 72);
        lstrcpynA(logFont.lfFaceName, "Arial", LF_FACESIZE);
        TFont font(logFont);
        dc.SelectObject(font);
        const std::string text = page == 1 ? "Probeseite Kartolix" : "Zweite Seite";
        // The printable area starts at the physical offset from the sheet's corner.
        OffsetX = dc.GetDeviceCaps(PHYSICALOFFSETX) * 72.0 / dpiX;
        OffsetY = dc.GetDeviceCaps(PHYSICALOFFSETY) * 72.0 / dpiY;
        dc.TextOut(TPoint(dpiX, 2 * dpiY), text.c_str());
        dc.RestoreObjects();
        PageRect = rect;
    }
    void EndDocument() override { Calls.push_back("EndDocument"); }
    void EndPrinting() override { Calls.push_back("EndPrinting"); }

    std::vector<std::string> Calls;
    TSize Page;
    TRect PageRect;
    double OffsetX = 0, OffsetY = 0;
};

// Draws in the print-out engine's coordinates: one logical unit per
// typographic point (72.27 to the inch), y downwards.
class TPointsPrintout : public TPrintout {
public:
    TPointsPrintout(const std::string& title, bool hasPage) : TPrintout(title.c_str()), Pages(hasPage) {}
    bool HasPage(int page) override { return Pages && page == 1; }
    void PrintPage(int, TRect&, unsigned) override
    {
        TPrintDC& dc = *GetPrintDC();
        const double perPointX = dc.GetDeviceCaps(LOGPIXELSX) / 72.27;
        const double perPointY = dc.GetDeviceCaps(LOGPIXELSY) / 72.27;
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetViewportOrg(TPoint(0, 0));
        dc.SetWindowOrg(TPoint(0, 0));
        dc.SetWindowExt(TSize(int(32767 / perPointX), int(32767 / perPointY)));
        dc.SetViewportExt(TSize(32767, 32767));
        LOGFONTA logFont{};
        logFont.lfHeight = -12;
        lstrcpynA(logFont.lfFaceName, "Arial", LF_FACESIZE);
        TFont font(logFont);
        dc.SelectObject(font);
        dc.SetTextAlign(TA_LEFT | TA_TOP);
        dc.TextOut(TPoint(200, 300), "Punkte");
        dc.RestoreObjects();
    }

private:
    bool Pages;
};

class Printing : public ::testing::Test {
protected:
    TApplication app{"Kartolix Version 3.21"};
    DialogAnswers answers;
};

TEST_F(Printing, TheDefaultPrinterIsKnownByName)
{
    TPrinter printer;
    EXPECT_EQ(printer.GetSetup().Error, 0u);
    EXPECT_STRNE(printer.GetSetup().GetDeviceName(), "");
    EXPECT_STRNE(printer.GetSetup().GetDriverName(), "");
    EXPECT_STRNE(printer.GetSetup().GetOutputName(), "");
    EXPECT_NE(printer.GetSetup().GetDevMode(), nullptr);
}

TEST_F(Printing, SetupKeepsThePrinterOnCancelAndTakesTheChoiceOnOk)
{
    TPrinter printer;
    const std::string device = printer.GetSetup().GetDeviceName();
    int shown = 0;
    answers.OnMessageBox([&](const std::string&, const std::string&) { return ++shown == 1 ? IDCANCEL : IDOK; });
    printer.Setup(nullptr);
    EXPECT_EQ(printer.GetSetup().GetDeviceName(), device);
    printer.Setup(nullptr);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(printer.GetSetup().Error, 0u);
    EXPECT_EQ(printer.GetSetup().GetDeviceName(), device) << "the one printer there is";
}

TEST_F(Printing, APrintedPageComesBackWithItsTextWhereItWasPrinted)
{
    TPrinter printer;
    TTestPrintout printout(UniqueTitle("Probe"));
    ASSERT_TRUE(printer.Print(nullptr, printout, false));
    EXPECT_EQ(printer.GetError(), TPrinter::Ok);
    EXPECT_EQ(printout.Calls,
              (std::vector<std::string>{"SetPrintParams", "BeginPrinting", "BeginDocument 1-", "HasPage 1",
                                        "PrintPage 1", "HasPage 2", "PrintPage 2", "HasPage 3", "EndDocument",
                                        "EndPrinting", "SetPrintParams(none)"}));
    EXPECT_GT(printout.Page.cx, 0);
    EXPECT_EQ(printout.PageRect, TRect(0, 0, printout.Page.cx, printout.Page.cy));

    const std::string pdf = WaitForPdf(printout.GetTitle());
    ASSERT_FALSE(pdf.empty()) << "no PDF in " << PdfDirectory();
    const std::vector<Word> words = ReadPdfWords(pdf);
    ASSERT_EQ(words.size(), 4u);
    const struct {
        int page;
        const char* text;
    } expected[] = {{1, "Probeseite"}, {1, "Kartolix"}, {2, "Zweite"}, {2, "Seite"}};
    for (size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(words[i].page, expected[i].page);
        EXPECT_EQ(words[i].text, expected[i].text);
    }
    // One inch and two inches from the printable area's corner; the top of
    // a word's box lies a little below the top of its text cell.
    EXPECT_NEAR(words[0].x, 72 + printout.OffsetX, 1.5);
    EXPECT_NEAR(words[0].y, 144 + printout.OffsetY, 5);
    EXPECT_NEAR(words[2].x, words[0].x, 0.5);
    EXPECT_GT(words[1].x, words[0].x + 50);
}

TEST_F(Printing, DrawingInPointsLandsAtThosePoints)
{
    TPrinter printer;
    TPointsPrintout printout(UniqueTitle("Punkte"), true);
    ASSERT_TRUE(printer.Print(nullptr, printout, false));
    const std::string pdf = WaitForPdf(printout.GetTitle());
    ASSERT_FALSE(pdf.empty());
    const std::vector<Word> words = ReadPdfWords(pdf);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].text, "Punkte");
    // 200 and 300 of 72.27 to the inch are 199.25 and 298.9 of the PDF's 72.
    EXPECT_NEAR(words[0].x, 200 * 72 / 72.27, 1.5);
    EXPECT_NEAR(words[0].y, 300 * 72 / 72.27, 4);
}

TEST_F(Printing, APrintoutWithoutPagesStartsNoJob)
{
    TPrinter printer;
    TPointsPrintout printout(UniqueTitle("Leer"), false);
    EXPECT_TRUE(printer.Print(nullptr, printout, false));
    EXPECT_EQ(printer.GetError(), TPrinter::Ok);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((WindowsPath(PdfDirectory()) + "\\" + printout.GetTitle() + "*").c_str(), &found);
    EXPECT_EQ(search, INVALID_HANDLE_VALUE);
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
}

TEST_F(Printing, ThePrintDialogComesFirstWhenAsked)
{
    std::vector<std::string> captions;
    answers.OnMessageBox([&](const std::string&, const std::string& caption) {
        captions.push_back(caption);
        return captions.size() == 1 ? IDCANCEL : IDOK;
    });
    TPrinter printer;
    TTestPrintout cancelled(UniqueTitle("Abbruch"));
    EXPECT_FALSE(printer.Print(nullptr, cancelled, true));
    EXPECT_EQ(printer.GetError(), TPrinter::Cancelled);
    EXPECT_EQ(cancelled.Calls, (std::vector<std::string>{"GetDialogInfo"})) << "nothing printed";
    ASSERT_EQ(captions.size(), 1u) << "the print dialog, no error box";

    TTestPrintout printed(UniqueTitle("Dialog"));
    EXPECT_TRUE(printer.Print(nullptr, printed, true));
    EXPECT_EQ(captions.size(), 2u);
    ASSERT_GE(printed.Calls.size(), 3u);
    EXPECT_EQ(printed.Calls[0], "GetDialogInfo");
    EXPECT_EQ(printed.Calls[2], "BeginPrinting");
    const std::string pdf = WaitForPdf(printed.GetTitle());
    ASSERT_FALSE(pdf.empty());
    const std::vector<Word> words = ReadPdfWords(pdf);
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words[0].text, "Probeseite");
}

} // namespace
