// The program's entry: the run time has split the command line into words.
#include "editor/win32/Editor.h"

#include <cstdlib>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    const std::vector<std::string> words(__argv + 1, __argv + __argc);
    if (StartEditor(instance, words, show))
        RunMessageLoop();
    return 0;
}
