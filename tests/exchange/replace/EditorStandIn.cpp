// Stands in for the editor in the tests: writes the command line it got,
// its words as the run-time library splits them, and a copy of the file
// its first word names, to files beside the path KX_EDITOR_LOG gives.
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <windows.h>

int main(int argc, char** argv)
{
    const char* log = std::getenv("KX_EDITOR_LOG");
    if (!log)
        return 1;
    const std::string base = log;
    if (argc == 3) {
        std::ifstream in(argv[1], std::ios::binary);
        std::ofstream(base + ".file", std::ios::binary)
            << std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string words = std::string(GetCommandLineA()) + "\n";
    for (int i = 1; i < argc; ++i)
        words += std::string(argv[i]) + "\n";
    // Written beside and renamed, so the test never reads half of it.
    std::ofstream(base + ".part", std::ios::binary) << words;
    MoveFileExA((base + ".part").c_str(), base.c_str(), MOVEFILE_REPLACE_EXISTING);
    return 0;
}
