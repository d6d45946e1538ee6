/*
 * Holds the settings and object pointers shared by the whole program in function-local statics,
 * made on first use, and names and creates the settings file.
 */
#include "app/ProgramObjects.h"
#include "storage/utils/InfoStruct.h"

#include <windows.h>

TProgramSettings& ProgramSettings()
{
    static TProgramSettings settings;
    return settings;
}

TProgramObjects& ProgramObjects()
{
    static TProgramObjects objects;
    return objects;
}

string SettingsFileName()
{
    const TInfoStruct* info = ProgramObjects().Info;
    return (info ? info->WindowsDir : TInfoStruct().WindowsDir) + SettingsFile;
}

void EnsureSettingsFile()
{
    const string name = SettingsFileName();
    if (GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES)
        return;
    // CREATE_ALWAYS would empty an existing file; the attribute check above must come first.
    HANDLE file = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
}
