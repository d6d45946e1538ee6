// The authoring dialog's sub-dialogs: the installation parameters on
// PARAMETER_DIALOG and the dialog that picks a file to add (resource 32512).
#pragma once

#include "framework/Control.h"
#include "framework/Dialog.h"
#include "install/store/InstallConfig.h"

// Edits the record's fields; OK writes them back (the reserved bytes stay),
// Cancel leaves the record as it was.
class TParameterDialog : public TDialog {
public:
    TParameterDialog(TWindow* parent, InstallConfig& config);

protected:
    void SetupWindow() override;
    void CmOk() override;

private:
    struct Field {
        int id;
        char* text;
        unsigned width;
        TEdit* edit;  // owned as a child
    };
    InstallConfig& Config;
    Field Fields[8];
    TCheckBox* EndlessMode;
};

// A file name typed or picked from the lists of the current directory's
// files and its directories and drives. A name with * or ? becomes the new
// pattern, a directory's name opens it; any other name ends the dialog
// with its full path.
class TFileDialog : public TDialog {
public:
    // path: on entry a pattern or the last choice, on OK the full path chosen.
    TFileDialog(TWindow* parent, string& path);

protected:
    void SetupWindow() override;
    void CmOk() override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    // Lists the files of pattern (a directory part is made current).
    void ShowDirectory(const std::string& pattern);
    std::string Selected(int listId);

    string& Path;
    std::string Pattern = "*.*";
};
