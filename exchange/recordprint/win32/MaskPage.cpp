// Mask pages: one record per page, its mask as on the screen with one mask
// pixel per point, shrunk when it does not fit inside the margins.
#include "exchange/recordprint/MaskScale.h"
#include "exchange/recordprint/win32/KartolixPrintOut.h"
#include "image/TDib.h"
#include "storage/documents/DataManager.h"
#include "views/fields/FieldViewManager.h"

// Reads one record and prints it on one page in two passes, first the titles and then the boxes
// with their values. The record is read before StartPage, so when none is left the method ends
// without drawing.
void TKartolixPrintOut::PrintMaskPage()
{
    Data.CollectUsedFields();
    Manager.CalcMaskExtent();
    const TRect extent = Manager.GetMaskExtent();
    // A mask without extent has nothing to scale or draw, so the print-out ends here.
    if (extent.right <= 0 || extent.bottom <= 0 || Data.RecordCount() == 0) {
        Done = 1;
        return;
    }
    const double shrink = ShrinkFactor(extent, Frame.PrintWidth, Frame.PrintHeight);
    const std::int32_t position = Records.Next(NextPosition, true, Stop);
    if (position < 0) {
        Done = 1;
        return;
    }
    NextPosition = position + 1;
    StartPage(true);
    ++PagesDone;
    TPrintDC& dc = *GetPrintDC();
    // Title places are worked out for the screen, as on the mask, while the printer DC draws them.
    TClientDC screen(nullptr);
    for (int n = 0; n < KLXFieldCount; ++n) {
        const KLXFieldInfoStruct& field = Data.Head.Layouts[std::size_t(n)];
        if (!field.IsUsed())
            continue;
        const COLORREF oldColor = dc.SetTextColor(Layout->TitleFont.Color);
        dc.SelectObject(*TitleGdiFont);
        const UINT oldAlign = dc.SetTextAlign(TA_LEFT);
        const int titleWidth = dc.GetTextExtent(field.Title).cx;
        TRect r;
        Manager.GetTitleRect(n, screen, r);
        // Undoes selections made in the screen DC before the next field uses it.
        screen.RestoreObjects();
        // The title may run wider in the printer font than on the screen, so the scaled box is
        // adapted to the width measured above.
        r = WidenTitle(ScaleRect(r, shrink), titleWidth);
        if (field.ShowTitle) {
            RECT box{r.left, r.top, r.right, r.bottom};
            DrawTextA(dc, field.Title, -1, &box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS);
        }
        dc.SetTextAlign(oldAlign);
        dc.SetTextColor(oldColor);
        dc.RestoreObjects();
    }
    for (int n = 0; n < KLXFieldCount; ++n) {
        const KLXFieldInfoStruct& field = Data.Head.Layouts[std::size_t(n)];
        if (!field.IsUsed())
            continue;
        FieldPrintText(Data, n, Text);
        // The corner comes from ClientRect but the size from WindowRect: left 10 and window width
        // 104 give a right edge of 114 before scaling.
        const TRect box = ScaleRect(TRect(field.ClientRect.left, field.ClientRect.top,
                                          field.ClientRect.left + field.WindowRect.Width(),
                                          field.ClientRect.top + field.WindowRect.Height()),
                                    shrink);
        // Rectangle fills its inside, so the box has to be drawn before its contents.
        dc.Rectangle(box);
        if (field.Type == FieldPicture) {
            const TDib* picture = Data.Values[std::size_t(n)].Picture.get();
            if (picture && picture->IsOk()) {
                StretchPicture(*picture, box);
                const RECT frame{box.left, box.top, box.right, box.bottom};
                // The picture covers the whole box with its border, so the frame is drawn again on
                // top.
                FrameRect(dc, &frame, HBRUSH(GetStockObject(BLACK_BRUSH)));
            }
            continue;
        }
        const COLORREF oldColor = dc.SetTextColor(Layout->FieldFont.Color);
        dc.SelectObject(*FieldGdiFont);
        const UINT oldAlign = dc.SetTextAlign(TA_LEFT);
        // Two points on each side keep the text off the border.
        RECT inside{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2};
        DrawTextA(dc, Text.c_str(), int(Text.length()), &inside, DT_WORDBREAK | DT_EXPANDTABS);
        dc.SetTextAlign(oldAlign);
        dc.SetTextColor(oldColor);
        dc.RestoreObjects();
    }
    // One page per record, so pages and records compare directly. This avoids another look ahead
    // for the last one.
    if (PagesDone >= RecordsToPrint)
        Done = 1;
}
