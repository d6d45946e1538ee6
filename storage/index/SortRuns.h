// Elements gathered for a bulk build of a sort index (BTREE::BeginBulk) and
// given back in key order, equal keys in the order they were added.
//
// Up to runLength elements are held in memory. A full run is sorted and
// goes to the scratch file, made at its path when the first run is full and
// deleted with this object; Merge gives back every run, the one held
// included, through one merge. What is held: runLength elements and their
// order (about 10 MB for the default), and while merging a read buffer of
// kReadElements elements per run in the file.
#pragma once

#include "storage/index/SortIndex.h"
#include "support/TFile.h"
#include "support/string.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class KLXSortRuns {
public:
    static constexpr std::size_t kRunLength = 65536;
    static constexpr std::size_t kReadElements = 256;

    explicit KLXSortRuns(string scratchPath, std::size_t runLength = kRunLength);
    ~KLXSortRuns();
    KLXSortRuns(const KLXSortRuns&) = delete;
    KLXSortRuns& operator=(const KLXSortRuns&) = delete;

    // False when the element filled a run that could not be written out;
    // the element is not taken then and the run stays held.
    bool Add(const KLXSortStruct& element);
    std::size_t Count() const { return written_ + held_.size(); }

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

    // The order of the held elements, equal keys as they came.
    std::vector<std::uint32_t> SortedHeld() const;
    bool WriteHeld();

    string path_;
    std::size_t runLength_;
    std::vector<KLXSortStruct> held_;
    std::vector<Run> runs_;
    std::size_t written_ = 0;  // elements in the runs of the file
    TFile file_;
};
