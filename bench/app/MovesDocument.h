// The document of the record-move benchmarks, made with the document's own
// writer: a Text, a Zahl and a Datum field laid out one below the other, and
// records whose keys come in random order, so that index order and record
// order differ as they do in a document that grew by hand.
#pragma once

#include <cstdint>

class TKLXFileDataManager;

constexpr std::int32_t kMovesRecords = 1000000;

// Lays out the fields of the opened, empty document and appends count
// records; false when one cannot be appended.
bool FillMovesDocument(TKLXFileDataManager& data, std::int32_t count = kMovesRecords);
