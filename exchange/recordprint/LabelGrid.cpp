/*
 * Steps through a label sheet cell by cell: the constructor converts the layout to points, and
 * Next returns one area per call while moving the position on. Next doesn't check Down, so the
 * caller stops after PerSheet labels and calls NewSheet.
 */
#include "exchange/recordprint/LabelGrid.h"

#include "storage/lists/PrintData.h"
#include "storage/text/StoredForms.h"

#include <algorithm>

TLabelGrid::TLabelGrid(const TPrintData& layout)
    : Width(int(MMToPoints(layout.LabelWidth))), Height(int(MMToPoints(layout.LabelHeight))),
      GapX(float(MMToPoints(layout.LabelGapX))), GapY(float(MMToPoints(layout.LabelGapY))),
      InsetX(int(MMToPoints(layout.LabelOffsetX))), InsetY(int(MMToPoints(layout.LabelOffsetY))),
      Across(std::max<int>(layout.LabelsAcross, 1)), Down(std::max<int>(layout.LabelsDown, 1))
{
}

void TLabelGrid::RaiseCounts(TPrintData& layout)
{
    layout.LabelsAcross = std::max<std::int16_t>(layout.LabelsAcross, 1);
    layout.LabelsDown = std::max<std::int16_t>(layout.LabelsDown, 1);
}

TRect TLabelGrid::Next()
{
    // With 2 across, width 100, height 50 and gaps of 5.5 and 3.5, labels start at (0, 0), (105,
    // 0) and (0, 53); the fraction is dropped at each step.
    if (++Column > Across) {
        Column = 1;
        X = 0;
        Y = int(Y + GapY) + Height;
    }
    const TRect area(X + InsetX, Y + InsetY, X + Width - InsetX, Y + Height - InsetY);
    X = int(X + GapX) + Width;
    return area;
}
