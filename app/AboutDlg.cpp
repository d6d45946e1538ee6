/*
 * Fills the About box from the version resource of the running program's file. SetupWindow makes a
 * ProjectRCVersion for the dialog's module; its constructor loads the whole block once, and the
 * texts are then looked up in that copy under the first translation. The texts handed out are
 * pointers into the block, so they are valid only while the ProjectRCVersion object lives.
 */
#include "app/AboutDlg.h"
#include "framework/Control.h"
#include "framework/Module.h"

#include <cstdio>

ProjectRCVersion::ProjectRCVersion(TModule& module)
{
    char fileName[MAX_PATH] = "";
    if (GetModuleFileNameA(module.GetInstance(), fileName, sizeof fileName))
        Read(fileName);
}

// A block that cannot be read, or that has no translation, is dropped, so
// every lookup reports false.
void ProjectRCVersion::Read(const char* fileName)
{
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(fileName, &handle);
    if (size == 0)
        return;
    VersionData.assign(size, '\0');
    void* entry = nullptr;
    UINT length = 0;
    if (!GetFileVersionInfoA(fileName, handle, size, VersionData.data()) ||
        !VerQueryValueA(VersionData.data(), "\\VarFileInfo\\Translation", &entry, &length) ||
        length < sizeof(std::uint32_t)) {
        VersionData.clear();
        return;
    }
    const auto* halves = static_cast<const std::uint16_t*>(entry);
    // The first word is the language, the second the code page: 0x0407 and 0x04E4 give 0x040704E4,
    // which Lookup prints as the eight digits 040704e4 in its query path.
    Translation = std::uint32_t(halves[0]) << 16 | halves[1];
}

bool ProjectRCVersion::Lookup(const char* key, const char*& value) const
{
    if (VersionData.empty())
        return false;
    char query[128];
    std::snprintf(query, sizeof query, "\\StringFileInfo\\%08lx\\%s", static_cast<unsigned long>(Translation), key);
    void* text = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(const_cast<char*>(VersionData.data()), query, &text, &length) || !text || length == 0)
        return false;
    value = static_cast<const char*>(text);
    return true;
}

klx31AboutDlg::klx31AboutDlg(TWindow* parent, int resourceId) : TDialog(parent, resourceId) {}

void klx31AboutDlg::SetupWindow()
{
    auto* version = new TStatic(this, VersionId);
    auto* copyright = new TStatic(this, CopyrightId);
    auto* specialBuild = new TStatic(this, SpecialBuildId);
    TDialog::SetupWindow();

    ProjectRCVersion info(*GetModule());
    const char *name = nullptr, *number = nullptr, *text = nullptr;
    if (info.GetProductName(name) && info.GetProductVersion(number)) {
        // The control's text so far becomes the middle of the line: name "Demo", label "Version"
        // and number "1.2" give "Demo Version 1.2". Without a name or a number the control keeps
        // its text.
        char label[128] = "";
        GetWindowTextA(version->GetHandle(), label, sizeof label);
        char line[256];
        std::snprintf(line, sizeof line, "%s %s %s", name, label, number);
        version->SetText(line);
    }
    if (info.GetLegalCopyright(text))
        copyright->SetText(text);
    if (info.GetSpecialBuild(text))
        specialBuild->SetText(text);
}
