// The text colour and the background colours.
#include "highedit/dialogs/HEDialogIds.h"
#include "highedit/dialogs/HEDialogs.h"
#include "highedit/dialogs/win32/KitDialog.h"

namespace {

// Init shows the caller's colour and only Confirm writes to it, through the reference, so the
// caller's variable must outlive the dialog.
class TColorDialog : public TKitDialog {
public:
    explicit TColorDialog(COLORREF& color) : Color(color) {}

protected:
    void Init() override { FillColorList(Item(HEID_COLOR), Color); }
    bool Confirm() override
    {
        Color = SelectedColor(Item(HEID_COLOR));
        return true;
    }
    // COLORDIALOGBOX gives the same answer for a null pointer, so a caller sees that as a cancel.
    int CancelAnswer() const override { return -1; }

    COLORREF& Color;
};

// Both colours are read back together in Confirm; until then the caller's block keeps its old
// ones.
class TBackColorDialog : public TKitDialog {
public:
    explicit TBackColorDialog(HEBACKCOLORS& colors) : Colors(colors) {}

protected:
    void Init() override
    {
        FillColorList(Item(HEID_WINDOWCOLOR), Colors.Window);
        FillColorList(Item(HEID_TEXTCOLOR), Colors.TextArea);
    }
    bool Confirm() override
    {
        Colors.Window = SelectedColor(Item(HEID_WINDOWCOLOR));
        Colors.TextArea = SelectedColor(Item(HEID_TEXTCOLOR));
        return true;
    }

    HEBACKCOLORS& Colors;
};

} // namespace

int WINAPI COLORDIALOGBOX(HWND owner, COLORREF* color)
{
    return color ? TColorDialog(*color).Run(owner, HEDLG_COLOR) : -1;
}

int WINAPI BACKCOLORDIALOGBOX(HWND owner, HEBACKCOLORS* colors)
{
    // A null block answers 0 without showing the dialog; unlike TColorDialog, this one doesn't
    // override CancelAnswer.
    return colors ? TBackColorDialog(*colors).Run(owner, HEDLG_BACKCOLOR) : 0;
}
