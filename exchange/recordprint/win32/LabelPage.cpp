// Label sheets: one label per record, row by row in the layout's grid,
// the active fields one below the other in their own fonts.
#include "exchange/recordprint/LabelGrid.h"
#include "exchange/recordprint/win32/KartolixPrintOut.h"
#include "image/TDib.h"
#include "storage/documents/DataManager.h"

// Label sheets carry no page title and no page number; the layout printed
// keeps that and the raised counts afterwards.
void TKartolixPrintOut::SetUpLabels()
{
    Layout->ShowPageNumber = 0;
    Layout->ShowTitle = 0;
    TLabelGrid::RaiseCounts(*Layout);
    UseLabelMargins(Frame, Device, *Layout);
}

void TKartolixPrintOut::PrintLabelPage()
{
    if (Data.RecordCount() == 0) {
        Done = 1;
        return;
    }
    StartPage(false);
    TPrintDC& dc = *GetPrintDC();
    TLabelGrid grid(*Layout);
    grid.NewSheet();
    for (int n = 0; n < grid.PerSheet() && !Stop; ++n) {
        const std::int32_t position = Records.Next(NextPosition, true, Stop);
        if (position < 0)
            break;
        const TRect area = grid.Next();
        int y = area.top;
        for (int m = 0; m < Layout->ActiveCount; ++m) {
            const int field = Layout->ActiveFields[m];
            if (field >= KLXFieldCount)
                continue;
            if (Data.Head.Layouts[std::size_t(field)].Type == FieldPicture) {
                const TDib* picture = Data.Values[std::size_t(field)].Picture.get();
                if (picture && picture->IsOk())
                    StretchPicture(*picture, area);
                continue;
            }
            FieldPrintText(Data, field, Text);
            const std::unique_ptr<TFont> font = MakePrintFont(Layout->LineFonts[m]);
            dc.SelectObject(*font);
            Wrap(Text, area.Width());
            const COLORREF old = dc.SetTextColor(Layout->LineFonts[m].Color);
            y = DrawLines(area, area, y, Layout->FieldAlign[m]);
            dc.SetTextColor(old);
            dc.RestoreObjects();
        }
        ++LabelsPrinted;
        NextPosition = position + 1;
    }
    ++PagesDone;
    if (LabelsPrinted >= RecordsToPrint)
        Done = 1;
}
