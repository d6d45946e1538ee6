// The search run: a query of the calculation language compiled once and
// evaluated on every record of a document, the records for which it is true
// marked and counted. It reads records only; assignments in the query change
// what the query itself reads of the loaded record. A query whose answers
// depend on each record alone visits the records in file order and sets the
// marks afterwards, with the marks, counts and errors of the index-order run;
// one that assigns or calls an order-bound built-in goes in index order.
// Over many records, a query made of texts as stored, comparisons and
// searches alone is judged on several threads, each on a binding of its
// own, between stop tests that only the run's thread takes.
//
// Rules it keeps:
//  1. No mark changes before the query has compiled: a query that does not
//     compile leaves every mark as it was.
//  2. A record is judged only on its own values: one that cannot be read
//     keeps its mark and is counted in Unreadable.
//  3. With exclusive, a visited record's mark becomes the query's answer;
//     without, only answers of true set a mark. Records not visited (after a
//     stop or an error) and the record whose evaluation failed keep theirs.
//     After a stop, which records were visited depends on the order.
#pragma once

#include <cstdint>
#include <vector>

class TKLXFileDataManager;
struct KLXMarkChange;

// Where a run (and the other walks over the marks) sets marks and reports
// what it found: the search dialog's list keeps the count of marked records
// and repaints their rows.
class TMarkTarget {
public:
    virtual ~TMarkTarget() = default;
    virtual bool IsMarked(std::int32_t record) = 0;
    virtual void SetMark(std::int32_t record, bool mark) = 0;
    // Many marks at once, records ascending; by default one SetMark each.
    virtual void SetMarks(const std::vector<KLXMarkChange>& changes);
    // found records so far, after each one.
    virtual void Found(std::int32_t /*found*/) {}
};

// The marks of the document's index, as they are.
class TIndexMarks : public TMarkTarget {
public:
    explicit TIndexMarks(TKLXFileDataManager& data) : Data(data) {}
    bool IsMarked(std::int32_t record) override;
    void SetMark(std::int32_t record, bool mark) override;
    // In one walk over the index; where that fails, one by one.
    void SetMarks(const std::vector<KLXMarkChange>& changes) override;

private:
    TKLXFileDataManager& Data;
};

struct TSearchResult {
    std::int32_t First = -1;       // index position of the first record found
    std::int32_t Found = 0;
    std::int32_t Unreadable = 0;   // records skipped because they could not be read
    const char* Error = nullptr;   // the language's error text, null when none
    std::int32_t ErrorRecord = -1; // index position it arose at (0 for a compile error)
    bool Stopped = false;          // Esc or Enter
};

// Runs query over every record; the stop test and the gauge go through the
// program's host.
TSearchResult RunSearch(TKLXFileDataManager& data, const char* query, bool exclusive, TMarkTarget& marks);

