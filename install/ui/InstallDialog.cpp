/*
 * Sets up and paints the installation dialog and runs the installation when it is closed with OK.
 * SetupWindow loads the store, then ShowCategories gives the categories their slots and fills
 * SlotsUsed and SlotCategory. CopyFiles depends on both, so setup must come before CanClose. The
 * colour handler keeps one brush alive between calls, and the destructor deletes the last one.
 */
#include "install/ui/InstallDialog.h"

#include "install/store/InstallConfig.h"
#include "install/ui/InstallIds.h"
#include "install/ui/InstallText.h"
#include "install/utils/win32/MessageQueue.h"
#include "storage/utils/FileUtilsPlatform.h"
#include "install/utils/InstallUtils.h"

namespace {

constexpr int BandHeight = 8;  // pixels per colour band of the background

// Compares without regard to case. If the class name cannot be fetched, the buffer stays empty and
// nothing matches.
bool IsClass(HWND window, const char* name)
{
    char found[32] = "";
    GetClassNameA(window, found, sizeof found);
    return lstrcmpiA(found, name) == 0;
}

}  // namespace

KX_DEFINE_RESPONSE_TABLE(TInstallDialog, TDialog,
    KX_MESSAGE(WM_PAINT, WMPaint),
    KX_EV_CTLCOLOR(WMCtlColor),
    KX_CHILD_NOTIFY(IDC_MAKE_GROUP, BN_CLICKED, IdMakeGroup));

TInstallDialog::TInstallDialog(TWindow* parent, const string& diskDirectory)
    : TDialog(parent, "INSTALL_DIALOG"), DiskDirectory(diskDirectory),
      PercentBar(new TPercentBar(this, IDC_PERCENT_BAR, RGB(0, 255, 0))),
      MakeGroup(new TCheckBox(this, IDC_MAKE_GROUP)), Status(new TStatic(this, IDC_STATUS_LINE)),
      TitleFont(CreateFontA(32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Times New Roman"))
{
    for (int k = 0; k < SlotCount; ++k) {
        CategoryBox[k] = new TCheckBox(this, IDC_CATEGORY_FIRST + k);
        TargetEdit[k] = new TEdit(this, IDC_TARGET_FIRST + k, 80);
    }
}

TInstallDialog::~TInstallDialog()
{
    EndConversation();
    DeleteObject(TitleFont);
    if (ControlBrush)
        DeleteObject(ControlBrush);
}

void TInstallDialog::SetupWindow()
{
    TDialog::SetupWindow();
    {
        // The inner block removes the hourglass and the percent popup before the result of the
        // load is reported.
        THourglass hourglass;
        TPercentPopup progress(this);
        Store = std::make_unique<TProjectStore>(DiskDirectory, &progress);
    }
    ReportStoreLoad(GetHandle(), *Store);
    MakeGroup->SetCheck(true);
    PumpAllMessages();
    ShowCategories();
    PercentBar->Hide();
    SetCaption(InstallParameters.WindowTitle);
}

void TInstallDialog::ShowCategories()
{
    int withFiles = 0;
    for (int i = 0; i < Store->CategoryCount(); ++i)
        withFiles += Store->Category(i).FileCount() > 0;
    // Categories with files beyond the fourth get no slot, so this dialog does not install them.
    SlotsUsed = std::min(withFiles, SlotCount);

    if (SlotsUsed < SlotCount) {
        int x, y, w, h;
        GetChildRect(TargetEdit[0]->GetHandle(), GetHandle(), x, y, w, h);
        // One row's height is taken from the first target field. With 2 slots used and a height of
        // 20, the window loses 40 pixels and the two buttons move up by as much.
        int shrink = (SlotCount - SlotsUsed) * h;
        RECT r;
        GetWindowRect(GetHandle(), &r);
        MoveWindow(GetHandle(), r.left, r.top, r.right - r.left, r.bottom - r.top - shrink, TRUE);
        for (int k = SlotsUsed; k < SlotCount; ++k) {
            ShowWindow(CategoryBox[k]->GetHandle(), SW_HIDE);
            ShowWindow(TargetEdit[k]->GetHandle(), SW_HIDE);
        }
        for (int id : {IDOK, IDCANCEL}) {
            HWND button = GetItem(id);
            GetChildRect(button, GetHandle(), x, y, w, h);
            MoveWindow(button, x, y - shrink, w, h, TRUE);
        }
    }

    // These strings must outlive the loop's use of target, which points into them.
    std::string windows = platform::WindowsDirectory().str(), system = platform::SystemDirectory().str();
    // i walks the store and k the slots; k advances only past a category with files. If category 0
    // is empty, slot 0 shows category 1.
    for (int i = 0, k = 0; i < Store->CategoryCount() && k < SlotsUsed; ++i) {
        const TDataSetClass2& category = Store->Category(i);
        if (category.FileCount() == 0)
            continue;
        SlotCategory[k] = i;
        const char* target = category.Record.DefaultPath;
        // Stays true for the two system directories, whose target the user may not edit.
        bool fixed = true;
        if (SameIgnoringCase(category.Record.Name, "windows"))
            target = windows.c_str();
        else if (SameIgnoringCase(category.Record.Name, "system"))
            target = system.c_str();
        else
            fixed = false;
        TargetEdit[k]->SetText(target);
        TargetEdit[k]->SetReadOnly(fixed);
        CategoryBox[k]->SetText(category.Record.Description);
        CategoryBox[k]->SetCheck(true);
        ++k;
    }
}

bool TInstallDialog::CanClose()
{
    // A stopped copy only leaves out the program group; the dialog closes either way.
    if (CopyFiles())
        CreateProgramGroup();
    return true;
}

LRESULT TInstallDialog::WMPaint(WPARAM, LPARAM)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(GetHandle(), &paint);
    RECT client;
    GetClientRect(GetHandle(), &client);
    // Bands of 8 pixels from black at the top to full blue at the bottom.
    int bands = client.bottom / BandHeight + 1;
    // A single band would divide by zero. A client height of 200 gives 26 bands and a step of 255
    // / 25 = 10, so the last band has blue 250.
    int step = bands == 1 ? 0 : 255 / (bands - 1);
    for (int i = 0; i < bands; ++i) {
        RECT band{0, BandHeight * i, client.right, BandHeight * (i + 1)};
        HBRUSH brush = CreateSolidBrush(RGB(0, 0, (i * step) & 0xFF));
        FillRect(dc, &band, brush);
        DeleteObject(brush);
    }
    HGDIOBJ oldFont = SelectObject(dc, TitleFont);
    SetTextColor(dc, RGB(255, 255, 0));
    SetBkMode(dc, TRANSPARENT);
    const char* title = InstallParameters.ProgramTitle;
    TextOutA(dc, 10, 0, title, int(strlen(title)));
    // The title font must not stay selected, as the dialog owns it and deletes it later.
    SelectObject(dc, oldFont);
    EndPaint(GetHandle(), &paint);
    return 0;
}

HBRUSH TInstallDialog::WMCtlColor(HDC dc, HWND child, UINT ctlType)
{
    // Check boxes and statics both ask as statics here: their class tells them apart.
    int blue;
    if (IsClass(child, "Button")) {
        static constexpr int boxBlue[] = {105, 125, 145, 165, 195};
        int id = GetDlgCtrlID(child);
        // The five shades serve the group box and the four category boxes, so the identifiers must
        // run on without a gap. A larger SlotCount needs more entries. Other buttons get black.
        blue = id >= IDC_MAKE_GROUP && id < IDC_CATEGORY_FIRST + SlotCount ? boxBlue[id - IDC_MAKE_GROUP] : 0;
    } else if (IsClass(child, "Static")) {
        blue = 55;
    } else {
        return DefaultCtlColor(dc, child, ctlType);
    }
    // The system paints with the returned brush after this method has ended, so a brush is deleted
    // only when the next one is asked for.
    if (ControlBrush)
        DeleteObject(ControlBrush);
    ControlBrush = CreateSolidBrush(RGB(0, 0, blue));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 0));
    return ControlBrush;
}

void TInstallDialog::IdMakeGroup()
{
    // The text is drawn transparently, so the box is repainted with its background erased.
    InvalidateRect(MakeGroup->GetHandle(), nullptr, TRUE);
}

void TInstallDialog::Report(UINT textId, UINT icon)
{
    MessageBoxA(GetHandle(), InstallText(textId).Text(), GetCaption(), MB_OK | icon);
}
