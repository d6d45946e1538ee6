// The file open and file save dialogs and their data. The filter is given
// as "description|pattern|description|pattern|"; the file-name buffer
// holds a full path of any length the window system allows.
#pragma once

#include "support/string.h"

#include <windows.h>

#include <string>
#include <vector>

class TModule;
class TWindow;

class TOpenSaveDialog {
public:
    class TData {
    public:
        // Room for the chosen name(s) when none is given, in characters.
        static constexpr unsigned DefaultMaxPath = 32 * 1024;

        TData(DWORD flags = 0, const char* filter = nullptr, const char* customFilter = nullptr,
              const char* initialDir = nullptr, const char* defExt = nullptr, unsigned maxPath = DefaultMaxPath);

        // OFN_ flags of the dialog.
        DWORD Flags;
        // The common-dialog error of the last dialog; 0 when there was none.
        DWORD Error = 0;
        // 1-based index of the filter shown.
        int FilterIndex = 1;

        // The file name; false when it does not fit into the buffer.
        bool SetFileName(const char* name);
        const char* GetFileName() const { return FileName.data(); }
        // Every file chosen, as full paths (one for a single choice).
        std::vector<std::string> GetFileNames() const;
        const char* GetCustomFilter() const { return CustomFilter.empty() ? "" : CustomFilter.data(); }
        const char* GetInitialDir() const { return InitialDir.c_str(); }
        void SetInitialDir(const char* dir) { InitialDir = dir; }

    private:
        friend class TOpenSaveDialog;

        std::vector<char> FileName;     // zero-terminated; names of a multiple choice one after another
        std::string Filter;             // pairs of zero-terminated texts, then one more zero
        std::vector<char> CustomFilter; // empty when the caller keeps none
        string InitialDir;
        string DefExt;
    };

    // "a|b|" becomes the window system's form "a\0b\0\0".
    static std::string ConvertFilter(const char* filter);
    // The names of a multiple choice: a directory, then names in it.
    static std::vector<std::string> SplitFileNames(const char* buffer, size_t size);

    virtual ~TOpenSaveDialog() = default;
    // IDOK or IDCANCEL; the data's file name changes only on OK.
    int Execute();

protected:
    // A templateId other than 0 is a dialog template of the module that
    // replaces the standard one.
    TOpenSaveDialog(TWindow* parent, TData& data, int templateId, const char* title, TModule* module);
    virtual BOOL Run(OPENFILENAMEA& dialog) = 0;

private:
    TWindow* Parent;
    TData& Data;
    int TemplateId;
    string Title;
    TModule* Module;
};

class TFileOpenDialog : public TOpenSaveDialog {
public:
    TFileOpenDialog(TWindow* parent, TData& data, int templateId = 0, const char* title = nullptr,
                    TModule* module = nullptr)
        : TOpenSaveDialog(parent, data, templateId, title, module)
    {
    }

protected:
    BOOL Run(OPENFILENAMEA& dialog) override { return GetOpenFileNameA(&dialog); }
};

class TFileSaveDialog : public TOpenSaveDialog {
public:
    TFileSaveDialog(TWindow* parent, TData& data, int templateId = 0, const char* title = nullptr,
                    TModule* module = nullptr)
        : TOpenSaveDialog(parent, data, templateId, title, module)
    {
    }

protected:
    BOOL Run(OPENFILENAMEA& dialog) override { return GetSaveFileNameA(&dialog); }
};
