/*
 * Finds the PDFs of print jobs in the cups-pdf directory and reads them back through Unix tools
 * started from Wine. Each tool leaves a file beside the PDF, which is polled until it looks
 * complete, then parsed and deleted. Paths are kept in Unix form for the tools and go through
 * WindowsPath for file access from this process. A tool or PDF that doesn't deliver in time shows
 * as an empty result and not as an exception.
 */
#include "common/PrintedPdf.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// The value between the quotes after name, or an empty string when the tag lacks it: xMin in a tag
// with xMin="56.8" gives 56.8.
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
    // Walks from one opening bracket to the next. A page tag raises the counter before its words
    // come, so pages count from 1, and FindWord can use 0 for any page.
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
    // Without the drive prefix, for example when the variable isn't set, HOME is taken as it
    // stands.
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
    // The last line that starts with Out wins, and a line with a comment sign in front doesn't
    // match. Without such a line the default above stays.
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
    // Gives up after 300 tries, 100 ms apart, so about 30 seconds. The title is matched as the
    // start of the file name, so it should be unique, as UniqueTitle makes it.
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
    // CreateProcessA wants a buffer it may write to, which is why command is taken by value.
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    // Waits 30 seconds at most, and the exit code isn't looked at: true means that the program
    // started, not that it succeeded. Callers therefore check the output file.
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
    // Reads the file again until the closing html tag is there, since the tool may still be
    // writing. The first try doesn't wait, later ones wait 100 ms each.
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

namespace {

std::string WholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::string Hyphens(std::string text)
{
    // Turns each soft hyphen, the two UTF-8 bytes C2 AD, into a plain one, so that tests can look
    // for words with "-". Every replacement removes one match, so the loop ends.
    for (std::size_t at; (at = text.find("\xC2\xAD")) != std::string::npos;)
        text.replace(at, 2, "-");
    return text;
}

// The pointer goes into words and holds only as long as that vector is neither changed nor
// destroyed. Of several matches the first is returned.
const Word* FindWord(const std::vector<Word>& words, const std::string& text, int page)
{
    for (const Word& word : words)
        if ((page == 0 || word.page == page) && Hyphens(word.text) == text)
            return &word;
    return nullptr;
}

// Searches by content, for jobs whose file name doesn't tell them apart: a PDF matches when one of
// its words equals title, so title must be a single word. On success words holds that PDF's words;
// otherwise it is emptied.
std::string FindPdfWithTitle(const std::string& title, std::vector<Word>& words)
{
    for (int tries = 0; tries < 120; ++tries) {
        for (const std::string& pdf : PdfsNamed("Kartolix")) {
            Sleep(300);
            words = ReadPdfWords(pdf, false);
            for (const Word& word : words)
                if (word.text == title)
                    return pdf;
        }
        Sleep(500);
    }
    words.clear();
    return {};
}

PageBox Page::RedBox() const
{
    // Starts inside out, so the first red pixel sets all four sides. Right and bottom are
    // exclusive: a single pixel at 10, 20 gives 10, 20, 11, 21. Without red, right and bottom stay
    // -1.
    PageBox box{width, height, -1, -1};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &rgb[(std::size_t(y) * width + x) * 3];
            if (p[0] > 200 && p[1] < 60 && p[2] < 60) {
                box.left = std::min<long>(box.left, x), box.top = std::min<long>(box.top, y);
                box.right = std::max<long>(box.right, x + 1), box.bottom = std::max<long>(box.bottom, y + 1);
            }
        }
    return box;
}

Page RenderPage(const std::string& pdf, int number)
{
    const std::string prefix = pdf + ".page" + std::to_string(number);
    const std::string pageArgument = std::to_string(number);
    Page page;
    if (!RunUnixProgram("/usr/bin/pdftoppm -r 72 -f " + pageArgument + " -l " + pageArgument + " -singlefile \"" +
                        pdf + "\" \"" + prefix + "\""))
        return page;
    // The Unix program may still be writing when its start returns.
    std::string ppm;
    int max = 0, consumed = 0;
    // For a header "P6 595 842 255" consumed is 14; one byte of white space follows, then 595 *
    // 842 * 3 bytes of pixels. The %n doesn't count as a result, hence the 3. The call also sets
    // width and height of page.
    const auto complete = [&] {
        return std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &page.width, &page.height, &max, &consumed) == 3 &&
               ppm.size() >= std::size_t(consumed) + 1 + std::size_t(page.width) * page.height * 3;
    };
    for (int tries = 0; tries < 100; ++tries, Sleep(100)) {
        ppm = WholeFile(WindowsPath(prefix + ".ppm"));
        if (complete())
            break;
    }
    DeleteFileA(WindowsPath(prefix + ".ppm").c_str());
    if (!complete())
        return Page{};
    const auto from = ppm.begin() + consumed + 1;
    page.rgb.assign(from, from + std::size_t(page.width) * page.height * 3);
    return page;
}

std::vector<std::string> ImageList(const std::string& pdf)
{
    const std::string out = pdf + ".images";
    // The list is written under another name and renamed when done, so the loop below can take a
    // file with content as complete.
    RunUnixProgram("/bin/sh -c \"/usr/bin/pdfimages -list '" + pdf + "' > '" + out + ".part' && mv '" + out +
                   ".part' '" + out + "'\"");
    std::string listed;
    for (int tries = 0; tries < 100 && listed.empty(); ++tries, Sleep(100))
        listed = WholeFile(WindowsPath(out));
    DeleteFileA(WindowsPath(out).c_str());
    std::vector<std::string> lines;
    std::stringstream text(listed);
    std::string line;
    for (int i = 0; std::getline(text, line); ++i) {
        // Squeezes runs of spaces to one, so tests needn't know the column widths. The first two
        // lines are the table's heading and are left out.
        for (std::size_t at; (at = line.find("  ")) != std::string::npos;)
            line.erase(at, 1);
        if (i >= 2 && !line.empty())
            lines.push_back(line);
    }
    return lines;
}
