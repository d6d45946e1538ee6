// What the system information box and the resources meter report. The
// 16-bit system's free resources are taken from the process's counts of
// GDI and USER objects against their quota, and from the memory in use;
// the system's share is the smaller of the two.
#pragma once

#include "app/ShellText.h"

enum class TResourceKind { System, Gdi, User };

// Free resources in per cent, 0 to 100.
unsigned FreeSystemResources(TResourceKind kind);

class TInfoStruct;
TSystemInfoValues GatherSystemInfo(const TInfoStruct& info);
