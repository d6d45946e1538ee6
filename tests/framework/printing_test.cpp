// Print jobs on the real default printer, read back from the PDF each job
// became.
#include <gtest/gtest.h>

#include "common/DialogAnswers.h"
#include "common/PrintedPdf.h"
#include "framework/Application.h"
#include "framework/Printer.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

// Two pages, each with one line an inch from the left edge and two inches
// from the top; it notes the printer's calls.
class TTestPrintout : public TPrintout {
public:
    explicit TTestPrintout(const std::string& title) : TPrintout(title.c_str()) {}

    void SetPrintParams(TPrintDC* dc, TSize pageSize) override
    {
        // The base class must get the call too, because PrintPage later fetches the device context
        // from it through GetPrintDC.
        TPrintout::SetPrintParams(dc, pageSize);
        // The printer calls this a second time without a device context when the job is over. The
        // page size is left alone then, so the test can still read it afterwards.
        Calls.push_back(dc ? "SetPrintParams" : "SetPrintParams(none)");
        if (dc)
            Page = pageSize;
    }
    void GetDialogInfo(int& minPage, int& maxPage, int& fromPage, int& toPage) override
    {
        // Noted in the call list because it happens just when the print dialog is asked for. A job
        // printed without the dialog never comes here.
        Calls.push_back("GetDialogInfo");
        minPage = maxPage = fromPage = toPage = 0;
    }
    void BeginPrinting() override { Calls.push_back("BeginPrinting"); }
    void BeginDocument(int start, int end, unsigned) override
    {
        // An open-ended range is noted as "1-". Any other end adds a question mark, which makes
        // the comparison of the call list fail.
        Calls.push_back("BeginDocument " + std::to_string(start) + (end == INT_MAX ? "-" : "-?"));
    }
    bool HasPage(int page) override
    {
        Calls.push_back("HasPage " + std::to_string(page));
        // This answer ends the job: the printer asks before each page and stops at the first no,
        // so page 3 is asked for but not printed.
        return page <= 2;
    }
    void PrintPage(int page, TRect& rect, unsigned) override
    {
        Calls.push_back("PrintPage " + std::to_string(page));
        TPrintDC& dc = *GetPrintDC();
        const int dpiX = dc.GetDeviceCaps(LOGPIXELSX), dpiY = dc.GetDeviceCaps(LOGPIXELSY);
        LOGFONTA logFont{};
        // Converts 20 points to device units, for example 167 at 600 dpi. The negative sign asks
        // for the height of the characters without the internal leading.
        logFont.lfHeight = -MulDiv(20, dpiY, 72);
        lstrcpynA(logFont.lfFaceName, "Arial", LF_FACESIZE);
        TFont font(logFont);
        dc.SelectObject(font);
        const std::string text = page == 1 ? "Probeseite Kartolix" : "Zweite Seite";
        // The printable area starts at the physical offset from the sheet's corner.
        OffsetX = dc.GetDeviceCaps(PHYSICALOFFSETX) * 72.0 / dpiX;
        // Device units are turned into the PDF's 72 units per inch. An offset of 150 at 600 dpi,
        // for example, is 18.
        OffsetY = dc.GetDeviceCaps(PHYSICALOFFSETY) * 72.0 / dpiY;
        // The resolution is the number of device units in an inch, so this point is one inch to
        // the right and two inches down from the printable area's corner.
        dc.TextOut(TPoint(dpiX, 2 * dpiY), text.c_str());
        // The font is a local object, so it has to leave the device context before its destructor
        // deletes the handle at the end of this method.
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
        // Device units per point, for example about 8.3 at 600 dpi.
        const double perPointX = dc.GetDeviceCaps(LOGPIXELSX) / 72.27;
        const double perPointY = dc.GetDeviceCaps(LOGPIXELSY) / 72.27;
        // The mode must be set before the extents, because Windows ignores extents in the fixed
        // mapping modes.
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetViewportOrg(TPoint(0, 0));
        dc.SetWindowOrg(TPoint(0, 0));
        // The two extents matter just as a ratio. At 600 dpi, 3946 logical units span 32767 device
        // units, about 8.3 each. Large numbers keep the error from cutting off the fraction small.
        // Both extents are positive, so y grows downwards.
        dc.SetWindowExt(TSize(int(32767 / perPointX), int(32767 / perPointY)));
        dc.SetViewportExt(TSize(32767, 32767));
        LOGFONTA logFont{};
        // With the mapping in place this is 12 points, so no resolution enters here as it does in
        // TTestPrintout.
        logFont.lfHeight = -12;
        lstrcpynA(logFont.lfFaceName, "Arial", LF_FACESIZE);
        TFont font(logFont);
        dc.SelectObject(font);
        dc.SetTextAlign(TA_LEFT | TA_TOP);
        dc.TextOut(TPoint(200, 300), "Punkte");
        dc.RestoreObjects();
    }

private:
    // False makes HasPage refuse even page 1, which gives a printout with nothing to print.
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
    // Copied into a string, because Setup may replace the data behind the returned pointer.
    const std::string device = printer.GetSetup().GetDeviceName();
    int shown = 0;
    // The printer's setup dialog arrives here as a message box. The first one is cancelled and
    // later ones are confirmed. The counter also proves that each Setup call showed exactly one.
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
    // The order is part of the contract with printouts: the device context comes before
    // BeginPrinting, HasPage before its page, and the call without a device context after
    // EndPrinting.
    EXPECT_EQ(printout.Calls,
              (std::vector<std::string>{"SetPrintParams", "BeginPrinting", "BeginDocument 1-", "HasPage 1",
                                        "PrintPage 1", "HasPage 2", "PrintPage 2", "HasPage 3", "EndDocument",
                                        "EndPrinting", "SetPrintParams(none)"}));
    EXPECT_GT(printout.Page.cx, 0);
    EXPECT_EQ(printout.PageRect, TRect(0, 0, printout.Page.cx, printout.Page.cy));

    // The PDF appears some time after Print has returned, so the test waits for a file that
    // belongs to the printout's unique title. An empty path means that none came.
    const std::string pdf = WaitForPdf(printout.GetTitle());
    ASSERT_FALSE(pdf.empty()) << "no PDF in " << PdfDirectory();
    const std::vector<Word> words = ReadPdfWords(pdf);
    // This has to stop the test on a mismatch, because the loop below uses the word index for the
    // four expected rows as well.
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
    // Word 2 is the first on the second page. It starts at the same x, so the position does not
    // drift from page to page.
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
    // A single word is expected, and the checks below read the first element, so an empty list
    // must end the test here.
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
    // Having nothing to print counts as success: the result is true and the error stays Ok.
    EXPECT_TRUE(printer.Print(nullptr, printout, false));
    EXPECT_EQ(printer.GetError(), TPrinter::Ok);
    // A job started by mistake would need a moment to become a file. Looking at once would find
    // nothing in either case.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    WIN32_FIND_DATAA found;
    // The search needs the directory as a Windows path. The star accepts whatever follows the
    // title in the file name.
    HANDLE search = FindFirstFileA((WindowsPath(PdfDirectory()) + "\\" + printout.GetTitle() + "*").c_str(), &found);
    EXPECT_EQ(search, INVALID_HANDLE_VALUE);
    // The expectation above does not end the test when it fails, so a handle that was found must
    // still be closed.
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
}

TEST_F(Printing, ThePrintDialogComesFirstWhenAsked)
{
    std::vector<std::string> captions;
    answers.OnMessageBox([&](const std::string&, const std::string& caption) {
        captions.push_back(caption);
        // The caption is added before the size is read, so the first dialog sees 1 and is
        // cancelled, and the next ones are confirmed.
        return captions.size() == 1 ? IDCANCEL : IDOK;
    });
    TPrinter printer;
    TTestPrintout cancelled(UniqueTitle("Abbruch"));
    EXPECT_FALSE(printer.Print(nullptr, cancelled, true));
    EXPECT_EQ(printer.GetError(), TPrinter::Cancelled);
    // The printout is asked for its page range before the dialog appears, so this one call remains
    // even when the user cancels.
    EXPECT_EQ(cancelled.Calls, (std::vector<std::string>{"GetDialogInfo"})) << "nothing printed";
    ASSERT_EQ(captions.size(), 1u) << "the print dialog, no error box";

    TTestPrintout printed(UniqueTitle("Dialog"));
    EXPECT_TRUE(printer.Print(nullptr, printed, true));
    EXPECT_EQ(captions.size(), 2u);
    // Guards the indexes up to 2 used below.
    ASSERT_GE(printed.Calls.size(), 3u);
    EXPECT_EQ(printed.Calls[0], "GetDialogInfo");
    // The dialog puts one more call in front, so BeginPrinting moves from index 1 to index 2.
    EXPECT_EQ(printed.Calls[2], "BeginPrinting");
    const std::string pdf = WaitForPdf(printed.GetTitle());
    ASSERT_FALSE(pdf.empty());
    const std::vector<Word> words = ReadPdfWords(pdf);
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words[0].text, "Probeseite");
}

} // namespace
