// Moving a text between a string and a window.
#include "storage/text/StoredForms.h"

#include <windows.h>

#include <string>

bool SetControlText(const string& text, HWND window)
{
    return SetWindowTextA(window, text.c_str()) != 0;
}

bool GetControlText(string& text, HWND window)
{
    if (!IsWindow(window))
        return false;
    // The length excludes the terminator, hence the extra byte in the buffer and in the size
    // passed on.
    int n = GetWindowTextLengthA(window);
    std::string characters(std::size_t(n) + 1, '\0');
    int got = n > 0 ? GetWindowTextA(window, characters.data(), n + 1) : 0;
    // Cuts the buffer to the characters really copied, dropping the terminator; an empty title
    // gives 0.
    characters.resize(std::size_t(got));
    text = string(std::move(characters));
    return true;
}
