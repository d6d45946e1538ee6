// HECHARFORMAT onto the rich-text edit control's character format.
#include "highedit/control/HighEditControl.h"

#include <richedit.h>

#include <cstring>

namespace {

// Twips per quarter point: 20 to the point.
constexpr LONG TwipsPerSizeUnit = 5;
// From this weight on, text is bold.
constexpr std::int16_t BoldWeight = 600;

void SetEffect(CHARFORMAT2A& format, DWORD effect, bool on)
{
    if (on)
        format.dwEffects |= effect;
}

} // namespace

BOOL ApplyCharFormat(HWND editor, WPARAM mask, const HECHARFORMAT* block)
{
    if (!block)
        return FALSE;
    const TLogFont& font = block->Font;
    CHARFORMAT2A format{};
    format.cbSize = sizeof format;
    if (mask & HECF_COLOR) {
        format.dwMask |= CFM_COLOR;
        format.crTextColor = block->Color;
    }
    if (mask & HECF_STYLE) {
        format.dwMask |= CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
        SetEffect(format, CFE_BOLD, font.lfWeight >= BoldWeight);
        SetEffect(format, CFE_ITALIC, font.lfItalic != 0);
        SetEffect(format, CFE_UNDERLINE, font.lfUnderline != 0);
        SetEffect(format, CFE_STRIKEOUT, font.lfStrikeOut != 0);
    }
    if (mask & HECF_FACE) {
        format.dwMask |= CFM_FACE | CFM_CHARSET;
        // The stored face need not end in a NUL.
        std::memcpy(format.szFaceName, font.lfFaceName, sizeof font.lfFaceName);
        format.szFaceName[LF_FACESIZE - 1] = '\0';
        format.bCharSet = font.lfCharSet;
        format.bPitchAndFamily = font.lfPitchAndFamily;
    }
    if ((mask & HECF_SIZE) && block->Size > 0) {
        format.dwMask |= CFM_SIZE;
        format.yHeight = LONG(block->Size) * TwipsPerSizeUnit;
    }
    return SendMessageA(editor, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format)) != 0;
}
