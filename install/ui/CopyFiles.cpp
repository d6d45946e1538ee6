// The copy of the installation dialog: every file of the checked
// categories from the disks into its directory.
#include "install/ui/InstallDialog.h"

#include "install/lzss/LzssFiles.h"
#include "install/store/InstallConfig.h"
#include "install/ui/InstallIds.h"
#include "install/ui/InstallText.h"
#include "install/utils/InstallUtils.h"
#include "install/utils/win32/MessageQueue.h"

// Works in two passes: the first counts the files of the checked slots for the percent bar, the
// second copies them slot by slot. The disk number is handed down by reference, so it carries over
// from file to file and category to category. When the user stops, the files already copied stay,
// and CanClose makes no group.
bool TInstallDialog::CopyFiles()
{
    PercentBar->Show();
    PumpAllMessages();
    TWaitCapture wait(GetHandle());
    int disk = 1;  // the disk the installer was started from
    SetStatus("");

    std::int32_t total = 0;
    for (int k = 0; k < SlotsUsed; ++k)
        if (CategoryBox[k]->GetCheck())
            total += Store->Category(SlotCategory[k]).FileCount();
    PercentStep(0, 0);
    std::int32_t done = 0;

    for (int k = 0; k < SlotsUsed; ++k) {
        if (!CategoryBox[k]->GetCheck())
            continue;
        string directory = TargetEdit[k]->GetText();
        // An empty target skips the category without a message. The test must come before back(),
        // which needs at least one character.
        if (directory.is_null())
            continue;
        // CopyOne appends the file name directly, so "C:\APP" has to become "C:\APP\" first.
        if (directory.str().back() != '\\')
            directory += '\\';
        // A directory that cannot be made costs only its own category; the others are still
        // copied.
        if (!MakePathDirs(directory)) {
            MessageBeep(0);
            continue;
        }
        const TDataSetClass2& category = Store->Category(SlotCategory[k]);
        for (int j = 0; j < category.FileCount(); ++j) {
            bool escape = false;
            // Escape is polled between files, so a file once begun is carried through.
            PollEscape(escape);
            if (escape)
                return false;
            FileRecord record;
            category.GetFile(j, record);
            if (!CopyOne(record, directory, disk))
                return false;
            PercentBar->Step(PercentStep(++done, total));
        }
    }
    // Skipped categories count in the total but not in done: with 10 files and a skipped category
    // of 4, done ends at 6. The bar is therefore set to full here.
    PercentBar->SetValue(100);
    UpdateWindow(PercentBar->GetHandle());
    return true;
}

// Asks for the next disk until the source is there; false on Cancel.
bool TInstallDialog::WaitForDisk(const string& source, int& disk)
{
    while (!PathExists(source)) {
        cString question = InstallText(IDS_INSERT_DISK);
        question.FormatLong(disk + 1, 0).Append(InstallText(IDS_INSERT_DISK_FILE)).Append(source.c_str());
        if (MessageBoxA(GetHandle(), question.Text(), InstallAppName, MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) {
            PercentBar->Hide();
            SetStatus("");
            return false;
        }
        // The number advances only once the file is found, so OK with a wrong disk asks for the
        // same number again.
        if (PathExists(source))
            ++disk;
    }
    return true;
}

bool TInstallDialog::CopyOne(const FileRecord& record, const string& directory, int& disk)
{
    // The store admits only records whose path gives a plain file name.
    string name = InstalledFileName(record.SourcePath);
    // Only the name on the disk depends on compression; the target keeps the plain name.
    string source = LowerAnsi(DiskDirectory + (record.Compressed ? CompressedName(name) : name));
    string target = LowerAnsi(directory + name);
    cString status = InstallText(IDS_COPYING);
    status.Append(source.c_str()).Append(InstallText(IDS_COPYING_TO)).Append(target.c_str());
    SetStatus(status.Text());

    if (!WaitForDisk(source, disk))
        return false;
    // Answered No, the old file stays; its item and the progress still count.
    bool keepOld = false;
    if (record.AskOverwrite && PathExists(target)) {
        cString question = InstallText(IDS_FILE);
        question.Append(target.c_str()).Append(InstallText(IDS_OVERWRITE));
        keepOld = MessageBoxA(GetHandle(), question.Text(), InstallAppName, MB_YESNO | MB_ICONINFORMATION) != IDYES;
    }
    if (!keepOld && !(record.Compressed ? DecompressFile(source, target) : CopyFileWithTime(source, target))) {
        cString report = InstallText(IDS_CANNOT_INSTALL);
        report.Append(source.c_str()).Append(InstallText(IDS_ARROW)).Append(target.c_str());
        report.Append(InstallText(IDS_GO_ON));
        // Yes carries on with the next file. Returning here also keeps the failed file out of
        // Items.
        return MessageBoxA(GetHandle(), report.Text(), InstallAppName, MB_YESNO | MB_ICONSTOP) == IDYES;
    }
    if (record.CreateItem)
        Items.push_back({target.str(), record.ItemTitle});
    return true;
}
