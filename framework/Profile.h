// One section of a settings (INI) file, or of WIN.INI when no file is named.
#pragma once

#include "support/string.h"

class TProfile {
public:
    TProfile(const char* section, const char* fileName = nullptr);

    int GetInt(const char* key, int defaultValue = 0) const;
    // Reads at most bufferSize - 1 characters into the buffer.
    bool GetString(const char* key, char* buffer, unsigned bufferSize, const char* defaultValue = "") const;
    string GetString(const char* key, const char* defaultValue = "") const;
    bool WriteInt(const char* key, int value);
    bool WriteString(const char* key, const char* value);

private:
    string Section;
    string FileName;
};
