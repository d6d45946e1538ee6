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
