/*
 * Reads and writes the keys of one section through the Windows profile functions. Each access
 * chooses between WIN.INI and the named file by whether FileName is null, and integers are written
 * as text through WriteString.
 */
#include "framework/Profile.h"

#include <windows.h>

#include <string>
#include <vector>

TProfile::TProfile(const char* section, const char* fileName) : Section(section), FileName(fileName) {}

int TProfile::GetInt(const char* key, int defaultValue) const
{
    if (FileName.is_null())
        return int(GetProfileIntA(Section.c_str(), key, defaultValue));
    // The function returns an unsigned value; the cast restores negative ones, so a default of -1
    // comes back as -1 and not as 4294967295.
    return int(GetPrivateProfileIntA(Section.c_str(), key, defaultValue, FileName.c_str()));
}

bool TProfile::GetString(const char* key, char* buffer, unsigned bufferSize, const char* defaultValue) const
{
    if (!buffer || bufferSize == 0)
        return false;
    if (FileName.is_null())
        GetProfileStringA(Section.c_str(), key, defaultValue, buffer, bufferSize);
    else
        GetPrivateProfileStringA(Section.c_str(), key, defaultValue, buffer, bufferSize, FileName.c_str());
    // True means only that the buffer was usable, not that the key exists or that its value
    // fitted.
    return true;
}

string TProfile::GetString(const char* key, const char* defaultValue) const
{
    std::vector<char> buffer(256);
    for (;;) {
        GetString(key, buffer.data(), unsigned(buffer.size()), defaultValue);
        // A value that filled the buffer may have been cut: read it again larger.
        if (std::char_traits<char>::length(buffer.data()) < buffer.size() - 1 || buffer.size() >= 65536)
            return string(buffer.data());
        // The sizes run 256, 1024, 4096, 16384, 65536. A value of 255 characters fills the first
        // buffer and is read again; at the last size the text is returned even if cut.
        buffer.resize(buffer.size() * 4);
    }
}

bool TProfile::WriteInt(const char* key, int value)
{
    return WriteString(key, std::to_string(value).c_str());
}

bool TProfile::WriteString(const char* key, const char* value)
{
    if (FileName.is_null())
        return WriteProfileStringA(Section.c_str(), key, value);
    return WritePrivateProfileStringA(Section.c_str(), key, value, FileName.c_str());
}
