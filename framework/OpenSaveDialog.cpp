/*
 * Runs the system's open and save dialogs on a data object that can be used for several runs.
 * Execute translates the data into an OPENFILENAMEA, lets the derived class's Run call the system
 * function, and on OK writes name, filter index and read-only choice back. GetFileNames then reads
 * the name buffer as one path or as a directory with names. The dialog keeps only a reference to
 * the data, so the data must outlive it.
 */
#include "framework/OpenSaveDialog.h"
#include "framework/Application.h"
#include "framework/Window.h"

#include <algorithm>
#include <cstring>

namespace {

// The window system's custom-filter buffer must hold at least 40 characters.
constexpr size_t CustomFilterSize = 256;

} // namespace

// A smaller maxPath is raised to MAX_PATH, so the buffer is not empty and FileName[0] can be read
// without a check.
TOpenSaveDialog::TData::TData(DWORD flags, const char* filter, const char* customFilter, const char* initialDir,
                              const char* defExt, unsigned maxPath)
    : Flags(flags), FileName(std::max(maxPath, unsigned(MAX_PATH)), '\0'), Filter(ConvertFilter(filter)),
      InitialDir(initialDir), DefExt(defExt)
{
    if (customFilter) {
        CustomFilter.assign(CustomFilterSize, '\0');
        lstrcpynA(CustomFilter.data(), customFilter, int(CustomFilterSize));
    }
}

bool TOpenSaveDialog::TData::SetFileName(const char* name)
{
    const size_t length = name ? std::strlen(name) : 0;
    // Two places stay free for the zeros that end a list of names: a buffer of 260 takes at most
    // 258 characters. A name that is too long leaves the old one in place; null or an empty text
    // clears it.
    if (length + 2 > FileName.size())
        return false;
    std::fill(FileName.begin(), FileName.end(), '\0');
    if (length)
        std::memcpy(FileName.data(), name, length);
    return true;
}

std::vector<std::string> TOpenSaveDialog::TData::GetFileNames() const
{
    if (!(Flags & OFN_ALLOWMULTISELECT))
        return FileName[0] ? std::vector<std::string>{FileName.data()} : std::vector<std::string>{};
    return SplitFileNames(FileName.data(), FileName.size());
}

std::string TOpenSaveDialog::ConvertFilter(const char* filter)
{
    std::string result = filter ? filter : "";
    if (result.empty())
        return result;
    // "a|b" and "a|b|" both end up as "a\0b\0\0", where the last zero closes the list. An empty
    // filter has returned above and reaches the dialog as null.
    if (result.back() != '|')
        result += '|';
    for (char& c : result)
        if (c == '|')
            c = '\0';
    return result + '\0';
}

// One text: a single full path. More: the directory, then the names in it,
// each zero-terminated, the list ended by an empty text. Names may hold blanks.
std::vector<std::string> TOpenSaveDialog::SplitFileNames(const char* buffer, size_t size)
{
    std::vector<std::string> parts;
    for (size_t at = 0; at < size && buffer[at];) {
        // The length is bounded by what is left of the buffer, so a last text without a zero does
        // not lead past its end.
        const size_t length = strnlen(buffer + at, size - at);
        parts.emplace_back(buffer + at, length);
        at += length + 1;
    }
    if (parts.size() <= 1)
        return parts;
    std::string dir = parts.front();
    if (dir.back() != '\\')
        dir += '\\';
    std::vector<std::string> names;
    for (size_t i = 1; i < parts.size(); ++i)
        names.push_back(dir + parts[i]);
    return names;
}

TOpenSaveDialog::TOpenSaveDialog(TWindow* parent, TData& data, int templateId, const char* title, TModule* module)
    : Parent(parent), Data(data), TemplateId(templateId), Title(title),
      Module(module ? module : TApplication::Current())
{
}

int TOpenSaveDialog::Execute()
{
    // The chosen name goes into a copy, so that Cancel keeps the caller's.
    std::vector<char> name = Data.FileName;
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = Parent ? Parent->GetHandle() : nullptr;
    dialog.lpstrFilter = Data.Filter.empty() ? nullptr : Data.Filter.c_str();
    dialog.lpstrCustomFilter = Data.CustomFilter.empty() ? nullptr : Data.CustomFilter.data();
    dialog.nMaxCustFilter = DWORD(Data.CustomFilter.size());
    dialog.nFilterIndex = DWORD(Data.FilterIndex);
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = DWORD(name.size());
    dialog.lpstrInitialDir = Data.InitialDir.is_null() ? nullptr : Data.InitialDir.c_str();
    dialog.lpstrTitle = Title.is_null() ? nullptr : Title.c_str();
    dialog.lpstrDefExt = Data.DefExt.is_null() ? nullptr : Data.DefExt.c_str();
    dialog.Flags = Data.Flags;
    // A multiple choice of the older dialog style separates the names by
    // blanks, which names may contain: take the style that separates them
    // by zeros.
    if ((dialog.Flags & OFN_ALLOWMULTISELECT) && !TemplateId)
        dialog.Flags |= OFN_EXPLORER;
    if (TemplateId) {
        dialog.Flags |= OFN_ENABLETEMPLATE;
        dialog.hInstance = Module ? Module->GetInstance() : GetModuleHandleA(nullptr);
        dialog.lpTemplateName = MAKEINTRESOURCEA(TemplateId);
    }
    const BOOL ok = Run(dialog);
    // Cancel also makes Run return false, but with an extended error of 0; a non-zero value means
    // that the dialog itself failed.
    Data.Error = ok ? 0 : CommDlgExtendedError();
    if (!ok)
        return IDCANCEL;
    Data.FileName = std::move(name);
    Data.FilterIndex = int(dialog.nFilterIndex);
    // Only the read-only bit is taken back, so the style and template flags added for this run do
    // not stay in the data.
    Data.Flags = (Data.Flags & ~DWORD(OFN_READONLY)) | (dialog.Flags & OFN_READONLY);
    return IDOK;
}
