// The installation dialog on INSTALL_DIALOG: up to four categories of the
// project on the first disk, each with its check box and target directory,
// a check box for the Program Manager group, the status line and the
// percent bar. OK copies the checked categories from the disks (asking for
// further disks and before overwriting where a file says so, expanding
// compressed files) and then makes the group; the dialog closes after OK in
// every case. It paints its own blue background with the product title.
//
// The "disks" are the installer's own directory: the user changes the disk
// in its drive when asked. A file is installed whole or not at all; a file
// that could not be installed is reported and gets no Program Manager item.
#pragma once

#include "framework/Control.h"
#include "framework/Dialog.h"
#include "install/store/ProjectStore.h"
#include "install/ui/PercentControls.h"
#include "install/ui/ProgmanCommand.h"

#include <ddeml.h>

#include <memory>
#include <vector>

class TInstallDialog : public TDialog {
public:
    static constexpr int SlotCount = 4;

    // diskDirectory: where the disks' files are, ending in a separator.
    TInstallDialog(TWindow* parent, const string& diskDirectory);
    ~TInstallDialog() override;

    // Runs the copy and, when it went through, the Program Manager group.
    bool CanClose() override;

protected:
    void SetupWindow() override;

private:
    void ShowCategories();
    // True when every checked category was processed, false when the user stopped.
    bool CopyFiles();
    // One file of a slot into its directory; false when the user stopped.
    bool CopyOne(const FileRecord& record, const string& directory, int& disk);
    bool WaitForDisk(const string& source, int& disk);
    void CreateProgramGroup();
    void EndConversation();
    void Report(UINT textId, UINT icon);
    void SetStatus(const char* text) { Status->SetText(text); }

    LRESULT WMPaint(WPARAM, LPARAM);
    HBRUSH WMCtlColor(HDC dc, HWND child, UINT ctlType);
    void IdMakeGroup();

    static HDDEDATA CALLBACK CallBack(UINT type, UINT format, HCONV conversation, HSZ hsz1, HSZ hsz2,
                                      HDDEDATA data, ULONG_PTR data1, ULONG_PTR data2);

    string DiskDirectory;
    TPercentBar* PercentBar;  // owned as a child
    TCheckBox* MakeGroup;     // owned as a child
    TCheckBox* CategoryBox[SlotCount];
    TEdit* TargetEdit[SlotCount];
    TStatic* Status;
    std::unique_ptr<TProjectStore> Store;
    int SlotsUsed = 0;
    int SlotCategory[SlotCount] = {};  // store position of each slot's category
    std::vector<ProgmanItem> Items;    // filled by the copy, in copy order
    HFONT TitleFont;                   // owned
    HBRUSH ControlBrush = nullptr;     // owned: the one handed out last

    DWORD DdeInstance = 0;
    HCONV Conversation = nullptr;
    HSZ Service = nullptr, Topic = nullptr;

    KX_RESPONSE_TABLE(TInstallDialog);
};
