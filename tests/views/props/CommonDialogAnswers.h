// Answers for the system's colour, font and file dialogs, which the answer
// hook sees as message boxes: the colour dialog gets the colour typed into
// its red, green and blue edits, the file dialog the name, the font dialog
// another face than the one it starts on. Real message boxes are kept and
// confirmed.
#pragma once

#include "common/DialogAnswers.h"

#include <windows.h>

#include <string>
#include <vector>

namespace props_test {

// Control ids of the system dialogs.
constexpr int ColorRedEdit = 706, ColorGreenEdit = 707, ColorBlueEdit = 708;
constexpr int FileNameEdit = 0x480, FileNameCombo = 0x47c;
constexpr int FontFaceCombo = 0x470;

struct CommonDialogChoice {
    COLORREF Color = RGB(0, 0, 0);
    std::string FileName;
    std::string Face;  // the font dialog's choice
    int Colors = 0, Fonts = 0, Files = 0;  // how many of each were answered
    std::vector<std::string> Messages;     // the message boxes' texts
};

inline std::string ComboText(HWND combo, int i)
{
    char text[LF_FACESIZE + 1] = "";
    if (SendMessageA(combo, CB_GETLBTEXTLEN, WPARAM(i), 0) <= LF_FACESIZE)
        SendMessageA(combo, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
    return text;
}

inline void ChooseOtherFace(HWND dialog, HWND faces, std::string& chosen)
{
    const int current = int(SendMessageA(faces, CB_GETCURSEL, 0, 0));
    const int count = int(SendMessageA(faces, CB_GETCOUNT, 0, 0));
    const std::string now = current >= 0 ? ComboText(faces, current) : std::string();
    for (int i = 0; i < count; ++i) {
        const std::string face = ComboText(faces, i);
        if (face.empty() || face == now || face[0] == '@')
            continue;
        SendMessageA(faces, CB_SETCURSEL, WPARAM(i), 0);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(FontFaceCombo, CBN_SELCHANGE), LPARAM(faces));
        chosen = face;
        return;
    }
}

inline void AnswerCommonDialogs(DialogAnswers& answers, CommonDialogChoice& choice, int button = IDOK)
{
    answers.OnMessageBox([&choice, button](const std::string& text, const std::string&) {
        HWND dialog = GetActiveWindow();
        if (GetDlgItem(dialog, ColorRedEdit)) {
            ++choice.Colors;
            SetDlgItemInt(dialog, ColorRedEdit, GetRValue(choice.Color), FALSE);
            SetDlgItemInt(dialog, ColorGreenEdit, GetGValue(choice.Color), FALSE);
            SetDlgItemInt(dialog, ColorBlueEdit, GetBValue(choice.Color), FALSE);
        } else if (GetDlgItem(dialog, FileNameEdit) || GetDlgItem(dialog, FileNameCombo)) {
            ++choice.Files;
            SetDlgItemTextA(dialog, FileNameEdit, choice.FileName.c_str());
            SetDlgItemTextA(dialog, FileNameCombo, choice.FileName.c_str());
        } else if (HWND faces = GetDlgItem(dialog, FontFaceCombo)) {
            ++choice.Fonts;
            ChooseOtherFace(dialog, faces, choice.Face);
        } else {
            choice.Messages.push_back(text);
            return IDOK;
        }
        return button;
    });
}

}  // namespace props_test
