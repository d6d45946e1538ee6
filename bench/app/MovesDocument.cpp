/*
 * Gives the first three layouts of an empty document a type, a title and a place, then fills the
 * manager's Values for one generated record after another and appends each, stopping at the first
 * refusal.
 */
#include "bench/app/MovesDocument.h"

#include "storage/documents/DataManager.h"

#include <cstdio>

bool FillMovesDocument(TKLXFileDataManager& data, std::int32_t count)
{
    const struct {
        const char* title;
        std::uint16_t type;
        int top;
    } fields[] = {{"Name", FieldText, 20}, {"Betrag", FieldNumber, 60}, {"Geboren", FieldDate, 100}};
    for (int f = 0; f < 3; ++f) {
        KLXFieldInfoStruct& layout = data.Head.Layouts[f];
        layout.InUse = 1;
        layout.Type = fields[f].type;
        std::snprintf(layout.Title, sizeof layout.Title, "%s", fields[f].title);
        layout.WindowRect = TRect(100, fields[f].top, 300, fields[f].top + 24);
        layout.ClientRect = layout.WindowRect;
    }
    char text[32];
    for (std::uint32_t i = 0; i < std::uint32_t(count); ++i) {
        // The factor is odd, so modulo 2^32 no two values of i give the same name: i = 1 gives
        // Name2654435761, i = 2 wraps to Name1013904226.
        std::snprintf(text, sizeof text, "Name%010u", i * 2654435761u);
        data.Values[0].Text = text;
        std::snprintf(text, sizeof text, "%u.%02u", i % 100000, i % 100);
        data.Values[1].Text = text;
        std::snprintf(text, sizeof text, "%u.%u.%u", 1 + i % 28, 1 + i % 12, 1950 + i % 70);
        data.Values[2].Text = text;
        std::int32_t position = 0;
        if (data.AppendRecordEx(position, false) != TKLXFileDataManager::AppendResult::Appended)
            return false;
    }
    return true;
}
