// Walks over the marked records of a document: finding the next marked
// record in either direction, and deleting every marked record.
#pragma once

#include <cstdint>

class TKLXFileDataManager;
class TMarkTarget;

// The first marked record at start or beyond it in the direction, -1 when
// none is there or the user stopped the walk (Esc or Enter). Positions
// outside 0 .. count - 1 are stepped over.
std::int32_t FindMarked(TMarkTarget& marks, std::int32_t count, std::int32_t start, bool forward);

struct TDeleteResult {
    std::int32_t Deleted = 0;
    bool Stopped = false;
};

// Deletes every marked record in index order; the records behind a deleted
// one move up a position, so the walk looks at the same position again. A
// record that cannot be deleted stays and the walk goes on; a stop keeps
// what was deleted so far.
TDeleteResult DeleteMarkedRecords(TKLXFileDataManager& data);

// Where the record view stands after records were deleted: its position,
// or the last record when that is past the end; -1 without records.
std::int32_t PositionAfterDelete(std::int32_t position, std::int32_t count);
