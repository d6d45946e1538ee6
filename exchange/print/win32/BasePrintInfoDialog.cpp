/*
 * Carries a page setup through a dialog: SetupWindow fills the controls from Copy, the handlers
 * keep them consistent, and CmOk reads them back and assigns Copy to the caller's Settings, which
 * stay unchanged until then. The fonts bypass the controls, as ChooseFont writes straight into
 * Copy. Edits in a size field and clicks on the fixed-size or aspect option lead to FollowSize,
 * which derives one size from the other by AspectRatio.
 */
#include "exchange/print/win32/BasePrintInfoDialog.h"
#include "exchange/print/PicturePlacement.h"
#include "framework/ChooseFontDialog.h"
#include "framework/Validator.h"
#include "image/TDib.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr unsigned MarginLimit = 7, SizeLimit = 8, TitleLimit = 64;
constexpr double MinPictureSize = 0.1;

// Two decimals are all that survives: CmOk reads this text back, so a margin of 12.126 returns as
// 12.13.
void SetNumber(TEdit& edit, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    edit.SetText(text);
}

// An empty field gives 0, and reading stops at the first character that no longer fits a number:
// the filter lets "1.2.3" through, which counts as 1.2.
double NumberOf(const TEdit& edit)
{
    return std::atof(edit.GetText().c_str());
}

// The index is the stored alignment; with no button checked it falls back to 1, centred.
int CheckedOf(const TRadioButton (&buttons)[3])
{
    for (int i = 0; i < 3; ++i)
        if (buttons[i].GetCheck())
            return i;
    return 1;
}

} // namespace

KX_DEFINE_RESPONSE_TABLE(TBasePrintInfoDialog, TDialog,
    KX_CHILD_NOTIFY(TitleFontId, BN_CLICKED, CmPageTitleFont),
    KX_CHILD_NOTIFY(NumberFontId, BN_CLICKED, CmPageNumberFont),
    KX_CHILD_NOTIFY(FixedId, BN_CLICKED, CmFixedSize),
    KX_CHILD_NOTIFY(FitId, BN_CLICKED, CmFitPage),
    KX_CHILD_NOTIFY(AspectId, BN_CLICKED, CmKeepAspect),
    KX_CHILD_NOTIFY(WidthId, EN_CHANGE, EnChangeWidth),
    KX_CHILD_NOTIFY(HeightId, EN_CHANGE, EnChangeHeight))

TBasePrintInfoDialog::TBasePrintInfoDialog(TWindow* parent, TBasePrintOutInfo& settings, const TDib* picture)
    : TDialog(parent, ResourceName), Copy(settings), Settings(settings), Title(this, TitleId, TitleLimit),
      Left(this, LeftId, MarginLimit), Top(this, TopId, MarginLimit), Right(this, RightId, MarginLimit),
      Bottom(this, BottomId, MarginLimit), ShowTitle(this, ShowTitleId), ShowNumber(this, ShowNumberId),
      TitleAlign{{this, TitleLeftId}, {this, TitleLeftId + 1}, {this, TitleLeftId + 2}},
      NumberAlign{{this, NumberLeftId}, {this, NumberLeftId + 1}, {this, NumberLeftId + 2}}, Fit(this, FitId),
      Fixed(this, FixedId), Aspect(this, AspectId), Width(this, WidthId, SizeLimit),
      Height(this, HeightId, SizeLimit)
{
    for (TEdit* edit : {&Left, &Top, &Right, &Bottom, &Width, &Height})
        edit->SetValidator(new TFilterValidator("0-9."));
    // The height is tested because it is the divisor. Without a usable picture AspectRatio stays
    // 0, which FollowSize and CmKeepAspect take as "no ratio".
    if (picture && picture->IsOk() && picture->Height() > 0)
        AspectRatio = double(picture->Width()) / picture->Height();
}

void TBasePrintInfoDialog::SetupWindow()
{
    TDialog::SetupWindow();
    if (Copy.PictureFlags & PictureFlag::HideOptions)
        HideOptions();
    Title.SetText(Copy.PageTitle.c_str());
    SetNumber(Left, Copy.MarginLeft);
    SetNumber(Top, Copy.MarginTop);
    SetNumber(Right, Copy.MarginRight);
    SetNumber(Bottom, Copy.MarginBottom);
    SetNumber(Width, Copy.PictureWidth);
    SetNumber(Height, Copy.PictureHeight);
    ShowTitle.SetCheck(Copy.ShowTitle);
    ShowNumber.SetCheck(Copy.ShowPageNumber);
    (Copy.PictureFlags & PictureFlag::FitPage ? Fit : Fixed).SetCheck(true);
    Aspect.SetCheck(Copy.PictureFlags & PictureFlag::KeepAspect);
    // A stored alignment of 3 or more would index past the three buttons, so it selects the
    // centred one.
    TitleAlign[Copy.TitleAlignment < 3 ? Copy.TitleAlignment : 1].SetCheck(true);
    NumberAlign[Copy.PageNumberAlignment < 3 ? Copy.PageNumberAlignment : 1].SetCheck(true);
    // Comes last because it reads the option buttons and the size texts set above.
    CmFixedSize();
}

// The picture options go, and the dialog ends 10 pixels below OK.
void TBasePrintInfoDialog::HideOptions()
{
    for (int id : {FitId, FixedId, AspectId, WidthId, HeightId, TargetSizeId, PictureGroupId})
        ShowWindow(GetItem(id), SW_HIDE);
    // All three rectangles are in screen coordinates. The group and OK are measured before the
    // buttons move, as the new window height is computed from OK's old place.
    RECT group, ok, window;
    GetWindowRect(GetItem(PictureGroupId), &group);
    GetWindowRect(GetItem(IDOK), &ok);
    // With the group at 200 and OK from 300 to 325, the buttons rise by 100; a window starting at
    // 50 becomes 325 - 100 + 10 - 50 = 185 high.
    const int shift = ok.top - group.top;
    for (int id : {IDOK, IDCANCEL}) {
        RECT r;
        GetWindowRect(GetItem(id), &r);
        // SetWindowPos places a child in its parent's client coordinates, so the screen rectangle
        // is converted first, as two points.
        MapWindowPoints(nullptr, GetHandle(), reinterpret_cast<POINT*>(&r), 2);
        SetWindowPos(GetItem(id), nullptr, r.left, r.top - shift, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    GetWindowRect(GetHandle(), &window);
    SetWindowPos(GetHandle(), nullptr, 0, 0, window.right - window.left, ok.bottom - shift + 10 - window.top,
                 SWP_NOMOVE | SWP_NOZORDER);
}

void TBasePrintInfoDialog::EnableSizes()
{
    Width.EnableWindow(Fixed.GetCheck());
    Height.EnableWindow(Fixed.GetCheck());
}

// The order matters: EnableSizes switches both fields alike, then CmKeepAspect sets the height
// field by its stricter condition.
void TBasePrintInfoDialog::CmFixedSize()
{
    EnableSizes();
    CmKeepAspect();
}

void TBasePrintInfoDialog::CmFitPage()
{
    EnableSizes();
}

void TBasePrintInfoDialog::CmKeepAspect()
{
    Height.EnableWindow(Fixed.GetCheck() && (AspectRatio > 0 || !Aspect.GetCheck()));
    if (Aspect.GetCheck()) {
        EnChangeWidth();
        EnChangeHeight();
    }
}

// At a ratio of 2, a width of 100 puts "50.00" into the height, and a height of 30 puts "60.00"
// into the width. The text is compared as formatted, so an equal value causes no further change
// notice.
void TBasePrintInfoDialog::FollowSize(TEdit& changed, TEdit& other, bool widthChanged)
{
    // The other edit's change must not come back to the one being typed in.
    if (Following || !(AspectRatio > 0) || !Aspect.GetCheck() || !changed.GetHandle() || !other.GetHandle())
        return;
    const double value = NumberOf(changed);
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", widthChanged ? value / AspectRatio : value * AspectRatio);
    if (other.GetText() != text) {
        Following = true;
        other.SetText(text);
        Following = false;
    }
}

void TBasePrintInfoDialog::EnChangeWidth()
{
    FollowSize(Width, Height, true);
}

void TBasePrintInfoDialog::EnChangeHeight()
{
    FollowSize(Height, Width, false);
}

void TBasePrintInfoDialog::ChooseFont(TFontData& font)
{
    // The font dialog works on its own record, so leaving it without OK keeps the old font. The
    // added flag makes it open with the font in LogFont.
    TFontData chosen = font;
    chosen.Flags |= CF_INITTOLOGFONTSTRUCT;
    if (TChooseFontDialog(this, chosen).Execute() == IDOK)
        font = chosen;
}

void TBasePrintInfoDialog::CmOk()
{
    // A refusal leaves the dialog open before anything has been written to Copy or Settings.
    if (!CanClose())
        return;
    Copy.PageTitle = Title.GetText();
    Copy.MarginLeft = NumberOf(Left);
    Copy.MarginTop = NumberOf(Top);
    Copy.MarginRight = NumberOf(Right);
    Copy.MarginBottom = NumberOf(Bottom);
    Copy.ShowTitle = ShowTitle.GetCheck();
    Copy.ShowPageNumber = ShowNumber.GetCheck();
    Copy.TitleAlignment = std::uint16_t(CheckedOf(TitleAlign));
    Copy.PageNumberAlignment = std::uint16_t(CheckedOf(NumberAlign));
    // An empty or zero field becomes 0.1 mm, since PlacePicture draws nothing for a fixed size of
    // 0.
    Copy.PictureWidth = std::max(NumberOf(Width), MinPictureSize);
    Copy.PictureHeight = std::max(NumberOf(Height), MinPictureSize);
    // Clears just the three bits the controls stand for; HideOptions and any other bit pass
    // through.
    Copy.PictureFlags &= std::uint16_t(~(PictureFlag::FitPage | PictureFlag::FixedSize | PictureFlag::KeepAspect));
    Copy.PictureFlags |= Fit.GetCheck() ? PictureFlag::FitPage : PictureFlag::FixedSize;
    if (Aspect.GetCheck())
        Copy.PictureFlags |= PictureFlag::KeepAspect;
    // The assignment also rebuilds the caller's font objects, which ChooseFont left out of step
    // with the changed font records.
    Settings = Copy;
    CloseWindow(IDOK);
}
