// Saves what a window shows as a PNG under build/shots/, for people to
// look at after a GUI test run.
#pragma once
#include <windows.h>
#include <string>

// name without extension; returns the path written, empty on failure.
std::string SaveWindowShot(HWND window, const std::string& name);
