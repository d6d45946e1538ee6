// The tab stops of the selected paragraphs, kept in the rich-text edit
// control inside the word-processor control (its only child). The control's
// tab messages and the paragraph dialog go through these.
#pragma once

#include "highedit/tools/HETools.h"

// The stops of the paragraph at the selection's start.
HETABLIST GetParagraphTabs(HWND control);
// Sets the stops of every selected paragraph; FALSE for more than HEMaxTabs.
BOOL SetParagraphTabs(HWND control, const HETABLIST& tabs);
// A new stop, replacing one at the same place; FALSE when the list is full.
BOOL AddParagraphTab(HWND control, std::uint32_t kind, std::uint32_t twips);
// FALSE when there is no stop at `from`.
BOOL MoveParagraphTab(HWND control, std::uint32_t from, std::uint32_t to);
BOOL DeleteParagraphTab(HWND control, std::uint32_t twips);
