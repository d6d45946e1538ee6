// The page setup of a picture print-out ("Druckseite einrichten"): title,
// page number, their fonts and places, margins and the picture's size. It
// works on a copy that OK hands to the caller's setup.
#pragma once

#include "exchange/print/win32/BasePrintOut.h"
#include "framework/Control.h"
#include "framework/Dialog.h"

class TDib;

class TBasePrintInfoDialog : public TDialog {
public:
    static constexpr const char* ResourceName = "IDD_BMP_PRINT";
    enum {
        TitleId = 1000, LeftId = 1002, TopId = 1003, BottomId = 1004, RightId = 1005, ShowTitleId = 1006,
        ShowNumberId = 1007, TitleFontId = 1008, NumberFontId = 1009, NumberLeftId = 1010,
        TitleLeftId = 1020, FitId = 1031, AspectId = 1032, FixedId = 1033, WidthId = 1034,
        HeightId = 1035, PictureGroupId = 1036, TargetSizeId = 1037,
    };

    // picture may be null (no aspect ratio then).
    TBasePrintInfoDialog(TWindow* parent, TBasePrintOutInfo& settings, const TDib* picture);

protected:
    void SetupWindow() override;
    void CmOk() override;
    void CmPageTitleFont() { ChooseFont(Copy.PageTitleFont); }
    void CmPageNumberFont() { ChooseFont(Copy.PageNumberFont); }
    void CmFixedSize();
    void CmFitPage();
    void CmKeepAspect();
    void EnChangeWidth();
    void EnChangeHeight();

private:
    void ChooseFont(TFontData& font);
    void HideOptions();
    void EnableSizes();
    // The other size from this one and the aspect ratio, when it differs.
    void FollowSize(TEdit& changed, TEdit& other, bool widthChanged);

    TBasePrintOutInfo Copy;
    TBasePrintOutInfo& Settings;  // the caller's
    TEdit Title, Left, Top, Right, Bottom;
    TCheckBox ShowTitle, ShowNumber;
    TRadioButton TitleAlign[3], NumberAlign[3];
    TRadioButton Fit, Fixed;
    TCheckBox Aspect;
    TEdit Width, Height;
    double AspectRatio = 0;
    bool Following = false;  // one size edit is following the other

    KX_RESPONSE_TABLE(TBasePrintInfoDialog);
};
