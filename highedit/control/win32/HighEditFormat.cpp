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

namespace {

struct TAttributeEffect {
    WPARAM Attribute;
    DWORD Mask, Effect;
};
constexpr TAttributeEffect AttributeEffects[] = {
    {HEATTR_BOLD, CFM_BOLD, CFE_BOLD},
    {HEATTR_UNDERLINE, CFM_UNDERLINE, CFE_UNDERLINE},
    {HEATTR_ITALIC, CFM_ITALIC, CFE_ITALIC},
    {HEATTR_STRIKEOUT, CFM_STRIKEOUT, CFE_STRIKEOUT},
    {HEATTR_SUBSCRIPT, CFM_SUBSCRIPT, CFE_SUBSCRIPT},
    {HEATTR_SUPERSCRIPT, CFM_SUPERSCRIPT, CFE_SUPERSCRIPT},
};
constexpr LPARAM NoColor = -1;

CHARFORMAT2A SelectionFormat(HWND editor)
{
    CHARFORMAT2A format{};
    format.cbSize = sizeof format;
    SendMessageA(editor, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    return format;
}

BOOL SetCharAttributes(HWND editor, WPARAM attributes, LPARAM color)
{
    CHARFORMAT2A format{};
    format.cbSize = sizeof format;
    if (attributes != HEATTR_COLORONLY)
        for (const TAttributeEffect& each : AttributeEffects) {
            format.dwMask |= each.Mask;
            if (attributes & each.Attribute)
                format.dwEffects |= each.Effect;
        }
    if (color != NoColor) {
        format.dwMask |= CFM_COLOR;
        format.crTextColor = COLORREF(color);
    }
    return SendMessageA(editor, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format)) != 0;
}

LRESULT CharAttributes(HWND editor)
{
    const CHARFORMAT2A format = SelectionFormat(editor);
    LRESULT attributes = 0;
    for (const TAttributeEffect& each : AttributeEffects)
        if (format.dwEffects & each.Effect)
            attributes |= LRESULT(each.Attribute);
    return attributes;
}

COLORREF TextColor(HWND editor)
{
    const CHARFORMAT2A format = SelectionFormat(editor);
    return (format.dwEffects & CFE_AUTOCOLOR) ? GetSysColor(COLOR_WINDOWTEXT) : format.crTextColor;
}

BOOL GetCharFormat(HWND editor, HECHARFORMAT* block)
{
    if (!block)
        return FALSE;
    const CHARFORMAT2A format = SelectionFormat(editor);
    *block = HECHARFORMAT{};
    block->Size = static_cast<std::uint16_t>(format.yHeight / TwipsPerSizeUnit);
    block->Font.lfWeight = (format.dwEffects & CFE_BOLD) ? FW_BOLD : FW_NORMAL;
    block->Font.lfItalic = (format.dwEffects & CFE_ITALIC) != 0;
    block->Font.lfUnderline = (format.dwEffects & CFE_UNDERLINE) != 0;
    block->Font.lfStrikeOut = (format.dwEffects & CFE_STRIKEOUT) != 0;
    block->Font.lfCharSet = format.bCharSet;
    block->Font.lfPitchAndFamily = format.bPitchAndFamily;
    lstrcpynA(block->Font.lfFaceName, format.szFaceName, LF_FACESIZE);
    block->Color = TextColor(editor);
    return TRUE;
}

int CALLBACK NoteFontType(const LOGFONTA*, const TEXTMETRICA*, DWORD type, LPARAM found)
{
    *reinterpret_cast<DWORD*>(found) = type;
    return 0;
}

// A raster font is drawn on the screen alone; printers have none of them.
bool IsScreenFont(HWND editor)
{
    LOGFONTA font{};
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(font.lfFaceName, SelectionFormat(editor).szFaceName, LF_FACESIZE);
    DWORD type = 0;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExA(screen, &font, NoteFontType, reinterpret_cast<LPARAM>(&type), 0);
    ReleaseDC(nullptr, screen);
    return (type & RASTER_FONTTYPE) != 0;
}

} // namespace

std::optional<LRESULT> HandleCharMessage(THighEditControl& control, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case HEM_SETCHARATTR:
        return SetCharAttributes(control.Editor, wp, lp);
    case HEM_GETCHARATTR:
        return CharAttributes(control.Editor);
    case HEM_GETTEXTCOLOR:
        return LRESULT(TextColor(control.Editor));
    case HEM_ISSCREENFONT:
        return LRESULT(IsScreenFont(control.Editor));
    case HEM_GETSCREENCHARFORMAT:
    case HEM_GETCHARFORMAT:
        return GetCharFormat(control.Editor, reinterpret_cast<HECHARFORMAT*>(lp));
    }
    return std::nullopt;
}
