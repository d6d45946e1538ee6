/*
 * Runs the modal dialogs on working data and copies the result to the caller's variable only after
 * IDOK. The file and directory prompts share TOpenSaveDialog's data record, which carries the name
 * in and out. The custom colours are the one state kept between calls: the colour dialog works
 * directly on that array.
 */
#include "app/CommonDialogs.h"
#include "framework/ChooseColorDialog.h"
#include "framework/ChooseFontDialog.h"
#include "storage/utils/FileUtils.h"

#include <memory>

namespace {

COLORREF* RunCustomColors()
{
    static COLORREF colors[16];
    static bool filled = false;
    // Filled on the first call only, so colours the user defines later are kept. Entry k holds the
    // grey 16 * k: 16 for k = 1, 240 for k = 15.
    if (!filled) {
        colors[0] = RGB(1, 1, 1);
        for (int k = 1; k < 16; ++k)
            colors[k] = RGB(16 * k, 16 * k, 16 * k);
        filled = true;
    }
    return colors;
}

std::unique_ptr<TOpenSaveDialog> MakeFileDialog(TWindow* parent, TOpenSaveDialog::TData& data, bool open)
{
    if (open)
        return std::make_unique<TFileOpenDialog>(parent, data);
    return std::make_unique<TFileSaveDialog>(parent, data);
}

// The hidden file-name field holds the filter's pattern "~": the directory
// is the chosen path up to its last backslash.
string DirectoryOf(const char* chosen)
{
    // "C:\Daten\~" gives "C:\Daten\". Without a backslash the result is empty, which
    // SelectDirectory takes as no choice.
    const std::string path = chosen;
    const std::size_t end = path.find_last_of('\\');
    return end == std::string::npos ? string() : string(path.substr(0, end + 1));
}

} // namespace

const COLORREF* CustomColors()
{
    return RunCustomColors();
}

bool SelectColor(TWindow* parent, COLORREF& color)
{
    TChooseColorDialog::TData data;
    data.Flags = CC_RGBINIT;
    data.Color = color;
    data.CustColors = RunCustomColors();
    if (TChooseColorDialog(parent, data).Execute() != IDOK)
        return false;
    color = data.Color;
    return true;
}

// The name buffer holds any path the system allows, so a deep directory
// does not make the dialog fail.
bool SelectFileName(TWindow* parent, string& fileName, bool open, const char* filter, const char* defaultExt,
                    DWORD flags, const char* customFilter, const char* initialDir)
{
    TOpenSaveDialog::TData data(flags, filter, customFilter, initialDir, defaultExt);
    // A name that the data record refuses is replaced by an empty one, so the dialog still opens.
    if (!data.SetFileName(fileName.c_str()))
        data.SetFileName("");
    std::unique_ptr<TOpenSaveDialog> dialog = MakeFileDialog(parent, data, open);
    int result = dialog->Execute();
    // Error tells a failed dialog from a cancelled one: with Error 0 the user has cancelled and is
    // not asked again. The second try is the last, whatever its result.
    if (result != IDOK && data.Error != 0) {
        data.SetFileName("");
        result = dialog->Execute();
    }
    if (result != IDOK)
        return false;
    fileName = data.GetFileName();
    return true;
}

bool SelectFont(TWindow* parent, TFontData& font)
{
    TFontData copy = font;
    // The flag makes the dialog start from the font in the record instead of its own default. It
    // stays set in the caller's record after OK.
    copy.Flags |= CF_INITTOLOGFONTSTRUCT;
    if (TChooseFontDialog(parent, copy).Execute() != IDOK)
        return false;
    font = copy;
    return true;
}

TDirectoryDialog::TDirectoryDialog(TWindow* parent, TData& data, const char* initialDir)
    : TFileSaveDialog(parent, data, TemplateId, "Verzeichnis")
{
    data.SetInitialDir(initialDir);
}

bool SelectDirectory(TWindow* parent, string& directory)
{
    if (directory.is_null())
        return false;
    TOpenSaveDialog::TData data(OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, "Temp|~|");
    TChangeToPath current(nullptr, directory.c_str());
    TDirectoryDialog dialog(parent, data, directory.c_str());
    if (dialog.Execute() != IDOK)
        return false;
    const string chosen = DirectoryOf(data.GetFileName());
    if (chosen.is_null())
        return false;
    directory = chosen;
    return true;
}
