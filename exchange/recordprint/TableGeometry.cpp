/*
 * Pure arithmetic for table pages, in whole points, with millimetres converted on the way in; the
 * row functions share the rule that a row takes its height plus padding above and below.
 */
#include "exchange/recordprint/TableGeometry.h"

#include "exchange/recordprint/PageFrame.h"
#include "storage/text/StoredForms.h"

#include <algorithm>

int ColumnPoints(float mm)
{
    return RoundToInt(double(MMToPoints(mm)));
}

int ColumnTextWidth(float mm, int padding)
{
    return RoundToInt(double(MMToPoints(mm)) - 2 * padding);
}

std::vector<std::int16_t> ColumnGroups(const std::vector<int>& widths, double printWidth)
{
    std::vector<std::int16_t> starts{0};
    double taken = 0;
    for (std::size_t p = 0; p < widths.size(); ++p) {
        // Widths 200, 200, 200 on 500 points give starts 0 and 2, as the third column would reach
        // 600.
        if (p > std::size_t(starts.back()) && taken + widths[p] > printWidth) {
            starts.push_back(std::int16_t(p));
            taken = widths[p];
        } else {
            taken += widths[p];
        }
    }
    return starts;
}

int CellRight(int left, int width, double printWidth)
{
    int right = left + width;
    if (width >= printWidth)
        right = int(left + printWidth);
    return std::min(right, int(printWidth));
}

int PictureCellHeight(float widthMM, float heightMM, bool autoHeight, int clientWidth, int clientHeight)
{
    if (autoHeight && clientWidth > 0) {
        // A 200 by 100 field has proportion 2, so a column of 100 points gets 50 points of height;
        // the lower bound of 1 avoids division by zero.
        const double proportion = double(clientWidth) / std::max(clientHeight, 1);
        return RoundToInt(double(MMToPoints(widthMM)) / proportion);
    }
    return RoundToInt(double(MMToPoints(heightMM)));
}

int ClampRowHeight(int rowHeight, double printHeight, int headerHeight, int padding)
{
    // Two paddings belong to the title row and two to the record's row. For 700 points, header 12
    // and padding 2 this gives 679, and 16 + 679 + 4 = 699 fits.
    const int most = int(printHeight - headerHeight - 4 * padding - 1);
    return std::max(std::min(rowHeight, most), 1);
}

bool RowFits(int y, int rowHeight, int padding, double printHeight)
{
    return !(y + rowHeight + 2 * padding > printHeight);
}
