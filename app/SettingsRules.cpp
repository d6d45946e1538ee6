/*
 * Picks the field for a sort key and reorders the tab positions, working on plain arrays.
 * MoveTabLine builds on TabLines: it sorts, swaps two lines and writes the positions back.
 */
#include "app/SettingsRules.h"

#include <algorithm>

int ShownSortKey(const KLXDataFileHead& head, std::uint16_t stored)
{
    const int field = stored < KLXFieldCount ? stored : 0;
    if (head.Layouts[field].IsUsed())
        return field;
    for (int i = 0; i < KLXFieldCount; ++i)
        if (head.Layouts[i].IsUsed())
            return i;
    return -1;
}

std::vector<std::uint16_t> TabLines(const std::uint16_t (&tabs)[KLXFieldCount],
                                    const std::vector<std::uint16_t>& used)
{
    std::vector<std::uint16_t> lines(used);
    std::stable_sort(lines.begin(), lines.end(), [&](std::uint16_t a, std::uint16_t b) {
        // Positions compare as signed 16-bit numbers, so a stored 0xFFFF counts as -1 and comes
        // before 0.
        return std::int16_t(tabs[a]) < std::int16_t(tabs[b]);
    });
    return lines;
}

bool MoveTabLine(std::uint16_t (&tabs)[KLXFieldCount], const std::vector<std::uint16_t>& used, int line,
                 int step)
{
    std::vector<std::uint16_t> lines = TabLines(tabs, used);
    const int other = line + step;
    if (line < 0 || other < 0 || line >= int(lines.size()) || other >= int(lines.size()))
        return false;
    std::swap(lines[line], lines[other]);
    for (std::size_t i = 0; i < lines.size(); ++i)
        tabs[lines[i]] = std::uint16_t(i);
    return true;
}
