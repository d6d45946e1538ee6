// A module: the instance handle of the program and its name, through which
// resources (dialogs, menus, bitmaps, strings) are found.
#pragma once

#include "support/string.h"

#include <windows.h>

class TModule {
public:
    TModule(const char* name, HINSTANCE instance) : Name(name), Instance(instance) {}
    virtual ~TModule() = default;

    HINSTANCE GetInstance() const { return Instance; }
    const char* GetName() const { return Name.c_str(); }

protected:
    string Name;
    HINSTANCE Instance;
};
