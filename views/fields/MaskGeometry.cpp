/*
 * Computes places, limits and order for a mask from plain numbers, without touching a window. The
 * functions keep no state, and those that take a reference change it in place. TTabOrder holds the
 * order from its last Build, so it must be built again when tab positions change.
 */
#include "views/fields/MaskGeometry.h"

#include <algorithm>
#include <cmath>

TRect PlaceTitle(const KLXFieldInfoStruct& layout, TSize size)
{
    const TRect& r = layout.WindowRect;
    // The centring works in 16 bits, as the layouts do.
    const int centred = r.left + std::int16_t(r.Width() - size.cx) / 2;
    int x = 0, y = 0;
    switch (layout.TitlePosition) {
    case 0: x = r.left - size.cx, y = r.top; break;
    case 1: x = r.right, y = r.top; break;
    case 2: x = r.left, y = r.top - size.cy; break;
    case 3: x = centred, y = r.top - size.cy; break;
    case 4: x = r.right - size.cx, y = r.top - size.cy; break;
    case 5: x = r.left, y = r.bottom; break;
    case 6: x = centred, y = r.bottom; break;
    case 7: x = r.right - size.cx, y = r.bottom; break;
    default: break;
    }
    x += layout.TitleX;
    y += layout.TitleY;
    return TRect(x, y, x + size.cx, y + size.cy);
}

void GrowExtent(TRect& extent, const TRect& rect)
{
    extent.left = std::min(extent.left, rect.left);
    extent.top = std::min(extent.top, rect.top);
    extent.right = std::max(extent.right, rect.right);
    extent.bottom = std::max(extent.bottom, rect.bottom);
}

namespace {

int ClampAxis(int low, int high, int shift)
{
    // The low edge stops at 0: low 10 with shift -30 moves by -10. To the right the room left
    // counts: high 32760 allows 7 at most.
    const int moved = std::max(0, low + shift) - low;
    // A mask wider than the coordinates allow cannot move right at all.
    return std::min(moved, std::max(0, MaxMaskCoordinate - high));
}

} // namespace

TPoint ClampMaskShift(const TRect& extent, TPoint shift)
{
    // An extent that no field has grown is still EmptyMaskExtent, with left beyond right: there is
    // nothing to move.
    if (extent.left > extent.right || extent.top > extent.bottom)
        return TPoint();
    return TPoint(ClampAxis(extent.left, extent.right, shift.x), ClampAxis(extent.top, extent.bottom, shift.y));
}

int NewFieldHeight(int lineHeight)
{
    return std::max(1, lineHeight + 2 * 5);
}

int NewFieldTop(int extentBottom, int gap, int height, int originY)
{
    // Bottom 100, gap 5, height 26 and origin 0 give 111.5, rounded down to 111.
    return int(std::floor(double(extentBottom) + gap + height * 0.25 + originY));
}

std::uint16_t LineCountFor(int clientHeight, int lineHeight, int margin)
{
    const int h = clientHeight > 0 ? clientHeight : 1;
    const int l = lineHeight > 0 ? lineHeight : 1;
    // Height 100, line height 16 and margin 5 give 6 lines less 10 / 16 = 0, so 6. Equal quotients
    // would give 0 lines, hence the 1.
    const int lines = h / l, margins = (2 * margin) / l;
    return std::uint16_t(lines == margins ? 1 : lines - margins);
}

bool CorrectFieldRect(TRect& rect, TSize fixedSize)
{
    TRect corrected = rect;
    // The size is fixed first, so that the shifts below keep it: left -5, right 45 becomes 0 and
    // 50.
    if (fixedSize.cx > 0 && fixedSize.cy > 0) {
        corrected.right = corrected.left + fixedSize.cx;
        corrected.bottom = corrected.top + fixedSize.cy;
    }
    if (corrected.left < 0) {
        corrected.right -= corrected.left;
        corrected.left = 0;
    }
    if (corrected.top < 0) {
        corrected.bottom -= corrected.top;
        corrected.top = 0;
    }
    const bool changed = !(corrected == rect);
    rect = corrected;
    return changed;
}

void TTabOrder::Build(const std::uint16_t (&tabPositions)[FieldSlotCount])
{
    elements_.clear();
    for (int slot = 0; slot < FieldSlotCount; ++slot) {
        const TSlotOrder element{std::int16_t(slot), std::int16_t(tabPositions[slot])};
        // After every element with the same position.
        auto at = std::upper_bound(elements_.begin(), elements_.end(), element,
                                   [](const TSlotOrder& a, const TSlotOrder& b) { return a.TabPosition < b.TabPosition; });
        elements_.insert(at, element);
    }
}

int TTabOrder::FindTabIndex(int slot) const
{
    // A linear search is enough for 64 slots.
    for (std::size_t i = 0; i < elements_.size(); ++i)
        if (elements_[i].Slot == slot)
            return int(i);
    return 0;
}
