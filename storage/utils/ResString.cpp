// Portable build: the texts come from the compiled table.
#include "storage/utils/ResString.h"

#include <cstring>

string& LoadResString(string& out, std::uint16_t id)
{
    const char* text = FindCompiledString(id);
    out = text ? string(text, strnlen(text, MaxResStringLength)) : string();
    return out;
}
