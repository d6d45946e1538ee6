// Where the labels of a sheet go: a grid of LabelsAcross by LabelsDown
// labels filled row by row, in points from the first label's corner.
#pragma once

#include "support/Geometry.h"

class TPrintData;

class TLabelGrid {
public:
    // Counts below 1 count as 1; Raise writes that into the layout.
    explicit TLabelGrid(const TPrintData& layout);
    static void RaiseCounts(TPrintData& layout);

    int PerSheet() const { return Across * Down; }
    // Back to the sheet's first label.
    void NewSheet() { Column = 0, X = 0, Y = 0; }
    // The printing area of the sheet's next label: the label inset by the
    // label offsets.
    TRect Next();

    int Width = 0, Height = 0;   // whole points
    float GapX = 0, GapY = 0;
    int InsetX = 0, InsetY = 0;
    int Across = 1, Down = 1;

private:
    int Column = 0, X = 0, Y = 0;
};
