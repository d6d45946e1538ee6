// Conversion between the Windows ANSI code page 1252 and the DOS (OEM) code
// pages 850 and 437. A character the other page lacks becomes its nearest
// look-alike (an accented letter its base letter), else '_'. Bytes below
// 0x80 stay as they are.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum class OemCodePage { Cp850, Cp437 };

unsigned char AnsiToOemChar(unsigned char c, OemCodePage page = OemCodePage::Cp850);
unsigned char OemToAnsiChar(unsigned char c, OemCodePage page = OemCodePage::Cp850);

// In place, n bytes.
void AnsiToOemText(char* text, std::size_t n, OemCodePage page = OemCodePage::Cp850);
void OemToAnsiText(char* text, std::size_t n, OemCodePage page = OemCodePage::Cp850);

std::string AnsiToOemText(std::string_view text, OemCodePage page = OemCodePage::Cp850);
std::string OemToAnsiText(std::string_view text, OemCodePage page = OemCodePage::Cp850);
