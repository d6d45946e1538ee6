// The authoring dialog's disk commands: preparing the copy, writing disk
// sets (again and again in the endless mode) and telling the author.
#include "install/author/DiskPlan.h"
#include "install/author/win32/AuthorIds.h"
#include "install/author/win32/HauptDialog.h"
#include "install/store/InstallConfig.h"
#include "install/ui/InstallIds.h"
#include "install/ui/InstallText.h"
#include "install/utils/win32/MessageQueue.h"

#include <string>

// The number shown in the question before a pass. It goes up after each complete set and returns
// to 1 when the author declines.
std::uint32_t DiskPassNumber = 1;

// The author as the disk commands meet him: through the dialog's messages,
// its progress popup and the Esc key.
class TDiskSetUser : public DiskSetUser {
public:
    explicit TDiskSetUser(THauptDialog& dialog) : Dialog(dialog) {}

    bool Escape() override
    {
        bool abort = false;
        PollEscape(abort);
        return abort;
    }
    void Step(std::int16_t growth) override { Dialog.Progress.Step(growth); }
    void Report(DiskSetFault fault, const string& a, const string& b) override
    {
        cString text = InstallText(TextOf(fault));
        text.Append(a.c_str());
        // This is the one fault that concerns two paths, shown as source, arrow, target.
        if (fault == DiskSetFault::CopyFailed)
            text.Append(InstallText(IDS_ARROW)).Append(b.c_str());
        MessageBoxA(Dialog.GetHandle(), text.Text(), InstallAppName, MB_OK | MB_ICONINFORMATION);
    }
    bool NextDisk() override
    {
        return Dialog.Ask(IDS_NEXT_DISK, Dialog.CategoryBuffer.Name, MB_OKCANCEL | MB_ICONINFORMATION) == IDOK;
    }

private:
    static UINT TextOf(DiskSetFault fault)
    {
        switch (fault) {
        case DiskSetFault::Missing: return IDS_CANNOT_FIND;
        case DiskSetFault::CopyFailed: return IDS_CANNOT_COPY;
        case DiskSetFault::NoTempFile: return IDS_NO_TEMP_FILE;
        case DiskSetFault::TooLarge: return IDS_TOO_LARGE;
        case DiskSetFault::ProjectChanged: return IDS_PROJECT_CHANGED;
        case DiskSetFault::MarkerFailed: return IDS_CANNOT_CREATE;
        }
        return IDS_CANNOT_COPY;
    }

    THauptDialog& Dialog;
};

void THauptDialog::OpenProgress()
{
    Progress.Begin();
    // Handles the waiting messages now, so that the popup can be drawn before the long work
    // begins.
    PumpAllMessages();
}

// Compares the number of files before and after, which is enough to notice a change, since
// PrepareCopy only removes files and adds none.
void THauptDialog::CmPrepareCopy()
{
    int filesBefore = 0;
    for (int c = 0; c < Store->CategoryCount(); ++c)
        filesBefore += Store->Category(c).FileCount();
    TDiskSetUser user(*this);
    OpenProgress();
    DiskSetResult result = PrepareCopy(*Store, InstallParameters.InstallDrive, Prepared, user);
    CloseProgress();
    // A stopped or failed preparation has emptied Prepared, so the command is greyed again even if
    // an earlier one had succeeded.
    EnableCreateDisks(result == DiskSetResult::Done);

    // Files the preparation took out of the project leave the list too, so
    // that its positions stay the store's.
    int filesAfter = 0;
    for (int c = 0; c < Store->CategoryCount(); ++c)
        filesAfter += Store->Category(c).FileCount();
    int c = CategoryList->GetSelIndex();
    if (filesAfter != filesBefore && c >= 0) {
        ClearAll();
        // With -1 for the file, ShowFile brings back the category's two texts that ClearAll
        // emptied and stops before the file's options.
        ShowFile(c, -1);
        FillFileList(c);
        SelectFirstFile(c);
    }
}

// Asks, checks the disk size, saves project and parameters, and then writes one set. The order
// matters: MakeDiskPass measures the saved project, and WriteDiskSet copies both saved files onto
// disk 1.
void THauptDialog::CmCreateDisks()
{
    const char* drive = InstallParameters.InstallDrive;
    cString question = InstallText(IDS_PASS);
    question.Append(std::to_string(DiskPassNumber).c_str()).Append(InstallText(IDS_PASS_DRIVE));
    question.Append(drive).Append(InstallText(IDS_PASS_FIRST_DISK));
    if (MessageBoxA(GetHandle(), question.Text(), InstallAppName, MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) {
        // Declining sets no timer, so this is also the way out of the endless mode.
        DiskPassNumber = 1;
        return;
    }
    // A size of 1440 gives 1440000 bytes; an empty text, a 0 or stray letters give 0 and end in
    // the message.
    std::int64_t capacity = DiskCapacity(InstallParameters.DiskSizeKB);
    if (capacity == 0) {
        cString text = InstallText(IDS_BAD_DISK_SIZE);
        text.Append(InstallParameters.DiskSizeKB);
        MessageBoxA(GetHandle(), text.Text(), InstallAppName, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Disk 1 must carry the project as it is now.
    if (!SaveProject())
        return;
    if (!WriteInstallCfg(ProgramDirectory, InstallParameters)) {
        cString text = InstallText(IDS_CANNOT_SAVE);
        text.Append((ProgramDirectory + "INSTALL.CFG").c_str());
        MessageBoxA(GetHandle(), text.Text(), InstallAppName, MB_OK | MB_ICONSTOP);
        return;
    }
    DiskPass pass = MakeDiskPass(*Store, ProgramDirectory, drive, string(drive) + "\\", capacity);
    DiskSetResult result;
    {
        // The block ends the wait before the outcome is looked at and the next question can come.
        TWaitCapture wait(GetHandle());
        TDiskSetUser user(*this);
        OpenProgress();
        result = WriteDiskSet(Prepared, *Store, pass, user);
        CloseProgress();
    }
    if (result != DiskSetResult::Done)
        return;
    ++DiskPassNumber;
    // The next pass starts from a timer message and not by a direct call, so this method returns
    // first and endless passes do not pile up on the stack.
    if (InstallParameters.EndlessMode)
        SetTimer(GetHandle(), EndlessTimer, 50, nullptr);
}

void THauptDialog::WMTimer(UINT id)
{
    if (id != EndlessTimer)
        return;
    // Stopped before the question appears: the message box handles messages itself, and a timer
    // still running would open a second question on top of it.
    KillTimer(GetHandle(), EndlessTimer);
    CmCreateDisks();
}
