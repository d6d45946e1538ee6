/*
 * Keeps window places across runs and passes messages between the MDI windows and the application.
 * The main frame writes its rectangle along with all program settings when it closes; a document
 * window reads its place from its own section in SetupWindow and writes it back in CleanupWindow.
 * A dropped file travels from the MDI client to the frame, whose WindowProc offers it to the
 * application. Places are read while the window handle still exists, hence before the base class
 * cleans up.
 */
#include "app/Frame.h"
#include "app/App.h"
#include "app/ProgramObjects.h"
#include "framework/Printer.h"
#include "framework/Profile.h"
#include "storage/utils/win32/WindowUtils.h"

#include <cstdint>

namespace {

constexpr UINT CmFilePrinterSetupId = 24338;

// The window's rectangle as the next start should restore it: a minimised
// window reports an icon far off the screen, so its restored one counts.
RECT PlacementRect(HWND window)
{
    RECT rect;
    if (IsIconic(window)) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        GetWindowPlacement(window, &placement);
        return placement.rcNormalPosition;
    }
    GetWindowRect(window, &rect);
    return rect;
}

} // namespace

TNewDecoratedMDIFrame::TNewDecoratedMDIFrame(const char* title, int menuResourceId, TMDIClient* client,
                                             bool trackMenuSelection)
    : TDecoratedMDIFrame(title, menuResourceId, client, trackMenuSelection)
{
}

bool TNewDecoratedMDIFrame::SetMenu(HMENU menu)
{
    // The base class goes first, so that the new menu belongs to the window when the recent files
    // are inserted through its handle.
    const bool result = TDecoratedMDIFrame::SetMenu(menu);
    UpdateRecentFiles(GetHandle(), FirstRecentFileId, RecentFilePlaceholderId, SettingsFileName().c_str(),
                      RecentFilesSection, nullptr);
    return result;
}

void TNewDecoratedMDIFrame::CleanupWindow()
{
    const RECT rect = PlacementRect(GetHandle());
    TProgramSettings& settings = ProgramSettings();
    // The place is stored as 16-bit values; negative ones, as on a monitor to the left of the main
    // one, survive the cast.
    settings.X = std::int16_t(rect.left);
    settings.Y = std::int16_t(rect.top);
    settings.W = std::int16_t(rect.right - rect.left);
    settings.H = std::int16_t(rect.bottom - rect.top);
    EnsureSettingsFile();
    const string file = SettingsFileName();
    // The entries are built from the settings just updated, so the new rectangle is written
    // together with the other choices.
    for (const TSettingEntry& entry : ProgramSettingEntries(settings))
        WritePrivateProfileStringA(entry.Section, entry.Key, entry.Value.c_str(), file.c_str());
    TDecoratedMDIFrame::CleanupWindow();
}

LRESULT TNewDecoratedMDIFrame::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    // These three are looked up in the application's response table first; without an entry there
    // they take the usual way through the base class.
    if (msg == WM_TIMER || msg == WM_DROPFILES || msg == WM_WININICHANGE) {
        TEventInfo event{TEventKind::Message, msg, 0};
        if (TApplication* app = GetApplication(); app && app->Find(event))
            return event.Call(wp, lp);
    }
    return TDecoratedMDIFrame::WindowProc(msg, wp, lp);
}

KX_DEFINE_RESPONSE_TABLE(klx31MDIClient, TMDIClient,
    KX_COMMAND(CmFilePrinterSetupId, CmFilePrinterSetup),
    KX_COMMAND_ENABLE(CmFilePrinterSetupId, CeFilePrinterSetup),
    KX_EV_DROPFILES(EvDropFiles))

klx31MDIClient::klx31MDIClient() = default;

void klx31MDIClient::SetupWindow()
{
    TMDIClient::SetupWindow();
    // Needs the window handle, so it follows the base class's setup. From here on Windows sends
    // WM_DROPFILES to this window, which EvDropFiles receives.
    DragAcceptFiles(GetHandle(), TRUE);
}

void klx31MDIClient::CmFilePrinterSetup()
{
    if (auto* app = dynamic_cast<klx31App*>(GetApplication()))
        app->EnsurePrinter().Setup(this);
}

void klx31MDIClient::CeFilePrinterSetup(TCommandEnabler& enabler)
{
    auto* app = dynamic_cast<klx31App*>(GetApplication());
    // Without an open document the command is off, and the printer is not even asked for.
    // Otherwise it depends on the printer's setup having no error.
    if (!app || !GetActiveMDIChild()) {
        enabler.Enable(false);
        return;
    }
    enabler.Enable(app->EnsurePrinter().GetSetup().Error == 0);
}

void klx31MDIClient::EvDropFiles(HDROP drop)
{
    // SendMessage returns only after the frame has dealt with the drop. The handle is passed on as
    // it came, neither read nor released here.
    if (GetParent())
        GetParent()->SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(drop));
}

klx31MDIChild::klx31MDIChild(TMDIClient& parent, const char* section, TWindow* clientWindow)
    : TMDIChild(&parent, nullptr, clientWindow), Section(section)
{
}

void klx31MDIChild::SetupWindow()
{
    TMDIChild::SetupWindow();
    // Without a section the window stays where the MDI client put it, and CleanupWindow writes
    // nothing.
    if (Section.is_null())
        return;
    RECT rect;
    GetWindowRect(GetHandle(), &rect);
    // GetWindowRect gives screen coordinates, but MoveWindow places a child in its parent's client
    // coordinates. The converted corner serves as the default, so a document with no stored place
    // does not move.
    POINT corner{rect.left, rect.top};
    HWND parent = ::GetParent(GetHandle());
    if (parent)
        ScreenToClient(parent, &corner);
    TProfile profile(Section.c_str(), SettingsFileName().c_str());
    // The cast brings a negative coordinate back from its unsigned 16-bit form: 65526 becomes -10.
    const int x = std::int16_t(profile.GetInt("X", corner.x));
    const int y = std::int16_t(profile.GetInt("Y", corner.y));
    const int w = std::int16_t(profile.GetInt("W", rect.right - rect.left));
    const int h = std::int16_t(profile.GetInt("H", rect.bottom - rect.top));
    if (parent) {
        RECT area;
        GetWindowRect(parent, &area);
        // The stored size is compared with the whole MDI client. When it counts as maximised, the
        // window is maximised instead of moved, so it keeps its present size for a later restore.
        if (ReopensMaximised(w, h, area.right - area.left, area.bottom - area.top)) {
            ::SendMessageA(parent, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(GetHandle()), 0);
            return;
        }
    }
    MoveWindow(GetHandle(), x, y, w, h, TRUE);
}

RECT klx31MDIChild::PlaceInClient() const
{
    // The rectangle is mapped as two points, its upper left and lower right corners, from the
    // screen to the MDI client.
    RECT rect = PlacementRect(GetHandle());
    HWND parent = ::GetParent(GetHandle());
    // A minimised window's restored place is in its parent's coordinates already.
    if (parent && !IsIconic(GetHandle()))
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void klx31MDIChild::Destroy()
{
    // Must come before the base class's Destroy, or a maximised window would be noted with its
    // restored size and SetupWindow could not reopen it maximised.
    if (GetHandle())
        ClosingPlace = PlaceInClient();
    TMDIChild::Destroy();
}

void klx31MDIChild::CleanupWindow()
{
    if (!Section.is_null()) {
        EnsureSettingsFile();
        // The noted place wins; a window taken down without Destroy has none and is measured now,
        // while its handle is still valid.
        const RECT rect = ClosingPlace ? *ClosingPlace : PlaceInClient();
        TProfile profile(Section.c_str(), SettingsFileName().c_str());
        profile.WriteInt("X", rect.left);
        profile.WriteInt("Y", rect.top);
        profile.WriteInt("W", rect.right - rect.left);
        profile.WriteInt("H", rect.bottom - rect.top);
    }
    TMDIChild::CleanupWindow();
}
