// The backup: a list of files the user puts together, copied into a target
// directory (all of them or the selected ones), newer ones only when asked,
// with a prompt for another disk when the target is full.
#pragma once

#include "app/BackupOptions.h"
#include "framework/Control.h"
#include "framework/Dialog.h"
#include "storage/utils/win32/HelpButton.h"

#include <cstdint>
#include <functional>

class TBackupDialog : public TDialog {
public:
    static constexpr const char* ResourceName = "BACKUP_DIALOG";
    enum {
        AddId = 102, ListId = 103, RemoveId = 104, SelectedId = 105, AllId = 106, OverwriteId = 107,
        NewerId = 108, SubDirId = 109, TotalsId = 110, StatusId = 111, StartId = 112, TargetId = 113,
    };
    // The free bytes of the disk of a directory; -1 when it cannot be told.
    using TFreeSpaceQuery = std::function<std::int64_t(const string& directory)>;

    TBackupDialog(TWindow* parent, const char* dataDirectory, const char* filter, std::int16_t helpContext);

    // The system's answer unless a test sets a limit of its own.
    void SetFreeSpaceQuery(TFreeSpaceQuery query) { FreeSpace = std::move(query); }
    const TBackupOptions& GetOptions() const { return Options; }

protected:
    void SetupWindow() override;
    void CmOk() override;
    void CmAddFiles();
    void CmRemoveFiles();
    void CmStart();
    void CmTargetPath();

private:
    enum class TStep { Copied, Skipped, Retry, Stop };

    void FillList();
    void StoreOptions();
    std::vector<int> SelectedLines() const;
    TStep CopyOne(const string& source, std::size_t i, std::size_t n);
    // "Vorgang abgebrochen!" in the status text.
    void ShowStopped();
    int Ask(const string& text, const char* caption, UINT style);

    TListBox List;
    TStatic Totals, Status;
    TRadioButton Selected, All;
    TCheckBox Overwrite, Newer, SubDir;
    THelpButton Help;
    TBackupOptions Options;
    string DataDirectory;
    string Filter;
    TFreeSpaceQuery FreeSpace;

    KX_RESPONSE_TABLE(TBackupDialog);
};
