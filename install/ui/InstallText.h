// The installer's texts by id, from the program's string table.
#pragma once

#include "storage/text/cString.h"

#include <windows.h>

// A new cString (grow step 10) holding the text.
cString InstallText(UINT id);
