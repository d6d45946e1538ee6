// Every prompt for a colour, a file name, a font or a directory goes
// through these routines. Each shows its dialog modally and gives the value
// back only on OK; on Cancel the caller's value stays as it was.
#pragma once

#include "framework/OpenSaveDialog.h"
#include "support/FontData.h"
#include "support/string.h"

#include <windows.h>

class TWindow;

// The colour dialog on the run's custom colours, which it keeps for the
// next one; at first RGB(1,1,1) and the greys 16, 32, ... 240.
bool SelectColor(TWindow* parent, COLORREF& color);
// The run's 16 custom colours.
const COLORREF* CustomColors();

// The file open (open nonzero) or save dialog; the filter is "text|pattern|"
// pairs. A name the dialog rejects (a common-dialog error) is emptied and
// the dialog shown once more.
bool SelectFileName(TWindow* parent, string& fileName, bool open, const char* filter, const char* defaultExt,
                    DWORD flags, const char* customFilter = nullptr, const char* initialDir = nullptr);

// The font dialog, starting from the record's logical font.
bool SelectFont(TWindow* parent, TFontData& font);

// The directory chooser; directory becomes the chosen one with its
// trailing backslash. False at once for an empty directory.
bool SelectDirectory(TWindow* parent, string& directory);

// The save dialog on template 1536, which shows only the directory list,
// the drive list and the buttons.
class TDirectoryDialog : public TFileSaveDialog {
public:
    static constexpr int TemplateId = 1536;

    TDirectoryDialog(TWindow* parent, TData& data, const char* initialDir);
};
