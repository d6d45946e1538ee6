/*
 * Derives free percentages from the memory load and the process's object counts, and collects them
 * with version and memory figures for display. FreeSystemResources combines the two helpers, and
 * GatherSystemInfo calls it once for each kind, so the three figures are separate samples.
 */
#include "app/SystemInfo.h"
#include "storage/utils/InfoStruct.h"

#include <windows.h>

#include <algorithm>

namespace {

// Objects of each kind a process may hold (the window system's default quota).
constexpr DWORD ObjectQuota = 10000;

unsigned FreeMemoryPercent()
{
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    // A failed query counts as all free, so that memory then does not lower the object figures.
    if (!GlobalMemoryStatusEx(&status))
        return 100;
    return 100 - std::min<unsigned>(status.dwMemoryLoad, 100);
}

unsigned FreeObjectPercent(DWORD kind)
{
    // The cap keeps the unsigned subtraction below from wrapping when the count exceeds the quota.
    // 2500 objects give 100 - 25 = 75.
    const DWORD used = std::min(GetGuiResources(GetCurrentProcess(), kind), ObjectQuota);
    return unsigned(100 - used * 100 / ObjectQuota);
}

} // namespace

unsigned FreeSystemResources(TResourceKind kind)
{
    const unsigned memory = FreeMemoryPercent();
    // Memory limits both kinds: with 75 per cent of the objects free but a memory load of 60, the
    // result is 40.
    const unsigned gdi = std::min(FreeObjectPercent(GR_GDIOBJECTS), memory);
    const unsigned user = std::min(FreeObjectPercent(GR_USEROBJECTS), memory);
    switch (kind) {
    case TResourceKind::Gdi:
        return gdi;
    case TResourceKind::User:
        return user;
    case TResourceKind::System:
        break;
    }
    return std::min(gdi, user);
}

// Every Win32 system runs in the 386 enhanced mode's successor, and its
// DOS layer reports version 5.50 to the programs it runs.
TSystemInfoValues GatherSystemInfo(const TInfoStruct& info)
{
    TSystemInfoValues values;
    values.ProgramDir = info.ProgramDir;
    values.DataPath = info.DataPath;
    const DWORD version = GetVersion();
    // The low word holds the major version in its low byte and the minor in its high byte: 0x0206
    // is version 6.2.
    values.WindowsMajor = LOBYTE(LOWORD(version));
    values.WindowsMinor = HIBYTE(LOWORD(version));
    values.EnhancedMode = true;
    values.DosMajor = 5;
    values.DosMinor = 50;
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    // When the query fails, both sizes keep their initial 0.
    if (GlobalMemoryStatusEx(&status)) {
        values.FreeMemory = status.ullAvailPageFile;
        values.LargestBlock = status.ullAvailPhys;
    }
    values.SystemResources = FreeSystemResources(TResourceKind::System);
    values.GdiResources = FreeSystemResources(TResourceKind::Gdi);
    values.UserResources = FreeSystemResources(TResourceKind::User);
    return values;
}
