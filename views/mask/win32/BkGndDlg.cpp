/*
 * Lets the user change a copy of a background and see it painted meanwhile. The controls write
 * into Work; UpdateControls then enables what the chosen kind needs, refreshes the resources of
 * Work and invalidates the preview, which holds a pointer to Work and paints it when WM_DRAWITEM
 * arrives. The document's Background is written in CmOk alone, so closing the dialog in another
 * way leaves it as it was.
 */
#include "views/mask/win32/BkGndDlg.h"

#include "app/CommonDialogs.h"
#include "app/ProgramObjects.h"
#include "app/ShellText.h"
#include "image/win32/OrthoPal.h"
#include "storage/utils/ResString.h"
#include "views/mask/win32/BackgroundPaint.h"

namespace {

enum : int {
    PictureId = 9101, PatternId = 9102, ColorId = 9103, PreviewId = 9104, TypeId = 9105, ReferenceId = 9106,
    EndColorId = 9107,
};
enum : std::uint16_t {
    SPictureFilter = 2725, // "Bitmap-Dateien|*.bmp;...|Alle Dateien (*.*)|*.*|"
    SColors = 2726,        // "Farben..."
    SStartColor = 2727,    // "Anfangsfarbe..."
    SPatternNames = 9200,
    SKindNames = 9300,
};
constexpr int KindCount = 7;

void Fill(TComboBox* box, std::uint16_t first, int count)
{
    // Entry i comes from string first + i, so a list index is itself the Type or Pattern number;
    // SetupWindow and UpdateControls rely on that.
    for (int i = 0; i < count; ++i)
        box->AddString(LoadResString(std::uint16_t(first + i)).str().substr(0, 127).c_str());
}

}  // namespace

// ---- the preview

TPeepHole::TPeepHole(TWindow* dialog, int id, const TBackground* background)
    : TButton(dialog, id), Background(background), Palette(std::make_unique<TOrthoPal>())
{
}

TPeepHole::~TPeepHole()
{
    // The handle is opened by the first DrawItem, so it is still null when the preview was never
    // painted.
    if (DrawDib)
        DrawDibClose(DrawDib);
}

void TPeepHole::DrawItem(const DRAWITEMSTRUCT& item)
{
    if (!DrawDib) {
        DrawDib = DrawDibOpen();
        // The test needs a DC, which is at hand only while painting. Bits per pixel times planes
        // gives 8 for a 256-colour display, where the palette matters, and 32 for a true-colour
        // one, which skips it.
        if (DrawDib && GetDeviceCaps(item.hDC, BITSPIXEL) * GetDeviceCaps(item.hDC, PLANES) <= 8 &&
            ProgramSettings().Palette)
            DrawDibSetPalette(DrawDib, *Palette);
    }
    TRect rect(item.rcItem.left, item.rcItem.top, item.rcItem.right, item.rcItem.bottom);
    // The preview does not scroll, hence the zero offset. PaintBackground may change rect, which
    // is a local copy here.
    PaintBackground(*Background, item.hDC, rect, TPoint(0, 0), DrawDib);
}

// ---- the dialog

KX_DEFINE_RESPONSE_TABLE(TBkGndDlg, TDialog,
    KX_CHILD_NOTIFY(TypeId, CBN_SELCHANGE, UpdateControls),
    KX_CHILD_NOTIFY(PatternId, CBN_SELCHANGE, UpdateControls),
    KX_CHILD_NOTIFY(ColorId, BN_CLICKED, CmColor),
    KX_CHILD_NOTIFY(EndColorId, BN_CLICKED, CmEndColor),
    KX_CHILD_NOTIFY(PictureId, BN_CLICKED, CmPicture),
    KX_MESSAGE(WM_DRAWITEM, EvDrawItem))

TBkGndDlg::TBkGndDlg(TWindow* parent, TBackground* background, TModule* module)
    : TDialog(parent, ResourceId, module), Background(background), Work(std::make_unique<TBackground>(*background))
{
    // The preview keeps this bare pointer, so Work may change its contents but must not be
    // replaced by another object while the preview lives.
    Preview = new TPeepHole(this, PreviewId, Work.get());
    TypeList = new TComboBox(this, TypeId);
    PatternList = new TComboBox(this, PatternId);
    ColorButton = new TButton(this, ColorId);
    PictureButton = new TButton(this, PictureId);
    Reference = new TCheckBox(this, ReferenceId);
    EndColorButton = new TButton(this, EndColorId);
}

TBkGndDlg::~TBkGndDlg() = default;

void TBkGndDlg::SetupWindow()
{
    TDialog::SetupWindow();
    Fill(PatternList, SPatternNames, TBackground::PatternCount);
    Fill(TypeList, SKindNames, KindCount);
    // The selections have to be made before UpdateControls, which reads the kind back from the
    // list and would set it to 0 if nothing were selected.
    TypeList->SetSelIndex(Work->Type);
    PatternList->SetSelIndex(Work->Pattern);
    Reference->SetCheck((Work->Flags & TBackground::LinkedPicture) != 0);
    UpdateControls();
}

void TBkGndDlg::UpdateControls()
{
    const int selected = TypeList->GetSelIndex();
    Work->Type = std::uint16_t(selected < 0 ? 0 : selected);
    // Noted before the loop below disables the pattern list. The focus is given back once the list
    // is enabled again, so stepping through the patterns with the keyboard can go on.
    const bool patternFocused = GetFocus() == PatternList->GetHandle();
    for (TControl* control : {static_cast<TControl*>(PatternList), static_cast<TControl*>(ColorButton),
                              static_cast<TControl*>(PictureButton), static_cast<TControl*>(Reference),
                              static_cast<TControl*>(EndColorButton)})
        control->EnableWindow(false);
    // Back to the plain caption first; the two gradient kinds replace it with the one for the
    // start colour.
    ColorButton->SetText(LoadResString(SColors).c_str());
    switch (Work->Type) {
    case TBackground::PatternBrush:
        PatternList->EnableWindow(true);
        if (PatternList->GetSelIndex() >= 0)
            Work->Pattern = std::uint16_t(PatternList->GetSelIndex());
        if (patternFocused)
            ::SetFocus(PatternList->GetHandle());
        break;
    case TBackground::Colour:
        ColorButton->EnableWindow(true);
        break;
    case TBackground::StretchedPicture:
    case TBackground::TiledPicture:
        PictureButton->EnableWindow(true);
        Reference->EnableWindow(true);
        break;
    case TBackground::Gradient:
    case TBackground::InverseGradient:
        ColorButton->EnableWindow(true);
        ColorButton->SetText(LoadResString(SStartColor).c_str());
        EndColorButton->EnableWindow(true);
        break;
    default: break;
    }
    // Comes after the switch because the kind and the pattern number are settled only then; the
    // repaint follows so that the preview shows the refreshed state.
    Work->UpdateResources();
    InvalidateRect(Preview->GetHandle(), nullptr, TRUE);
}

void TBkGndDlg::ChooseColor(std::uint32_t& color)
{
    // The reference leads to Color1 or Color2 of Work. The dialog works on a local value, so a
    // cancelled choice changes neither the colour nor the preview.
    COLORREF chosen = color;
    if (!SelectColor(this, chosen))
        return;
    color = chosen;
    UpdateControls();
}

void TBkGndDlg::CmPicture()
{
    // The present name is offered as the starting point, and Work keeps it when the selection is
    // cancelled.
    string path = Work->FileName;
    const string filter = LoadResString(SPictureFilter);
    if (!SelectFileName(this, path, true, filter.c_str(), nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY))
        return;
    Work->FileName = path;
    UpdateControls();
}

// The working copy keeps the picture it holds even when its file is gone,
// so an embedded one survives.
void TBkGndDlg::CmOk()
{
    // The response table has no entry for this box, so its tick enters Work only here, before the
    // copy to the document. The other flag bits stay as they are.
    if (Reference->GetCheck())
        Work->Flags |= TBackground::LinkedPicture;
    else
        Work->Flags &= ~TBackground::LinkedPicture;
    *Background = *Work;
    CloseWindow(IDOK);
}

LRESULT TBkGndDlg::EvDrawItem(WPARAM, LPARAM lp)
{
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
    // FALSE reports the message as not handled, for a control other than the preview.
    if (!item || int(item->CtlID) != PreviewId)
        return FALSE;
    Preview->DrawItem(*item);
    return TRUE;
}
