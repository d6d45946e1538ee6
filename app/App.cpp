/*
 * Runs the program from start to shutdown. The constructor makes the shared objects, the printer
 * and the document manager; InitMainWindow builds the frame and its bars from the settings, and
 * InitInstance then turns on file drops and the timer and opens the command line's document. Paths
 * from the command line, the open dialog, the recent files and dropped files are matched to a
 * template and passed to the document manager, whose dnCreate notice leads to EvNewView, where the
 * child window is made. ProgramObjects() holds the pointers that the bars' builders set and the
 * timer reads.
 */
#include "app/App.h"
#include "app/AboutDlg.h"
#include "app/CommonDialogs.h"
#include "app/Frame.h"
#include "app/ProgramObjects.h"
#include "app/RecordView.h"
#include "app/SystemInfo.h"
#include "framework/ButtonGadget.h"
#include "framework/ControlBar.h"
#include "framework/ControlGadget.h"
#include "framework/Gauge.h"
#include "framework/Printer.h"
#include "framework/StatusBar.h"
#include "image/win32/OrthoPal.h"
#include "storage/utils/FileUtils.h"
#include "storage/utils/InfoStruct.h"
#include "storage/utils/ResString.h"
#include "storage/utils/win32/WindowUtils.h"
#include "support/TTime.h"

#include <cstdint>

namespace {

enum : std::uint16_t { SDocumentFilter = 2683, SAlreadyOpen = 2771 };

constexpr int MainMenuId = 100;
constexpr int AcceleratorsId = 100;
constexpr int DocumentIconId = 1002;

// The one document kind.
TDocTemplateT<TKartolixDocument, TKartolixSetView> KartolixTemplate("Kartolix-Dateien (*.klx)", "*.klx", nullptr, "KLX",
                                                              dtAutoDelete | dtUpdateDir);

// The control bar from left to right: the commands of its buttons, 0 for a
// separator.
constexpr int ControlBarCommands[] = {
    24331, 24332, 24333, 0, 24322, 24323, 24324, 24321, 0, 24351, 0, 24337, 0, 117, 118, 0,
    111, 112, 113, 114, 115, 116, 0, 126, 0, 107, 0,
};

// A missing key gives defaultText; a value longer than 255 characters is cut.
string ReadSetting(const char* section, const char* key, const char* defaultText, const char* file)
{
    char value[256] = "";
    GetPrivateProfileStringA(section, key, defaultText, value, sizeof value, file);
    return value;
}

string WinIniSetting(const char* section, const char* key)
{
    char value[256] = "";
    GetProfileStringA(section, key, "", value, sizeof value);
    return value;
}

// The path the user gave the document: an untitled name made for a new
// document is none, so neither its window's place nor the recent files
// keep it.
string UserPath(TDocument& document)
{
    // For a document of another class the cast gives null, and its path is returned as it is.
    auto* kartolix = dynamic_cast<TKartolixDocument*>(&document);
    if (kartolix && kartolix->DataManager().NewDocument)
        return string();
    return document.GetDocPath();
}

// A part the device entry lacks is compared as an empty name.
bool DiffersFrom(const std::optional<string>& part, const char* name)
{
    return lstrcmpA(part ? part->c_str() : "", name) != 0;
}

} // namespace

KX_DEFINE_RESPONSE_TABLE(klx31App, TApplication,
    KX_DOCMANAGER_NOTIFY(dnCreate, EvNewView),
    KX_DOCMANAGER_NOTIFY(dnClose, EvCloseView),
    KX_COMMAND(2009, CmHelpAbout),
    KX_COMMAND(2010, CmHelpContents),
    KX_COMMAND(125, CmSystemInfo),
    KX_COMMAND(24332, CmFileOpen),
    KX_COMMAND(24331, CmFileNew),
    KX_COMMAND(150, CmRecentFile0),
    KX_COMMAND(151, CmRecentFile1),
    KX_COMMAND(152, CmRecentFile2),
    KX_COMMAND(153, CmRecentFile3),
    KX_COMMAND(154, CmRecentFile4),
    KX_EV_DROPFILES(EvDropFiles),
    KX_MESSAGE(WM_WININICHANGE, EvWinIniChange),
    KX_EV_TIMER(EvTimer))

klx31App::klx31App(const char* documentPath)
    : TApplication(AppName), CommandLinePath(documentPath), PreviousHost(SetHost(&ProgramHost)),
      PreviousDocumentHost(SetDocumentHost(&ProgramHost))
{
    // The hosts are installed by now, in the initializer list. Members are built in the order of
    // the class, so ProgramHost must stay declared before PreviousHost and PreviousDocumentHost,
    // or its address would be passed on before it is constructed.
    SetApplicationInstance(reinterpret_cast<std::uintptr_t>(GetInstance()));
    ProgramObjects().Info = new TInfoStruct;
    ProgramObjects().Palette = new TOrthoPal;
    Printer = std::make_unique<TPrinter>();
    Documents = std::make_unique<TDocManager>(TDocManager::dmMDI | TDocManager::dmMenu, this);
    // The application gets a plain pointer; Documents stays the owner, which is why the destructor
    // clears this pointer before it destroys the manager.
    SetDocManager(Documents.get());
}

// The documents go first, while their windows' objects still exist.
klx31App::~klx31App()
{
    SetDocManager(nullptr);
    Documents.reset();
    Printer.reset();
    TProgramObjects& objects = ProgramObjects();
    delete objects.Info;
    delete objects.Palette;
    // Clears all the shared pointers at once, those to the bars and gauges included, so none is
    // left pointing to a deleted object.
    objects = TProgramObjects();
    // The earlier hosts come back last, so the program's own host serves the whole teardown above.
    SetDocumentHost(PreviousDocumentHost);
    SetHost(PreviousHost);
}

TPrinter& klx31App::EnsurePrinter()
{
    if (!Printer)
        Printer = std::make_unique<TPrinter>();
    return *Printer;
}

void klx31App::InitMainWindow()
{
    Client = new klx31MDIClient;
    auto* frame = new TNewDecoratedMDIFrame(AppName, 0, Client, true);
    nCmdShow = SW_SHOWNORMAL;
    // Must come before the frame's place is set, since it fills the settings used below. It also
    // needs the Info object the constructor made.
    ReadSettings();
    const TProgramSettings& settings = ProgramSettings();
    frame->Attr.X = settings.X;
    frame->Attr.Y = settings.Y;
    frame->Attr.W = settings.W;
    frame->Attr.H = settings.H;
    // A saved width that fills the screen stands for a maximized window: on a screen 1024 wide, a
    // width of 1024 opens maximized and 1000 opens normal at the saved place.
    if (settings.W >= ProgramObjects().Info->ScreenWidth)
        nCmdShow = SW_SHOWMAXIMIZED;
    frame->SetIcon("LOGO_ICON");
    frame->Attr.AccelTable = LoadAcceleratorsA(GetInstance(), MAKEINTRESOURCEA(AcceleratorsId));
    SetMainWindow(frame);
    frame->SetMenuDescr(TMenuDescr(MainMenuId, 1, 0, 0, 0, 1, 1));
    BuildControlBar(*frame);
    BuildStatusBar(*frame);
    Enable3dControls();
}

void klx31App::ReadSettings()
{
    TProgramSettings& settings = ProgramSettings();
    // Starts from the defaults, so nothing of an earlier reading survives.
    settings = TProgramSettings();
    TInfoStruct& info = *ProgramObjects().Info;
    const string file = SettingsFileName();
    auto read = [&file](const char* section, const char* key, const char* defaultText) {
        return ReadSetting(section, key, defaultText, file.c_str());
    };
    ReadProgramSettings(settings, read, info.ProgramDir, WinIniSetting("Extensions", "bmp"));
    // The data path is kept in three places: the settings, the shared Info object and the data
    // manager. A change to one must be made to the others as well.
    info.DataPath = settings.DataPath;
    TKLXFileDataManager::SetDataPath(settings.DataPath);
}

void klx31App::BuildControlBar(TDecoratedMDIFrame& frame)
{
    auto* bar = new TControlBar(nullptr, new TGadgetWindowFont(10));
    for (int command : ControlBarCommands) {
        // The command number also serves as the button's first argument, its resource id, so a new
        // entry in the table needs a resource of the same number.
        if (command)
            bar->Insert(*new TButtonGadget(command, command, TButtonGadget::Command, false, TButtonGadget::Up));
        else
            bar->Insert(*new TSeparatorGadget(6));
    }
    auto* recordText = new TTextGadget(RecordTextId, TGadget::Recessed, TTextGadget::Left, 20);
    bar->Insert(*recordText);
    frame.Insert(*bar, TFrameDecorations::Top);
    ProgramObjects().ControlBar = bar;
    ProgramObjects().RecordText = recordText;
}

void klx31App::BuildStatusBar(TDecoratedMDIFrame& frame)
{
    auto* bar = new TStatusBar(nullptr, TGadget::Recessed, new TGadgetWindowFont(10));
    bar->Insert(*new TTextGadget(UnusedTextId, TGadget::Recessed, TTextGadget::Left, 40));
    auto* clock = new TTextGadget(ClockId, TGadget::Recessed, TTextGadget::Center, 5);
    bar->Insert(*clock);

    auto* progress = new TGauge(nullptr, "", ProgressGaugeId, 0, 0, 100, 12, true, 0);
    progress->SetRange(1, 100);
    progress->SetLed(4, 90);
    progress->SetColor(RGB(0, 0, 255));
    bar->Insert(*new TControlGadget(*progress, TGadget::None));
    bar->Insert(*new TSeparatorGadget(6));

    auto* resources = new TGauge(nullptr, "", ResourcesGaugeId, 0, 0, 8, 14, false, 2);
    resources->SetRange(1, 100);
    // A starting value only; EvTimer replaces it with the measured one at the first tick.
    resources->SetValue(73);
    resources->SetColor(RGB(0, 255, 0));
    bar->Insert(*new TControlGadget(*resources, TGadget::None));

    frame.Insert(*bar, TFrameDecorations::Bottom);
    TProgramObjects& objects = ProgramObjects();
    objects.StatusBar = bar;
    objects.Clock = clock;
    objects.Progress = progress;
    objects.Resources = resources;
}

// The copy is made with the archive attribute alone, so it is readable and
// writable.
void klx31App::Enable3dControls()
{
    TInfoStruct info;
    // Without a system directory there is nowhere to look or to copy to, and Ctl3d stays false.
    if (!info.HasSystemDir)
        return;
    const string packed = info.ProgramDir + "CTL3DV2.DL_";
    if (!info.HasCtl3dInSystemDir() && FileExists(packed.c_str()))
        CopyFileKeepTime(packed.c_str(), (info.SystemDir + "\\CTL3DV2.DLL").c_str(), 1000000, true);
    // Asks again instead of using the copy's result, so the flag tells whether the library is
    // there, however it got there.
    Ctl3d = info.HasCtl3dInSystemDir();
}

void klx31App::InitInstance()
{
    // The base class comes first: the main window's handle is needed below for the drops and the
    // timer. A nonzero Status or a missing window ends the start here.
    TApplication::InitInstance();
    TWindow* main = GetMainWindow();
    if (Status || !main || !main->GetHandle())
        return;
    DragAcceptFiles(main->GetHandle(), TRUE);
    SetTimer(main->GetHandle(), ClockTimerId, ClockTimerInterval, nullptr);
    // A path that matches no template is passed over without a message, and the program starts
    // with no document from it.
    if (!CommandLinePath.is_null())
        if (TDocTemplate* docTemplate = Documents->MatchTemplate(CommandLinePath.c_str()))
            Documents->CreateDoc(docTemplate, CommandLinePath.c_str(), nullptr, 0);
}

// The path goes into the recent files before the window is made, so that
// the menu the new window brings lists it.
void klx31App::EvNewView(TView& view)
{
    TWindow* main = GetMainWindow();
    if (!Client || !main)
        return;
    // Empty for a new, unnamed document. The child window and the recent files get the same path.
    const string path = UserPath(view.GetDocument());
    auto* child = new klx31MDIChild(*Client, path.c_str(), view.GetWindow());
    child->SetIcon(DocumentIconId);
    if (const TMenuDescr* menu = view.GetViewMenu())
        child->SetChildMenuDescr(*menu);
    UpdateRecentFiles(main->GetHandle(), FirstRecentFileId, RecentFilePlaceholderId, SettingsFileName().c_str(),
                      RecentFilesSection, path.c_str());
    child->Create();
}

void klx31App::EvCloseView(TView&) {}

void klx31App::CmFileNew()
{
    // Keeps the command from being entered again while CreateAnyDoc is still at work, for instance
    // when a dialog it shows lets further commands through.
    if (!NewGuard)
        return;
    NewGuard = false;
    Documents->CreateAnyDoc(nullptr, dtNewDoc);
    NewGuard = true;
}

void klx31App::CmFileOpen()
{
    string path;
    if (!SelectFileName(GetMainWindow(), path, true, LoadResString(SDocumentFilter).c_str(), nullptr,
                        OFN_FILEMUSTEXIST | OFN_HIDEREADONLY))
        return;
    OpenDocument(path);
}

void klx31App::OpenRecentFile(int n)
{
    TWindow* main = GetMainWindow();
    if (!main || !main->GetHandle())
        return;
    char text[256] = "";
    // The path is taken from the menu item's own text, so what opens is what the user sees. If the
    // item is missing, text stays empty.
    GetMenuStringA(GetMenu(main->GetHandle()), FirstRecentFileId + UINT(n), text, sizeof text, MF_BYCOMMAND);
    string path;
    if (RecentItemPath(text, path))
        OpenDocument(path);
}

void klx31App::OpenDocument(const string& path)
{
    // Once a template matches, the matter ends here, whatever CreateDoc returns. The message below
    // is reached only by a path no template takes.
    if (TDocTemplate* docTemplate = Documents->MatchTemplate(path.c_str())) {
        Documents->CreateDoc(docTemplate, path.c_str(), nullptr, 0);
        return;
    }
    if (Documents->GetCurrentDoc() && TKLXFileDataManager::IsPathOpen(path))
        MessageBoxA(GetMainWindow()->GetHandle(), LoadResString(SAlreadyOpen).c_str(), AppName, MB_OK);
}

void klx31App::EvDropFiles(HDROP drop)
{
    std::vector<TFileDrop> files;
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // The length comes without the closing null, hence the extra byte: "C:\A.KLX" has 8
        // characters and gets a buffer of 9.
        std::vector<char> name(DragQueryFileA(drop, i, nullptr, 0) + 1, '\0');
        DragQueryFileA(drop, i, name.data(), UINT(name.size()));
        POINT point{};
        const bool inClientArea = DragQueryPoint(drop, &point);
        files.emplace_back(name.data(), point, inClientArea);
    }
    OpenDroppedFiles(files);
    // Frees the drop's memory, so the handle must not be used after this. The names in files are
    // copies of their own.
    DragFinish(drop);
}

void klx31App::OpenDroppedFiles(const std::vector<TFileDrop>& files)
{
    // Each file is matched by itself, so one without a template does not stop those after it.
    for (const TFileDrop& file : files)
        if (TDocTemplate* docTemplate = Documents->MatchTemplate(file.GetFileName()))
            Documents->CreateDoc(docTemplate, file.GetFileName(), nullptr, 0);
}

void klx31App::CmHelpContents()
{
    TInfoStruct info;
    WinHelpA(GetMainWindow()->GetHandle(), (info.ProgramDir + HelpFile).c_str(), HELP_CONTENTS, 0);
}

void klx31App::CmHelpAbout()
{
    // The dialog object is a temporary that lives until Execute returns.
    klx31AboutDlg(GetMainWindow(), klx31AboutDlg::ResourceId).Execute();
}

void klx31App::CmSystemInfo()
{
    const string text = SystemInfoText(GatherSystemInfo(*ProgramObjects().Info));
    MessageBoxA(GetMainWindow()->GetHandle(), text.c_str(), AppName, MB_OK | MB_ICONINFORMATION);
}

// The section may be missing (a change of the whole settings) or another one.
LRESULT klx31App::EvWinIniChange(WPARAM, LPARAM lp)
{
    const char* section = reinterpret_cast<const char*>(lp);
    // With no printer there is nothing to replace; EnsurePrinter makes one when it is needed.
    if (!Printer || !section || lstrcmpiA(section, "windows") != 0)
        return 0;
    const string entry = WinIniSetting("windows", "device");
    if (entry.is_null()) {
        Printer = std::make_unique<TPrinter>();
        return 0;
    }
    // The entry has the form device,driver,port, as in "Office,winspool,LPT1:". The printer is
    // replaced only when one of the three differs from its setup or the setup holds an error;
    // otherwise it stays, along with the settings the user chose for it.
    const TDeviceEntry device = SplitDeviceEntry(entry.c_str());
    const TPrintDialog::TData& setup = Printer->GetSetup();
    if (setup.Error != 0 || lstrcmpA(device.Device.c_str(), setup.GetDeviceName()) != 0 ||
        DiffersFrom(device.Driver, setup.GetDriverName()) || DiffersFrom(device.Port, setup.GetOutputName()))
        Printer = std::make_unique<TPrinter>();
    return 0;
}

void klx31App::EvTimer(UINT timerId)
{
    if (timerId != ClockTimerId)
        return;
    TProgramObjects& objects = ProgramObjects();
    // The timer runs four times a second, and the gauge and the clock are tested one by one
    // because either pointer may be null.
    if (objects.Resources)
        objects.Resources->SetValue(int(FreeSystemResources(TResourceKind::User)));
    if (objects.Clock) {
        const TTime now;
        objects.Clock->SetText(ClockText(now.Hour(), now.Minute()).c_str());
    }
}
