/*
 * Holds a private copy of a menu bar and builds new bars from it, alone or merged with another
 * description. Copies are deep, so a description and the bars made from it can be destroyed
 * independently. The group counts turn a group number into a range of positions in the bar;
 * merging walks the groups in enum order and appends each range from the description that supplies
 * it.
 */
#include "framework/MenuDescr.h"
#include "framework/Application.h"

#include <algorithm>
#include <vector>

TMenuDescr::TMenuDescr(int resourceId, int file, int edit, int container, int object, int window, int help,
                       TModule* module)
    : Counts{file, edit, container, object, window, help}
{
    TModule* from = module ? module : TApplication::Current();
    if (HMENU loaded = LoadMenuA(from ? from->GetInstance() : GetModuleHandleA(nullptr),
                                 MAKEINTRESOURCEA(resourceId))) {
        Menu = CopyMenu(loaded, false);
        DestroyMenu(loaded);
    }
}

TMenuDescr::TMenuDescr(const TMenuDescr& other)
    : Menu(other.Menu ? CopyMenu(other.Menu, false) : nullptr)
{
    std::copy(std::begin(other.Counts), std::end(other.Counts), Counts);
}

TMenuDescr& TMenuDescr::operator=(const TMenuDescr& other)
{
    if (this != &other) {
        TMenuDescr copy(other);
        // After the swap the local copy holds the old menu and destroys it at the end of the
        // block.
        std::swap(Menu, copy.Menu);
        std::copy(std::begin(other.Counts), std::end(other.Counts), Counts);
    }
    return *this;
}

TMenuDescr::~TMenuDescr()
{
    if (Menu)
        DestroyMenu(Menu);
}

HMENU TMenuDescr::CopyMenu(HMENU menu, bool popup)
{
    HMENU copy = popup ? CreatePopupMenu() : CreateMenu();
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        std::vector<char> text(256);
        MENUITEMINFOA item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        item.dwTypeData = text.data();
        item.cch = UINT(text.size() - 1);
        if (!GetMenuItemInfoA(menu, UINT(i), TRUE, &item))
            continue;
        // The fetched handle still belongs to the source menu. Inserted as it is, one popup would
        // hang in two bars, and DestroyMenu destroys the popups along with their bar.
        if (item.hSubMenu)
            item.hSubMenu = CopyMenu(item.hSubMenu, true);
        item.dwTypeData = text.data();
        InsertMenuItemA(copy, UINT(i), TRUE, &item);
    }
    return copy;
}

int TMenuDescr::FirstPopupOf(int group) const
{
    // With counts 1, 1, 0, 2, 1, 1 the object group (3) starts at 1 + 1 + 0 = 2 and takes
    // positions 2 and 3.
    int first = 0;
    for (int g = 0; g < group; ++g)
        first += Counts[g];
    return first;
}

void TMenuDescr::AppendGroup(HMENU bar, int group) const
{
    const int first = FirstPopupOf(group);
    for (int i = first; i < first + Counts[group]; ++i) {
        char text[256] = "";
        GetMenuStringA(Menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        HMENU popup = GetSubMenu(Menu, i);
        if (popup)
            AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(CopyMenu(popup, true)), text);
        else
            AppendMenuA(bar, MF_STRING, GetMenuItemID(Menu, i), text);
    }
}

HMENU TMenuDescr::MakeMenu() const
{
    return Menu ? CopyMenu(Menu, false) : nullptr;
}

HMENU TMenuDescr::Merge(const TMenuDescr& other, int counts[NumGroups]) const
{
    HMENU bar = CreateMenu();
    std::fill(counts, counts + NumGroups, 0);
    for (int group = 0; group < NumGroups; ++group) {
        // The count alone does not decide: the other menu may have failed to load, and then this
        // description's group is kept.
        const TMenuDescr& from = other.Counts[group] > 0 && other.Menu ? other : *this;
        if (!from.Menu)
            continue;
        from.AppendGroup(bar, group);
        counts[group] = from.Counts[group];
    }
    return bar;
}
