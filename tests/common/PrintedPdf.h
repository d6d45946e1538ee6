// Print jobs on the real default printer come back as PDF files: under the
// test set-up the default printer is a cups-pdf queue. These find the PDF a
// job became and read its words and their positions back with
// pdftotext -bbox.
#pragma once

#include <string>
#include <vector>

struct Word {
    int page;
    double x, y; // top left corner in points from the sheet's top left
    std::string text;
};

// The directory cups-pdf writes to, as a Unix path.
std::string PdfDirectory();
// A Unix path as Wine's drive Z: sees it.
std::string WindowsPath(std::string unixPath);
// Runs a Unix program (Wine starts them directly) and waits for it, at most
// 30 seconds; false when it could not be started.
bool RunUnixProgram(std::string command);
// Waits for the PDF of the job with this title; empty when none comes.
std::string WaitForPdf(const std::string& title);
// Every PDF (Unix paths) whose name starts with the title, as it is now.
std::vector<std::string> PdfsNamed(const std::string& title);
// The words of the PDF, page by page; with remove, the PDF is removed afterwards.
std::vector<Word> ReadPdfWords(const std::string& pdf, bool remove = true);
// A job title no other run uses.
std::string UniqueTitle(const char* name);
// The PDF of the job whose page shows this title, its words in words;
// other programs print to the same queue with the same job name. Empty
// after a minute without it.
std::string FindPdfWithTitle(const std::string& title, std::vector<Word>& words);
// The first word reading text, soft hyphens read as "-"; null when none.
const Word* FindWord(const std::vector<Word>& words, const std::string& text, int page = 0);
// The text with the soft hyphens the PDF's fonts may give read as "-".
std::string Hyphens(std::string text);

struct PageBox {
    long left, top, right, bottom;
};

// A page of a PDF rendered at 72 dpi: one pixel per point.
struct Page {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // The box of the reddish pixels; right and bottom below left and top
    // when there are none.
    PageBox RedBox() const;
};
// Page number (1-based) of the PDF through pdftoppm; empty when it fails.
Page RenderPage(const std::string& pdf, int page);
// The "-list" lines of pdfimages, header lines left out, one blank
// between columns.
std::vector<std::string> ImageList(const std::string& pdf);
