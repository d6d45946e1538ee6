/*
 * Reads and writes paragraph tab stops through the edit control's paragraph format messages, where
 * each stop is one packed number. Adding, moving and deleting all follow one path: read the list
 * at the selection's start, change that copy, and write it back whole. With several paragraphs
 * selected, a single change therefore gives all of them the first one's stops. Nothing is kept
 * between calls, and the order of the copy is free because writing sorts it.
 */
#include "highedit/tools/ParagraphTabs.h"

#include <richedit.h>

#include <algorithm>

namespace {

// A stop in the edit control: the position in the low 24 bits, the
// alignment in the next four.
constexpr LONG PositionBits = 0x00FFFFFF;
// For example 0x020002D0 is kind 2 at 0x2D0, or 720 twips.
constexpr int KindShift = 24;

HWND EditorOf(HWND control)
{
    return GetWindow(control, GW_CHILD);
}

// The result points into the given list, or is null when no stop lies exactly at that position.
HETABSTOP* Find(HETABLIST& tabs, std::uint32_t twips)
{
    HETABSTOP* end = tabs.Tabs + tabs.Count;
    HETABSTOP* found = std::find_if(tabs.Tabs, end, [&](const HETABSTOP& tab) { return tab.Position == twips; });
    return found == end ? nullptr : found;
}

} // namespace

HETABLIST GetParagraphTabs(HWND control)
{
    PARAFORMAT2 format{};
    format.cbSize = sizeof format;
    SendMessageA(EditorOf(control), EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
    HETABLIST tabs{};
    // The clamp keeps the copy loop inside the Tabs array whatever count comes back.
    tabs.Count = std::uint32_t(std::clamp<int>(format.cTabCount, 0, HEMaxTabs));
    for (std::uint32_t i = 0; i < tabs.Count; ++i)
        tabs.Tabs[i] = {std::uint32_t(format.rgxTabs[i] & PositionBits), std::uint32_t(format.rgxTabs[i] >> KindShift) & 0x0F};
    return tabs;
}

BOOL SetParagraphTabs(HWND control, const HETABLIST& tabs)
{
    if (tabs.Count > HEMaxTabs)
        return FALSE;
    HETABLIST sorted = tabs;
    std::sort(sorted.Tabs, sorted.Tabs + sorted.Count,
              [](const HETABSTOP& a, const HETABSTOP& b) { return a.Position < b.Position; });
    PARAFORMAT2 format{};
    format.cbSize = sizeof format;
    // With this mask alone, the paragraphs' other attributes stay as they are.
    format.dwMask = PFM_TABSTOPS;
    format.cTabCount = SHORT(sorted.Count);
    for (std::uint32_t i = 0; i < sorted.Count; ++i)
        format.rgxTabs[i] = LONG(sorted.Tabs[i].Position & PositionBits) | LONG(sorted.Tabs[i].Kind << KindShift);
    return SendMessageA(EditorOf(control), EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format)) != 0;
}

BOOL AddParagraphTab(HWND control, std::uint32_t kind, std::uint32_t twips)
{
    HETABLIST tabs = GetParagraphTabs(control);
    if (HETABSTOP* same = Find(tabs, twips))
        same->Kind = kind;
    else if (tabs.Count < HEMaxTabs)
        tabs.Tabs[tabs.Count++] = {twips, kind};
    else
        return FALSE;
    return SetParagraphTabs(control, tabs);
}

BOOL MoveParagraphTab(HWND control, std::uint32_t from, std::uint32_t to)
{
    HETABLIST tabs = GetParagraphTabs(control);
    HETABSTOP* moved = Find(tabs, from);
    if (!moved)
        return FALSE;
    // The kind is saved before the last stop overwrites the slot. Removing first frees a place, so
    // a full list can still move a stop; landing on another stop merges the two.
    const std::uint32_t kind = moved->Kind;
    *moved = tabs.Tabs[--tabs.Count];
    if (HETABSTOP* same = Find(tabs, to))
        same->Kind = kind;
    else
        tabs.Tabs[tabs.Count++] = {to, kind};
    return SetParagraphTabs(control, tabs);
}

BOOL DeleteParagraphTab(HWND control, std::uint32_t twips)
{
    HETABLIST tabs = GetParagraphTabs(control);
    HETABSTOP* gone = Find(tabs, twips);
    if (!gone)
        return FALSE;
    *gone = tabs.Tabs[--tabs.Count];
    return SetParagraphTabs(control, tabs);
}
