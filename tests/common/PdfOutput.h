// The PDFs that print jobs become on the test set-up's PDF queue: found by
// the job's title, read back with the Unix tools pdftotext, pdfimages and
// pdftoppm (Wine starts Unix programs directly).
#pragma once

#include <string>
#include <vector>

struct Word {
    int page;
    double x, y; // top left corner in points from the sheet's top left
    std::string text;
};

// The <word> elements of pdftotext's bounding-box output, page by page.
std::vector<Word> ParseWords(const std::string& html);
// The directory cups-pdf writes to, as a Unix path.
std::string PdfDirectory();
// Z: and backslashes: a Unix path as Wine's programs reach it.
std::string WindowsPath(std::string unixPath);
// Waits for the PDF of the job with this title; empty when none comes.
std::string WaitForPdf(const std::string& title);
// Every PDF (Unix paths) whose name starts with the title, as it is now.
std::vector<std::string> PdfsNamed(const std::string& title);
// Runs a Unix program and waits for it; false when it could not start.
bool RunUnix(std::string command);
// The words of the PDF; with remove, the PDF is deleted afterwards.
std::vector<Word> ReadPdfWords(const std::string& pdf, bool remove = true);
// A title no other job of this run or of another process has.
std::string UniqueTitle(const char* name);
