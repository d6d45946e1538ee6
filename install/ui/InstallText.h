// The installer's texts by id, from the program's string table.
#pragma once

#include "install/store/ProjectStore.h"
#include "storage/text/cString.h"

#include <windows.h>

// A new cString (grow step 10) holding the text.
cString InstallText(UINT id);

// Tells the user, in a message box over owner, when the store could not be
// loaded (damaged or unreadable); nothing when it loaded.
void ReportStoreLoad(HWND owner, const TProjectStore& store);
