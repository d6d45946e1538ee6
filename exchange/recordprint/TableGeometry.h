// The arithmetic of table print-outs: column widths in points, column
// groups across pages, the height of a row and where a page ends.
#pragma once

#include <cstdint>
#include <vector>

// A column of mm millimetres in whole points; its text width with padding
// on both sides.
int ColumnPoints(float mm);
int ColumnTextWidth(float mm, int padding);

// The first position of each column group: a column that would run past
// printWidth starts a new group unless it is the group's first, so a column
// wider than the page forms a group by itself.
std::vector<std::int16_t> ColumnGroups(const std::vector<int>& widths, double printWidth);

// A cell from left, width points wide, cut at the print width.
int CellRight(int left, int width, double printWidth);

// A picture cell's height: the column width at the proportions of the
// field on the mask when autoHeight is set and the field has a width,
// else the fixed height.
int PictureCellHeight(float widthMM, float heightMM, bool autoHeight, int clientWidth, int clientHeight);

// The row height clamped so that any row fits on a page under the title
// row, and never below 1 point however small the page.
int ClampRowHeight(int rowHeight, double printHeight, int headerHeight, int padding);

// Whether a row of rowHeight fits at y.
bool RowFits(int y, int rowHeight, int padding, double printHeight);
