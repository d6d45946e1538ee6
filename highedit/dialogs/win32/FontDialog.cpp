// The character format: face, size, style and colour.
#include "highedit/dialogs/HEDialogIds.h"
#include "highedit/dialogs/FaceList.h"
#include "highedit/dialogs/HEDialogs.h"
#include "highedit/dialogs/Measures.h"
#include "highedit/dialogs/win32/KitDialog.h"

#include <algorithm>
#include <cstring>

namespace {

// The sizes offered, in whole points. Confirm judges the typed text by its range and not by this
// list, so 13 can be entered too.
constexpr int Sizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 36, 48, 72};
// A twip is a twentieth of a point, so a stored size of 48 is 240 twips, or 12 points.
constexpr int TwipsPerSizeUnit = 5; // the block's sizes are quarter points
// 1638 points are 32760 twips, which makes 6552 quarter points and so fits the block's 16-bit
// size.
constexpr long LargestSize = 1638 * 20;
constexpr std::int16_t Bold = 700;
constexpr std::int16_t Regular = 400;
// The sample shows at most this height, in pixels, so that it fits.
constexpr int LargestSample = 28;

class TFontDialog : public TKitDialog {
public:
    // The block is held by reference and must outlive the dialog. It is written in Confirm alone,
    // so cancelling leaves it as it was.
    explicit TFontDialog(HECHARFORMAT& format) : Format(format) {}
    ~TFontDialog() override
    {
        // By now Run has returned and the sample control is gone, so nothing draws with the font
        // any more.
        if (Sample)
            DeleteObject(Sample);
    }

protected:
    void Init() override;
    bool Command(int id, int code) override;
    bool Confirm() override;

private:
    std::string Face() const { return Text(HEID_FACE); }
    void ShowSample();

    HECHARFORMAT& Format;
    HFONT Sample = nullptr;
};

void TFontDialog::Init()
{
    FillFaceList(Item(HEID_FACE));
    const TLogFont& font = Format.Font;
    // The face name may fill its array without a terminating NUL, so its length is bounded by the
    // array.
    SetText(HEID_FACE, std::string(font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName)));
    for (int size : Sizes)
        SendMessageA(Item(HEID_SIZE), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(size).c_str()));
    // A size of 0 leaves the field empty; ShowSample then falls back to its own default.
    if (Format.Size)
        SetText(HEID_SIZE, PointsText(long(Format.Size) * TwipsPerSizeUnit));
    // Weights are reduced to two states: 600 shows as bold, and confirming writes it back as 700.
    Check(HEID_BOLD, font.lfWeight >= 600);
    Check(HEID_ITALIC, font.lfItalic);
    Check(HEID_UNDERLINE, font.lfUnderline);
    Check(HEID_STRIKEOUT, font.lfStrikeOut);
    FillColorList(Item(HEID_COLOR), Format.Color);
    ShowSample();
}

bool TFontDialog::Command(int id, int code)
{
    // The sample's id doubles as the posted command, which comes back to this method and is
    // handled by the branch below.
    if ((id == HEID_FACE || id == HEID_SIZE) && (code == CBN_SELCHANGE || code == CBN_EDITCHANGE)) {
        // A choice from the list is in the edit only after the notification.
        PostMessageA(Dialog, WM_COMMAND, MAKEWPARAM(HEID_SAMPLE, 0), 0);
        return true;
    }
    if (id == HEID_SAMPLE || id == HEID_BOLD || id == HEID_ITALIC || id == HEID_UNDERLINE || id == HEID_STRIKEOUT) {
        ShowSample();
        return true;
    }
    return false;
}

void TFontDialog::ShowSample()
{
    LOGFONTA font{};
    const std::string face = Face();
    std::strncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    // While the typed size can't be read, the sample uses 200 twips, which is 10 points.
    const long twips = ReadPoints(Text(HEID_SIZE), LargestSize).value_or(200);
    HDC screen = GetDC(nullptr);
    // A negative height asks for the character height without internal leading. At 96 pixels per
    // inch, 12 points give 240 * 96 / 1440 = 16 pixels; 72 points would give 96 and are cut to 28.
    font.lfHeight = -std::min<int>(MulDiv(int(twips), GetDeviceCaps(screen, LOGPIXELSY), 1440), LargestSample);
    ReleaseDC(nullptr, screen);
    font.lfWeight = Checked(HEID_BOLD) ? Bold : Regular;
    font.lfItalic = Checked(HEID_ITALIC);
    font.lfUnderline = Checked(HEID_UNDERLINE);
    font.lfStrikeOut = Checked(HEID_STRIKEOUT);
    font.lfCharSet = DEFAULT_CHARSET;
    HFONT shown = CreateFontIndirectA(&font);
    SendMessageA(Item(HEID_SAMPLE), WM_SETFONT, reinterpret_cast<WPARAM>(shown), TRUE);
    // The old font is deleted only after the control has been given the new one, since a control
    // keeps using the font handle it was sent.
    if (Sample)
        DeleteObject(Sample);
    Sample = shown;
}

bool TFontDialog::Confirm()
{
    const std::string face = Face();
    if (face.empty()) {
        Refuse(HEID_FACE, "Bitte eine Schriftart w\xE4hlen.");
        return false;
    }
    // Less than one quarter point would be stored as size 0, so 4 twips are refused just like
    // unreadable text.
    const auto twips = ReadPoints(Text(HEID_SIZE), LargestSize);
    if (!twips || *twips < TwipsPerSizeUnit) {
        Refuse(HEID_SIZE, "Bitte eine Schriftgr\xF6\xDF" "e von 1 bis 1638 Punkt eingeben.");
        return false;
    }
    // Both checks come before this first write, so a refused entry leaves the caller's block
    // untouched.
    TakeFace(Item(HEID_FACE), face, Format);
    TLogFont& font = Format.Font;
    // The division drops what is finer than a quarter point: 202 twips become 40 units, exactly 10
    // points.
    Format.Size = std::uint16_t(*twips / TwipsPerSizeUnit);
    font.lfWeight = Checked(HEID_BOLD) ? Bold : Regular;
    font.lfItalic = Checked(HEID_ITALIC);
    font.lfUnderline = Checked(HEID_UNDERLINE);
    font.lfStrikeOut = Checked(HEID_STRIKEOUT);
    Format.Color = SelectedColor(Item(HEID_COLOR));
    return true;
}

} // namespace

int WINAPI FONTDIALOGBOX(HWND owner, HECHARFORMAT* format)
{
    return format ? TFontDialog(*format).Run(owner, HEDLG_FONT) : 0;
}
