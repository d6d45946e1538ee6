// Saves what a window shows as a PNG under build/shots/, for people to
// look at after a GUI test run.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

// name without extension; returns the path written, empty on failure.
std::string SaveWindowShot(HWND window, const std::string& name);
// The same for a picture of 24-bit rows, top row first.
std::string SaveShot(const std::string& name, int width, int height, const std::vector<uint8_t>& rgb);
