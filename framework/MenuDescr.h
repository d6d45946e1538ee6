// A menu bar cut into six groups (File, Edit, Container, Object, Window,
// Help), each a number of consecutive popups. A document window's groups
// replace the frame's groups of the same kind while it is active.
#pragma once

#include "framework/Module.h"

#include <windows.h>

class TMenuDescr {
public:
    enum TGroup { FileGroup, EditGroup, ContainerGroup, ObjectGroup, WindowGroup, HelpGroup, NumGroups };

    TMenuDescr() = default;
    TMenuDescr(int resourceId, int file, int edit, int container, int object, int window, int help,
               TModule* module = nullptr);
    TMenuDescr(const TMenuDescr& other);
    TMenuDescr& operator=(const TMenuDescr& other);
    ~TMenuDescr();

    bool IsValid() const { return Menu != nullptr; }
    int GroupCount(int group) const { return Counts[group]; }

    // A new menu bar of this description alone; the caller owns it.
    HMENU MakeMenu() const;
    // A new menu bar: each group from the other description where it has
    // popups, else from this one. counts receives the groups of the result.
    HMENU Merge(const TMenuDescr& other, int counts[NumGroups]) const;

    // A deep copy of a menu and all its popups.
    static HMENU CopyMenu(HMENU menu, bool popup);

private:
    void AppendGroup(HMENU bar, int group) const;
    int FirstPopupOf(int group) const;

    HMENU Menu = nullptr;
    int Counts[NumGroups] = {};
};
