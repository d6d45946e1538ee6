// The page format and the document's figures.
#include "highedit/dialogs/HEDialogIds.h"
#include "highedit/dialogs/HEDialogs.h"
#include "highedit/dialogs/Measures.h"
#include "highedit/dialogs/win32/KitDialog.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// A4 with margins of 2.5 cm, for a block that holds none yet.
constexpr std::uint16_t A4Width = 11906, A4Height = 16838, DefaultMargin = 1417;
// The block's lengths are 16 bits wide, and this is the largest they hold: 65535 twips are about
// 115.6 cm, the limit named in the message of Confirm.
constexpr long LargestPaper = 65535;

// Shows six lengths in centimetres and writes them back as twips, driven by one table. The values
// pass through the caller's block, and on to the control if the block names one.
class TFormatDialog : public TKitDialog {
public:
    explicit TFormatDialog(HEFORMATBLOCK& format) : Format(format) {}

protected:
    // Ties an edit field to the member of the block it stands for, with the length shown when that
    // member is 0.
    struct TField {
        int Id;
        std::uint16_t HEFORMATBLOCK::*Value;
        std::uint16_t Default;
    };
    // The order matters: Confirm addresses the entries by index, the paper's width and height as 0
    // and 1, then the left, right, top and bottom margins as 2 to 5.
    static constexpr TField Fields[] = {
        {HEID_PAPERWIDTH, &HEFORMATBLOCK::PaperWidth, A4Width},
        {HEID_PAPERHEIGHT, &HEFORMATBLOCK::PaperHeight, A4Height},
        {HEID_LEFTMARGIN, &HEFORMATBLOCK::LeftMargin, DefaultMargin},
        {HEID_RIGHTMARGIN, &HEFORMATBLOCK::RightMargin, DefaultMargin},
        {HEID_TOPMARGIN, &HEFORMATBLOCK::TopMargin, DefaultMargin},
        {HEID_BOTTOMMARGIN, &HEFORMATBLOCK::BottomMargin, DefaultMargin},
    };

    // A block that names a control shows and sets the control's page.
    void Init() override
    {
        // The control's page replaces the lengths in the caller's block as soon as the dialog
        // opens; if the control doesn't answer, the block's own are shown.
        HEPAGEFORMAT page{};
        if (Format.Control && SendMessageA(Format.Control, HEM_GETPAGEFORMAT, 0, reinterpret_cast<LPARAM>(&page)))
            Format = {Format.Control, page.PaperWidth, page.PaperHeight, page.LeftMargin, page.RightMargin,
                      page.TopMargin, page.BottomMargin};
        for (const TField& field : Fields) {
            // 0 stands for "not set", so a margin of 0 also comes up as its default.
            const std::uint16_t value = Format.*field.Value;
            SetText(field.Id, CentimetresText(value ? value : field.Default));
        }
    }
    bool Confirm() override
    {
        // The lengths are gathered here first, so a refused entry leaves the block untouched.
        std::uint16_t values[std::size(Fields)];
        for (size_t i = 0; i < std::size(Fields); ++i) {
            const auto twips = ReadCentimetres(Text(Fields[i].Id), LargestPaper);
            // Margins may be 0, the paper's width and height (the first two) may not.
            if (!twips || *twips < 0 || (i < 2 && *twips == 0)) {
                Refuse(Fields[i].Id, "Bitte eine L\xE4nge in Zentimetern eingeben (bis 115,6).");
                return false;
            }
            values[i] = std::uint16_t(*twips);
        }
        // The sums are formed as int and can't wrap at 16 bits. A control refuses margins that
        // fill the paper by the same rule, in FitsOnPaper.
        if (values[2] + values[3] >= values[0] || values[4] + values[5] >= values[1]) {
            Refuse(HEID_LEFTMARGIN, "Die R\xE4nder lassen auf dem Papier keinen Platz f\xFCr den Text.");
            return false;
        }
        for (size_t i = 0; i < std::size(Fields); ++i)
            Format.*Fields[i].Value = values[i];
        if (Format.Control) {
            const HEPAGEFORMAT page{values[0], values[1], values[2], values[3], values[4], values[5]};
            SendMessageA(Format.Control, HEM_SETPAGEFORMAT, 0, reinterpret_cast<LPARAM>(&page));
        }
        return true;
    }

    HEFORMATBLOCK& Format;
};

// Init counts once, when the dialog opens; nothing is written back to the control.
class TInfoDialog : public TKitDialog {
public:
    explicit TInfoDialog(HWND control) : Control(control) {}

protected:
    // Paragraphs end in CR in the edit control; the last one has none.
    void Init() override
    {
        HWND editor = EditorOf(Control);
        std::vector<char> text(size_t(GetWindowTextLengthA(editor)) + 1);
        GetWindowTextA(editor, text.data(), int(text.size()));
        const std::string shown = text.data();
        // Line ends don't count as characters, whether CR alone or CR with LF: "ab\r\ncd" has 6
        // characters less 1 CR and 1 LF, so 4 are shown, in 1 + 1 = 2 paragraphs. An empty text
        // counts as one paragraph.
        const auto breaks = std::count(shown.begin(), shown.end(), '\r');
        const auto characters = long(shown.size()) - breaks - std::count(shown.begin(), shown.end(), '\n');
        SetText(HEID_CHARACTERS, std::to_string(characters));
        SetText(HEID_PARAGRAPHS, std::to_string(breaks + 1));
        SetText(HEID_LINES, std::to_string(SendMessageA(editor, EM_GETLINECOUNT, 0, 0)));
    }

    HWND Control;
};

} // namespace

int WINAPI FORMATDOCDIALOGBOX(HWND owner, HEFORMATBLOCK* format)
{
    return format ? TFormatDialog(*format).Run(owner, HEDLG_FORMATDOC) : 0;
}

// A missing block and a block without a control are both answered with 0, and no dialog appears.
int WINAPI DOCINFODIALOGBOX(HWND owner, HEINFOBLOCK* info)
{
    return info && info->Control ? TInfoDialog(info->Control).Run(owner, HEDLG_DOCINFO) : 0;
}
