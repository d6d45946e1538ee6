#include "common/PrintedPdf.h"

#include <windows.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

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

} // namespace

// Its "Out" setting.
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

bool RunUnixProgram(std::string command)
{
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    WaitForSingleObject(process.hProcess, 30000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

std::vector<std::string> PdfsNamed(const std::string& title)
{
    const std::string dir = PdfDirectory();
    std::vector<std::string> pdfs;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((WindowsPath(dir) + "\\" + title + "*.pdf").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return pdfs;
    do
        pdfs.push_back(dir + "/" + found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    return pdfs;
}

std::vector<Word> ReadPdfWords(const std::string& pdf, bool remove)
{
    const std::string out = pdf + ".html";
    if (!RunUnixProgram("/usr/bin/pdftotext -bbox \"" + pdf + "\" \"" + out + "\""))
        return {};
    std::string html;
    for (int tries = 0; tries < 50 && html.find("</html>") == std::string::npos; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(tries ? 100 : 0));
        std::ifstream file(WindowsPath(out));
        std::stringstream text;
        text << file.rdbuf();
        html = text.str();
    }
    DeleteFileA(WindowsPath(out).c_str());
    if (remove)
        DeleteFileA(WindowsPath(pdf).c_str());
    return ParseWords(html);
}

std::string UniqueTitle(const char* name)
{
    return std::string(name) + std::to_string(GetCurrentProcessId()) + "x" + std::to_string(GetTickCount());
}
