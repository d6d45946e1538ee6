// The background dialog: kind, pattern, colours and picture of a mask
// background, with a live preview. It works on a copy that OK hands to the
// document's background.
#pragma once

#include "framework/Control.h"
#include "framework/Dialog.h"
#include "storage/documents/Background.h"

#include <windows.h>
#include <vfw.h>

#include <cstdint>
#include <memory>

class TOrthoPal;

// The preview: an owner-drawn button that paints the working copy.
class TPeepHole : public TButton {
public:
    TPeepHole(TWindow* dialog, int id, const TBackground* background);
    ~TPeepHole() override;

    void DrawItem(const DRAWITEMSTRUCT& item);

private:
    const TBackground* Background;
    HDRAWDIB DrawDib = nullptr;
    std::unique_ptr<TOrthoPal> Palette;
};

class TBkGndDlg : public TDialog {
public:
    static constexpr int ResourceId = 9100;

    TBkGndDlg(TWindow* parent, TBackground* background, TModule* module = nullptr);
    ~TBkGndDlg() override;

    const TBackground& WorkingCopy() const { return *Work; }

protected:
    void SetupWindow() override;
    void CmOk() override;

private:
    void UpdateControls();
    void CmColor() { ChooseColor(Work->Color1); }
    void CmEndColor() { ChooseColor(Work->Color2); }
    void ChooseColor(std::uint32_t& color);
    void CmPicture();
    LRESULT EvDrawItem(WPARAM wp, LPARAM lp);

    TBackground* Background;  // the document's; not owned
    std::unique_ptr<TBackground> Work;
    TPeepHole* Preview;
    TComboBox* TypeList;
    TComboBox* PatternList;
    TButton* ColorButton;
    TButton* PictureButton;
    TCheckBox* Reference;
    TButton* EndColorButton;

    KX_RESPONSE_TABLE(TBkGndDlg);
};
