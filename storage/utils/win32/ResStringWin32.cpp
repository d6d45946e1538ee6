// Win32 programs: the texts come from the executable's STRINGTABLE.
#include "storage/utils/ResString.h"

#include <windows.h>

string& LoadResString(string& out, std::uint16_t id)
{
    char buffer[MaxResStringLength + 1];
    int n = LoadStringA(GetModuleHandleA(nullptr), id, buffer, sizeof buffer);
    out = string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
}
