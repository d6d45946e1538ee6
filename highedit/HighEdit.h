// The word-processor control: a child window of class "HighEdit" that edits
// formatted text, built over the system's rich-text edit control.
#pragma once

#include <windows.h>

// Registers the window class "HighEdit" for the instance; nonzero once the
// class is there (a second call finds it registered).
extern "C" int WINAPI HIGHEDITINIT(HINSTANCE instance);

constexpr const char HighEditClassName[] = "HighEdit";
