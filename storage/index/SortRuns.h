// Elements gathered for a bulk build of a sort index (BTREE::BeginBulk) and
// given back in key order, equal keys in the order they were added.
//
// Up to runLength elements are held in memory. A full run is sorted and
// written to the scratch file on a thread of its own while the next one
// fills; the file is made at its path for the first run and deleted with
// this object. Merge gives back every run, those held included, through
// one merge. What is held: two runs of runLength elements and their order
// (about 20 MB for the default), and while merging a read buffer of
// kReadElements elements per run in the file.
#pragma once

#include "storage/index/SortIndex.h"
#include "support/TFile.h"
#include "support/string.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <vector>

class KLXSortRuns {
public:
    static constexpr std::size_t kRunLength = 65536;
    static constexpr std::size_t kReadElements = 256;

    explicit KLXSortRuns(string scratchPath, std::size_t runLength = kRunLength);
    ~KLXSortRuns();
    KLXSortRuns(const KLXSortRuns&) = delete;
    KLXSortRuns& operator=(const KLXSortRuns&) = delete;

    // False when the run before could not be written out: the element is
    // not taken then, and that run stays held.
    bool Add(const KLXSortStruct& element);
    std::size_t Count() const { return written_ + writing_.size() + held_.size(); }

    // Gives every element in order to sink while it says true. False when
    // sink said false or a run could not be read back.
    using Sink = std::function<bool(const KLXSortStruct&)>;
    bool Merge(const Sink& sink);

private:
    // A run in the scratch file: where it starts and how many elements.
    struct Run {
        std::int64_t at = 0;
        std::size_t count = 0;
    };
    class Cursor;

    // The order of a run's elements, equal keys as they came.
    static std::vector<std::uint32_t> Sorted(const std::vector<KLXSortStruct>& run);
    // On the writer thread: sorts writing_ into writingOrder_ and writes it
    // at the end of the runs in the file.
    bool WriteRun();
    // Waits for the run being written; false when it failed, and it stays
    // held in writing_.
    bool Settle();

    string path_;
    std::size_t runLength_;
    std::vector<KLXSortStruct> held_;  // the run being filled
    std::vector<Run> runs_;
    std::size_t written_ = 0;  // elements in the runs of the file
    TFile file_;
    // The run the writer thread has while writing is valid: only it
    // touches writing_'s elements, writingOrder_ and file_ until Settle.
    std::vector<KLXSortStruct> writing_;
    std::vector<std::uint32_t> writingOrder_;
    std::future<bool> writer_;
};
