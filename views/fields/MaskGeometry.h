// The arithmetic of a mask: where titles go, the extent of all fields, how
// far the whole mask may move, where new fields are stacked, how many text
// lines a field shows, how a moved field is corrected, and the tab order.
// Every rectangle here is in mask coordinates (the record view's client
// coordinates minus the mask origin); layouts keep 16-bit coordinates.
#pragma once

#include "storage/datafile/FieldInfo.h"
#include "support/Geometry.h"

#include <cstdint>
#include <vector>

constexpr int FieldSlotCount = 64;
// The extent of a mask with no field in use.
constexpr TRect EmptyMaskExtent{0x7FFF, 0x7FFF, 0, 0};
// The largest coordinate a layout holds.
constexpr int MaxMaskCoordinate = 32767;

// The title rectangle of a layout whose title measures size, by its title
// position (codes 0..7; any other puts it at 0,0), offsets added.
TRect PlaceTitle(const KLXFieldInfoStruct& layout, TSize size);

// Grows extent by rect (left/top the minimum, right/bottom the maximum).
void GrowExtent(TRect& extent, const TRect& rect);

// How far the mask really moves for a wished shift: never left of or above
// the origin, and never so far that a right or bottom edge passes
// MaxMaskCoordinate (the layouts would wrap).
TPoint ClampMaskShift(const TRect& extent, TPoint shift);

// The height of a new field: a line of the field font plus 5 above and below.
int NewFieldHeight(int lineHeight);
// The top of the next new field in the record view's client coordinates:
// below extentBottom (mask coordinates) by gap and a quarter field height.
int NewFieldTop(int extentBottom, int gap, int height, int originY);

// The layout's line count for a client height and a line height, text
// margin above and below; 1 when the two quotients agree.
std::uint16_t LineCountFor(int clientHeight, int lineHeight, int margin);

// What a move of the field's window to rect must be corrected to: a fixed
// size (a Logisch field's bitmap, an unfitted picture's own size; 0,0 none)
// and no negative left or top. True when rect changed.
bool CorrectFieldRect(TRect& rect, TSize fixedSize);

// One element of the tab order.
struct TSlotOrder {
    std::int16_t Slot = 0;
    std::int16_t TabPosition = 0;
};

// The slots in tab order: by tab position, equal positions in slot order.
class TTabOrder {
public:
    void Build(const std::uint16_t (&tabPositions)[FieldSlotCount]);
    const std::vector<TSlotOrder>& Elements() const { return elements_; }
    // The index of slot's element, 0 when it has none.
    int FindTabIndex(int slot) const;
    // The slot after (or before) slot in tab order that may take the focus,
    // searching round from the other end; -1 when none may.
    template <class Stop>
    int Next(int slot, Stop canStop) const;
    template <class Stop>
    int Previous(int slot, Stop canStop) const;

private:
    std::vector<TSlotOrder> elements_;
};

template <class Stop>
int TTabOrder::Next(int slot, Stop canStop) const
{
    const int count = int(elements_.size());
    const int k = FindTabIndex(slot);
    for (int i = k + 1; i < count; ++i)
        if (canStop(elements_[i].Slot))
            return elements_[i].Slot;
    for (int i = 0; i < count; ++i)
        if (canStop(elements_[i].Slot))
            return elements_[i].Slot;
    return -1;
}

template <class Stop>
int TTabOrder::Previous(int slot, Stop canStop) const
{
    const int count = int(elements_.size());
    const int k = FindTabIndex(slot);
    for (int i = k - 1; i >= 0; --i)
        if (canStop(elements_[i].Slot))
            return elements_[i].Slot;
    for (int i = count - 1; i >= 0; --i)
        if (canStop(elements_[i].Slot))
            return elements_[i].Slot;
    return -1;
}
