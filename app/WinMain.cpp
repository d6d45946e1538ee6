// The program's entry: the run time has made the argument vector and run
// the static initialisers; the main function does the rest.
#include "framework/Application.h"

#include <cstdlib>
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return OwlMain(__argc, __argv);
}
