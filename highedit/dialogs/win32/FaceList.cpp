/*
 * Fills a combo box with the names of the screen's fonts and later copies a chosen one into a
 * character format. FillFaceList enumerates the fonts through AddFace, which stores each face's
 * character set and pitch with its entry. TakeFace reads them back from there, so it needs a box
 * filled that way.
 */
#include "highedit/dialogs/FaceList.h"

#include <cstring>

namespace {

// Carries the two arguments of FillFaceList through the enumeration's single LPARAM.
struct TFaceFill {
    HWND List;
    bool ScreenFonts;
};

// Item data of a face: its character set and its pitch and family.
int CALLBACK AddFace(const LOGFONTA* font, const TEXTMETRICA*, DWORD type, LPARAM fill)
{
    // Returning 1 keeps the enumeration going, for skipped faces too.
    const auto& how = *reinterpret_cast<const TFaceFill*>(fill);
    HWND list = how.List;
    if (font->lfFaceName[0] == '@' || (!how.ScreenFonts && (type & RASTER_FONTTYPE)) ||
        SendMessageA(list, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(font->lfFaceName)) >= 0)
        return 1;
    const auto index = SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(font->lfFaceName));
    // The index comes from the box, since sorting may place the face anywhere. Low word character
    // set, high word pitch and family, as TakeFace unpacks them.
    SendMessageA(list, CB_SETITEMDATA, index, MAKELPARAM(font->lfCharSet, font->lfPitchAndFamily));
    return 1;
}

} // namespace

void FillFaceList(HWND combo, bool screenFonts)
{
    HDC screen = GetDC(nullptr);
    // An empty face name with DEFAULT_CHARSET asks for every face in every character set. A face
    // can so arrive several times; AddFace keeps the first, with that character set.
    LOGFONTA all{};
    all.lfCharSet = DEFAULT_CHARSET;
    TFaceFill fill{combo, screenFonts};
    EnumFontFamiliesExA(screen, &all, AddFace, reinterpret_cast<LPARAM>(&fill), 0);
    ReleaseDC(nullptr, screen);
    SendMessageA(combo, CB_LIMITTEXT, LF_FACESIZE - 1, 0);
}

void TakeFace(HWND combo, const std::string& face, HECHARFORMAT& format)
{
    TLogFont& font = format.Font;
    // Cleared first and filled to one less than its size, so the name always ends in a null, even
    // when cut.
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    std::strncpy(font.lfFaceName, face.c_str(), sizeof font.lfFaceName - 1);
    const auto known = SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(face.c_str()));
    if (known < 0)
        return;
    const auto data = SendMessageA(combo, CB_GETITEMDATA, known, 0);
    font.lfCharSet = LOBYTE(LOWORD(data));
    font.lfPitchAndFamily = LOBYTE(HIWORD(data));
}
