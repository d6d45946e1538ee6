// What the benchmarks that set a document beside an SQLite table share:
// the generated rows: row i's ten values (Text, Text, Zahl, Datum, Text,
// Logisch, Text x 4) as the document stores them, and the amount and date as
// numbers.
#pragma once

#include "bench/BenchDirectory.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

constexpr int kFields = 10;

// Row i of the generated data: the name in random order, so that appending
// inserts all over the index.
struct Row {
    std::string text[kFields];
    double amount = 0;
    int date = 0;  // yyyymmdd
    int active = 0;
};

inline Row MakeRow(std::uint32_t i)
{
    static const char* const first[] = {"Anna", "Bernd", "Clara", "Dieter", "Eva", "Frank", "Gabi", "Hans"};
    static const char* const towns[] = {"Berlin", "Hamburg", "Bremen", "Kiel", "Essen", "Bonn"};
    Row r;
    char text[40];
    std::snprintf(text, sizeof text, "Name%010u", i * 2654435761u);
    r.text[0] = text;
    r.text[1] = first[i % 8];
    r.amount = double(i % 100000) + double(i % 100) / 100.0;
    std::snprintf(text, sizeof text, "%u.%02u", i % 100000, i % 100);
    r.text[2] = text;
    const int day = 1 + int(i % 28), month = 1 + int(i % 12), year = 1950 + int(i % 70);
    r.date = year * 10000 + month * 100 + day;
    std::snprintf(text, sizeof text, "%d.%d.%d", day, month, year);
    r.text[3] = text;
    r.text[4] = towns[i % 6];
    r.active = int(i % 2);
    r.text[5] = r.active ? "1" : "0";
    for (int f = 6; f < kFields; ++f) {
        std::snprintf(text, sizeof text, "Wert %u/%d", i, f);
        r.text[f] = text;
    }
    return r;
}
