// The records of the benchmarks' large documents: a Text, a Zahl and a
// Datum field, the names' keys in random order.
#pragma once

#include "storage/documents/DataManager.h"

#include <cstdio>
#include <cstdlib>

inline void AppendBenchRecords(TKLXFileDataManager& m, std::int32_t count)
{
    const std::uint16_t types[] = {FieldText, FieldNumber, FieldDate};
    for (int f = 0; f < 3; ++f) {
        m.Head.Layouts[f].InUse = 1;
        m.Head.Layouts[f].Type = types[f];
    }
    char text[32];
    for (std::uint32_t i = 0; i < std::uint32_t(count); ++i) {
        std::snprintf(text, sizeof text, "Name%010u", i * 2654435761u);
        m.Values[0].Text = text;
        std::snprintf(text, sizeof text, "%u.%02u", i % 100000, i % 100);
        m.Values[1].Text = text;
        std::snprintf(text, sizeof text, "%u.%u.%u", 1 + i % 28, 1 + i % 12, 1950 + i % 70);
        m.Values[2].Text = text;
        std::int32_t position = 0;
        if (m.AppendRecordEx(position, false) != TKLXFileDataManager::AppendResult::Appended)
            std::abort();
    }
}
