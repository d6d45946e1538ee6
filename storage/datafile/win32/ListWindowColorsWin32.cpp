/*
 * Asks Windows for the colour; the enum values are its own indices.
 */
#include "storage/datafile/ListWindowInfo.h"

#include <windows.h>

std::uint32_t ListSystemColorValue(ListSystemColor index) { return GetSysColor(int(index)); }
