// The rules of the sort order and tab order dialogs, apart from their
// windows: which field a sort key shows, and how a line of the tab order
// moves.
#pragma once

#include "storage/datafile/DataFile.h"

#include <cstdint>
#include <vector>

// The field a sort key's combo box shows: the stored one, 0 when out of
// range, the first field in use when that one is not; -1 without any.
int ShownSortKey(const KLXDataFileHead& head, std::uint16_t stored);

// The used fields (ascending numbers) in tab order: ascending positions,
// equal positions in field order.
std::vector<std::uint16_t> TabLines(const std::uint16_t (&tabs)[KLXFieldCount],
                                    const std::vector<std::uint16_t>& used);

// Swaps line with line + step (step 1 or -1) in the tab order. The lines are
// first numbered 0..n-1 in their order, so that gaps in the positions
// never move a field further than one line. False (nothing changed) when
// the other line does not exist.
bool MoveTabLine(std::uint16_t (&tabs)[KLXFieldCount], const std::vector<std::uint16_t>& used, int line,
                 int step);
