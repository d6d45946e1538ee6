#include "storage/index/SortRuns.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <utility>

namespace {
constexpr std::size_t kStored = KLXSortStruct::kStoredSize;
}

// The elements of one run in order: a run of the file read kReadElements
// at a time, or the held run through its order.
class KLXSortRuns::Cursor {
public:
    Cursor(TFile& file, Run run) : file_(&file), next_(run.at), left_(run.count) {}
    Cursor(const std::vector<KLXSortStruct>& held, std::vector<std::uint32_t> order)
        : held_(&held), order_(std::move(order)), left_(order_.size())
    {
    }

    // Moves to the next element; false at the end of the run, or when the
    // file could not give it (Failed).
    bool Step()
    {
        if (left_ == 0)
            return false;
        --left_;
        if (held_) {
            current_ = &(*held_)[order_[taken_++]];
            return true;
        }
        if (taken_ == buffer_.size() && !Fill())
            return false;
        current_ = &buffer_[taken_++];
        return true;
    }
    const KLXSortStruct& Current() const { return *current_; }
    bool Failed() const { return failed_; }

private:
    bool Fill()
    {
        const std::size_t n = std::min(left_ + 1, kReadElements);
        bytes_.resize(n * kStored);
        file_->ClearError();
        failed_ = !file_->Seek(next_) || file_->Read(bytes_.data(), bytes_.size()) != bytes_.size();
        if (failed_)
            return false;
        next_ += std::int64_t(bytes_.size());
        buffer_.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            buffer_[i] = KLXSortStruct::Load(bytes_.data() + i * kStored);
        taken_ = 0;
        return true;
    }

    TFile* file_ = nullptr;
    std::int64_t next_ = 0;  // where the next elements of the file run are
    std::vector<std::uint8_t> bytes_;
    std::vector<KLXSortStruct> buffer_;
    const std::vector<KLXSortStruct>* held_ = nullptr;
    std::vector<std::uint32_t> order_;
    std::size_t left_;       // elements not yet stepped to
    std::size_t taken_ = 0;  // of the buffer or the order
    const KLXSortStruct* current_ = nullptr;
    bool failed_ = false;
};

KLXSortRuns::KLXSortRuns(string scratchPath, std::size_t runLength)
    : path_(std::move(scratchPath)), runLength_(std::max<std::size_t>(runLength, 1))
{
}

KLXSortRuns::~KLXSortRuns()
{
    Settle();
    file_.Close();
    std::remove(path_.c_str());
}

bool KLXSortRuns::Add(const KLXSortStruct& element)
{
    if (held_.size() == runLength_) {
        if (!Settle())
            return false;
        std::swap(writing_, held_);
        held_.clear();
        writer_ = std::async(std::launch::async, [this] { return WriteRun(); });
    }
    held_.push_back(element);
    held_.back().EndKeys();
    return true;
}

std::vector<std::uint32_t> KLXSortRuns::Sorted(const std::vector<KLXSortStruct>& run)
{
    std::vector<std::uint32_t> order(run.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&run](std::uint32_t a, std::uint32_t b) { return KeyOrder(run[a], run[b]) < 0; });
    return order;
}

// The runs lie one after the other from the file's start; a run that could
// not be written whole counts for nothing.
bool KLXSortRuns::WriteRun()
{
    writingOrder_ = Sorted(writing_);
    if (!file_.IsOpen() && !file_.Open(path_.c_str(), TFile::Create))
        return false;
    file_.ClearError();
    if (!file_.Seek(std::int64_t(written_ * kStored)))
        return false;
    std::vector<std::uint8_t> bytes(kReadElements * kStored);
    for (std::size_t from = 0; from < writingOrder_.size(); from += kReadElements) {
        const std::size_t n = std::min(kReadElements, writingOrder_.size() - from);
        for (std::size_t i = 0; i < n; ++i)
            writing_[writingOrder_[from + i]].Store(bytes.data() + i * kStored);
        if (file_.Write(bytes.data(), n * kStored) != n * kStored)
            return false;
    }
    return true;
}

bool KLXSortRuns::Settle()
{
    if (writer_.valid()) {
        if (!writer_.get())
            return false;
        runs_.push_back({std::int64_t(written_ * kStored), writing_.size()});
        written_ += writing_.size();
        writing_.clear();
    }
    return writing_.empty();
}

bool KLXSortRuns::Merge(const Sink& sink)
{
    // A run that could not go to the file is given from memory, before
    // the one that filled after it.
    Settle();
    std::vector<Cursor> cursors;
    cursors.reserve(runs_.size() + 2);
    for (const Run& run : runs_)
        cursors.emplace_back(file_, run);
    if (!writing_.empty())
        cursors.emplace_back(writing_, writingOrder_);
    cursors.emplace_back(held_, Sorted(held_));
    // The cursors with an element, the one whose element comes first on
    // top; of equal keys the earlier run's, which was added first.
    const auto after = [&cursors](std::size_t a, std::size_t b) {
        const int order = KeyOrder(cursors[a].Current(), cursors[b].Current());
        return order > 0 || (order == 0 && a > b);
    };
    std::vector<std::size_t> heap;
    for (std::size_t i = 0; i < cursors.size(); ++i) {
        if (cursors[i].Step())
            heap.push_back(i);
        else if (cursors[i].Failed())
            return false;
    }
    std::make_heap(heap.begin(), heap.end(), after);
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), after);
        Cursor& first = cursors[heap.back()];
        if (!sink(first.Current()))
            return false;
        if (first.Step())
            std::push_heap(heap.begin(), heap.end(), after);
        else if (first.Failed())
            return false;
        else
            heap.pop_back();
    }
    return true;
}
