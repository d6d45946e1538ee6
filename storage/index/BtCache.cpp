#include "storage/index/BtCache.h"

#include "support/ByteOrder.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <new>
#include <sys/stat.h>


namespace {

// The run time's text for the current error number.
std::string SysError(int error)
{
    return error ? std::strerror(error) : "no syserror";
}

// Mode 1 creates the index only when there is none: a file that merely
// could not be opened (rights, sharing) must not be truncated.
// The name goes to the run time as the file itself is opened (ANSI on Windows).
bool FileMissing(const char* path)
{
    struct stat st;
    return ::stat(path, &st) != 0 && errno == ENOENT;
}

constexpr std::size_t kKeptDiagnostics = 200;

std::deque<std::string>& Diagnostics()
{
    static std::deque<std::string> lines;
    return lines;
}

} // namespace

void IndexDiagnostic(const char* category, const std::string& text)
{
    auto& lines = Diagnostics();
    if (lines.size() == kKeptDiagnostics)
        lines.pop_front();
    lines.push_back(std::string("#ERR> ") + category + ": " + text);
}

std::vector<std::string> IndexDiagnosticLines()
{
    return {Diagnostics().begin(), Diagnostics().end()};
}

void ClearIndexDiagnostics()
{
    Diagnostics().clear();
}

BT_CACHE::BT_CACHE(std::int16_t nodeSize, std::int32_t budget, std::int16_t growth)
    : nodeSize_(nodeSize < 4 ? 4 : nodeSize),  // a free node holds its link
      budget_(budget < 0 ? 0 : budget), growth_(growth < 1 ? 1 : growth), headerNodeSize_(nodeSize_)
{
}

BT_CACHE::~BT_CACHE()
{
    Close();
    for (BtNode* b : spareMapped_)
        delete b;
}

// ---- opening and closing

bool BT_CACHE::Open(const char* path, std::int16_t mode)
{
    if (IsOpen()) {
        IndexDiagnostic("STATUS_ERR", "indexfile already open");
        return false;
    }
    // Nodes change in place through the view, unless the file is read only.
    view_.SetAccess(mode == 3 ? TMappedView::ReadOnly : TMappedView::ReadWrite);
    headerChanged_ = false;
    headerNodeSize_ = nodeSize_;
    freeHead_ = userValue1_ = userValue2_ = 0;
    nodeCount_ = viewNodes_ = 0;
    nodeFlags_.clear();

    bool created = false;
    bool opened = false;
    if (path) {
        switch (mode) {
        case 0: opened = file_.Open(path, TFile::ReadWrite); break;
        case 1:
            opened = file_.Open(path, TFile::ReadWrite);
            if (!opened && FileMissing(path))
                opened = created = file_.Open(path, TFile::Create);
            break;
        case 2: opened = created = file_.Open(path, TFile::Create); break;
        case 3: opened = file_.Open(path, TFile::ReadOnly); break;
        default: break;
        }
    }
    if (!opened) {
        IndexDiagnostic("OPEN_ERR", "open('" + std::string(path ? path : "") + "'," +
                                        std::to_string(mode) + ") failed");
        return false;
    }
    if (created) {
        if (!WriteHeader()) {
            FailOpen();
            return false;
        }
        return true;
    }
    if (!ReadHeader()) {
        FailOpen();
        return false;
    }
    if (headerNodeSize_ != nodeSize_) {
        IndexDiagnostic("SIZEINFO_ERR", "mismatched size-information in indexfile");
        FailOpen();
        return false;
    }
    // Bytes after the last whole node are no node; growing overwrites them.
    std::int64_t nodes = (file_.Length() - kHeaderSize) / nodeSize_;
    nodeCount_ = nodes > INT32_MAX ? INT32_MAX : std::int32_t(nodes < 0 ? 0 : nodes);
    return true;
}

void BT_CACHE::FailOpen()
{
    view_.Reset();
    file_.Close();
    nodeCount_ = 0;
}

bool BT_CACHE::Close()
{
    if (!IsOpen())
        return true;
    bool flushed = Flush();
    bool trimmed = Trim(-1);
    view_.Reset();
    file_.Close();
    nodeCount_ = 0;
    return flushed && trimmed;
}

// ---- nodes for the user

BtNode* BT_CACHE::GetNode(std::int32_t n)
{
    if (!IsOpen())
        return nullptr;
    if (!InFile(n)) {
        IndexDiagnostic("INTERNAL_ERR", "node " + std::to_string(n) + " outside indexfile");
        return nullptr;
    }
    if (BtNode* b = BucketFind(n)) {
        // Only a damaged index names one node twice on one path.
        if (IsHeld(b)) {
            IndexDiagnostic("INTERNAL_ERR", "node " + std::to_string(n) + " already held");
            return nullptr;
        }
        RingRemove(b);
        ++stats_.hits;
        return b;
    }
    if (!SendAppended())
        return nullptr;
    if (BtNode* b = GetMapped(n))
        return b;
    ++stats_.misses;
    BtNode* b = ObtainBuffer();
    if (!b)
        return nullptr;
    if (!ReadNode(n, b->data_)) {
        FreeBuffer(b);
        return nullptr;
    }
    b->number_ = n;
    b->changed_ = b->fresh_ = false;
    b->checked = false;
    BucketInsert(b);
    Flags(n) |= kInUse;
    return b;
}

// The node as the file's bytes in the view, when the view holds it and
// takes writes; a view that no longer covers the file maps anew only while
// no mapped node is held.
BtNode* BT_CACHE::GetMapped(std::int32_t n)
{
    // Between operations, once after the file grew, the view is brought up
    // to the whole file (where it cannot follow, that maps it anew).
    if (heldMapped_ == 0 && nodeCount_ > viewNodes_) {
        viewNodes_ = nodeCount_;
        view_.WritableAt(file_.Path(), NodeOffset(nodeCount_), nodeSize_);
    }
    const std::int64_t at = NodeOffset(n);
    std::uint8_t* data = view_.HeldWritableAt(at, nodeSize_);
    if (!data && heldMapped_ == 0)
        data = view_.WritableAt(file_.Path(), at, nodeSize_);
    if (!data)
        return nullptr;
    BtNode* b = nullptr;
    if (spareMapped_.empty()) {
        b = new (std::nothrow) BtNode;
        if (!b)
            return nullptr;  // read as a copy instead
    } else {
        b = spareMapped_.back();
        spareMapped_.pop_back();
        b->ringNext_ = b->ringPrev_ = nullptr;
    }
    b->data_ = data;
    b->number_ = n;
    b->mapped_ = true;
    b->changed_ = b->fresh_ = false;
    std::uint8_t& flags = Flags(n);
    b->checked = (flags & kChecked) != 0;
    flags |= kInUse;
    BucketInsert(b);
    ++heldMapped_;
    ++stats_.mapped;
    return b;
}

// Nothing to write: the changes are in the file already.
void BT_CACHE::ReleaseMapped(BtNode* b)
{
    std::uint8_t& flags = Flags(b->number_);
    flags = b->checked ? flags | kChecked : flags & ~kChecked;
    BucketRemove(b);
    b->data_ = nullptr;
    b->number_ = 0;
    b->mapped_ = b->checked = false;
    b->ringNext_ = b->ringPrev_ = b;  // not held: a second release is refused
    --heldMapped_;
    spareMapped_.push_back(b);
}

std::uint8_t& BT_CACHE::Flags(std::int32_t n)
{
    if (std::size_t(n) >= nodeFlags_.size())
        nodeFlags_.resize(std::max<std::size_t>(std::size_t(n) + 1, nodeFlags_.size() * 2), 0);
    return nodeFlags_[std::size_t(n)];
}

BtNode* BT_CACHE::NewNode(std::int32_t& n)
{
    if (!IsOpen())
        return nullptr;
    BtNode* b = ObtainBuffer();
    if (!b)
        return nullptr;
    std::int32_t number = AllocateNodeNumber(b->data_);
    if (number == 0) {
        FreeBuffer(b);
        return nullptr;
    }
    b->number_ = number;
    b->changed_ = b->fresh_ = false;
    b->checked = false;
    BucketInsert(b);
    Flags(number) = kInUse;
    n = number;
    return b;
}

BtNode* BT_CACHE::AppendNode(std::int32_t& n)
{
    if (!IsOpen())
        return nullptr;
    if (nodeCount_ == INT32_MAX) {
        IndexDiagnostic("INTERNAL_ERR", "indexfile full");
        return nullptr;
    }
    BtNode* b = ObtainBuffer();
    if (!b)
        return nullptr;
    std::memset(b->data_, 0, std::size_t(nodeSize_));
    b->number_ = n = ++nodeCount_;
    b->changed_ = b->fresh_ = true;
    b->checked = false;
    BucketInsert(b);
    Flags(n) = kInUse;
    return b;
}

bool BT_CACHE::ReleaseNode(BtNode* b, bool changed)
{
    if (!b || !IsHeld(b)) {
        IndexDiagnostic("INTERNAL_ERR", "release of a node not held");
        return false;
    }
    if (b->mapped_) {
        ReleaseMapped(b);
        return true;
    }
    if (changed)
        b->changed_ = true;
    if (bytesInUse_ >= budget_) {
        if (!WriteBack(b))
            return false;
        if (b->number_)
            BucketRemove(b);
        FreeBuffer(b);
        return true;
    }
    if (b->number_)
        RingAppend(b);
    else
        RingPrepend(b);
    return true;
}

void BT_CACHE::MarkDirty(BtNode* b)
{
    if (b)
        b->changed_ = true;
}

bool BT_CACHE::PutBytes(BtNode* b, int at, const std::uint8_t* bytes, int count)
{
    if (!b || !IsHeld(b) || at < 0 || count < 0 || at > nodeSize_ - count)
        return false;
    if (b->mapped_ && !gathering_)
        return WriteBytes(NodeOffset(b->number_) + at, bytes, std::size_t(count));
    if (!b->mapped_) {
        std::memcpy(b->data_ + at, bytes, std::size_t(count));
        b->changed_ = true;
        return true;
    }
    const std::size_t from = waitingBytes_.size();
    try {
        waitingBytes_.insert(waitingBytes_.end(), bytes, bytes + count);
        waitingBytes_.insert(waitingBytes_.end(), b->data_ + at, b->data_ + at + count);
        waiting_.push_back({NodeOffset(b->number_) + at, from, std::size_t(count)});
    } catch (const std::bad_alloc&) {
        waitingBytes_.resize(from);
        return false;
    }
    return true;
}

// Runs of pieces in file order, each written whole; on a failure, what
// the runs wrote is written back with the bytes they replaced.
BT_CACHE::Sent BT_CACHE::SendGathered()
{
    std::stable_sort(waiting_.begin(), waiting_.end(),
                     [](const Waiting& a, const Waiting& b) { return a.at < b.at; });
    Sent sent = Sent::Whole;
    for (std::size_t first = 0, end = 0; first < waiting_.size(); first = end) {
        end = RunEnd(first);
        std::size_t written = 0;
        if (WriteRun(first, end, false, kWhole, &written))
            continue;
        bool back = written == 0 || WriteRun(first, end, true, written, nullptr);
        for (std::size_t k = 0; k < first; k = RunEnd(k))
            back = WriteRun(k, RunEnd(k), true, kWhole, nullptr) && back;
        sent = back ? Sent::None : Sent::Part;
        break;
    }
    waiting_.clear();
    waitingBytes_.clear();
    return sent;
}

BT_CACHE::Sent BT_CACHE::EndGather()
{
    const Sent sent = waiting_.empty() ? Sent::Whole : SendGathered();
    gathering_ = false;
    // What a few nodes' changes took stays for the next gathering (a batch
    // of updates completes one every few hundred records).
    if (waitingBytes_.capacity() > kKeptBytes || runBytes_.capacity() > kKeptBytes) {
        waiting_ = {};
        waitingBytes_ = {};
        runBytes_ = {};
    }
    return sent;
}

// The pieces after first that go out with it: each within kRunGap of the
// run so far, the whole within kRunSpan and held by the view, which gives
// the bytes between.
std::size_t BT_CACHE::RunEnd(std::size_t first) const
{
    const std::int64_t start = waiting_[first].at;
    std::int64_t end = waiting_[first].End();
    std::size_t k = first + 1;
    for (; k < waiting_.size(); ++k) {
        const std::int64_t reach = std::max(end, waiting_[k].End());
        if (waiting_[k].at - end > kRunGap || reach - start > kRunSpan || !view_.HeldAt(start, reach - start))
            break;
        end = reach;
    }
    return k;
}

// The first length bytes of the run of pieces first .. end - 1,
// with the bytes they put or, for old, those they replaced (taken in
// reverse, so that the first put's old bytes are the ones that stay).
bool BT_CACHE::WriteRun(std::size_t first, std::size_t end, bool old, std::size_t length, std::size_t* written)
{
    const std::int64_t start = waiting_[first].at;
    std::int64_t reach = start;
    for (std::size_t k = first; k < end; ++k)
        reach = std::max(reach, waiting_[k].End());
    length = std::min(length, std::size_t(reach - start));
    const std::uint8_t* bytes = waitingBytes_.data() + waiting_[first].from + (old ? waiting_[first].count : 0);
    if (end - first > 1) {
        try {
            const std::uint8_t* held = view_.HeldAt(start, reach - start);
            runBytes_.assign(held, held + (reach - start));
        } catch (const std::bad_alloc&) {
            return false;
        }
        const auto put = [&](const Waiting& w) {
            std::memcpy(runBytes_.data() + (w.at - start), waitingBytes_.data() + w.from + (old ? w.count : 0), w.count);
        };
        if (old)
            std::for_each(waiting_.rbegin() + std::ptrdiff_t(waiting_.size() - end),
                          waiting_.rbegin() + std::ptrdiff_t(waiting_.size() - first), put);
        else
            std::for_each(waiting_.begin() + std::ptrdiff_t(first), waiting_.begin() + std::ptrdiff_t(end), put);
        bytes = runBytes_.data();
    }
    return WriteBytes(start, bytes, length, written);
}

bool BT_CACHE::FreeNode(BtNode* b)
{
    if (!b)
        return false;
    if (!IsHeld(b)) {
        IndexDiagnostic("INTERNAL_ERR", "node " + std::to_string(b->number_) + " already cached");
        return false;
    }
    b->changed_ = b->fresh_ = false;
    std::memset(b->data_, 0, std::size_t(nodeSize_));
    PutI32(b->data_, freeHead_);
    // A mapped node is the file's bytes already.
    if (!b->mapped_ && !WriteNode(b->number_, b->data_))
        return false;
    freeHead_ = b->number_;
    headerChanged_ = true;
    Flags(b->number_) = 0;
    if (b->mapped_) {
        b->checked = false;
        ReleaseMapped(b);
        return true;
    }
    BucketRemove(b);
    b->number_ = 0;
    return ReleaseNode(b, false);
}

// A new node number, its node all zero in data: the free-list head, or, with
// an empty free list, the last of growth nodes appended to the file, the
// others chained onto the free list so that they come out in falling order.
std::int32_t BT_CACHE::AllocateNodeNumber(std::uint8_t* data)
{
    if (freeHead_ != 0) {
        std::int32_t h = freeHead_;
        // A free node was not reached or handed out since the open (a list
        // that loops, or runs into the tree, names one that was).
        if (!InFile(h) || (Flags(h) & kInUse)) {
            IndexDiagnostic("INTERNAL_ERR", "damaged free list at node " + std::to_string(h));
            return 0;
        }
        if (!ReadNode(h, data))
            return 0;
        // Zeros after the link, or the list runs into a node in use.
        if (std::any_of(data + 4, data + nodeSize_, [](std::uint8_t b) { return b != 0; })) {
            IndexDiagnostic("INTERNAL_ERR", "damaged free list at node " + std::to_string(h));
            return 0;
        }
        freeHead_ = GetI32(data);
        headerChanged_ = true;
        std::memset(data, 0, std::size_t(nodeSize_));
        return h;
    }
    std::int32_t k = nodeCount_;
    if (k > INT32_MAX - growth_) {
        IndexDiagnostic("INTERNAL_ERR", "indexfile full");
        return 0;
    }
    std::memset(data, 0, std::size_t(nodeSize_));
    for (std::int32_t i = 1; i < growth_; ++i) {
        PutI32(data, freeHead_);
        if (!WriteNode(k + i, data)) {
            std::memset(data, 0, 4);
            return 0;
        }
        nodeCount_ = k + i;
        freeHead_ = k + i;
        headerChanged_ = true;
    }
    std::memset(data, 0, 4);
    if (!WriteNode(k + growth_, data))
        return 0;
    nodeCount_ = k + growth_;
    return k + growth_;
}

// ---- buffers

BtNode* BT_CACHE::ObtainBuffer()
{
    if (ring_ && bytesInUse_ + nodeSize_ + kBufferOverhead > budget_)
        return ReuseRingHead();
    if (BtNode* b = AllocateBuffer())
        return b;
    IndexDiagnostic("NOMEM_ERR", "new char[" + std::to_string(nodeSize_ + kBufferOverhead) + "] failed");
    return ring_ ? ReuseRingHead() : nullptr;
}

BtNode* BT_CACHE::ReuseRingHead()
{
    BtNode* b = ring_;
    if (!WriteBack(b))
        return nullptr;
    RingRemove(b);
    if (b->number_)
        BucketRemove(b);
    b->number_ = 0;
    return b;
}

BtNode* BT_CACHE::AllocateBuffer()
{
    auto* b = new (std::nothrow) BtNode;
    if (!b)
        return nullptr;
    b->data_ = new (std::nothrow) std::uint8_t[std::size_t(nodeSize_)]();
    if (!b->data_) {
        delete b;
        return nullptr;
    }
    bytesInUse_ += nodeSize_;
    if (bytesInUse_ > stats_.peakBytesInUse)
        stats_.peakBytesInUse = bytesInUse_;
    return b;
}

// b is in no ring and no bucket.
void BT_CACHE::FreeBuffer(BtNode* b)
{
    delete[] b->data_;
    delete b;
    bytesInUse_ -= nodeSize_;
}

bool BT_CACHE::WriteBack(BtNode* b)
{
    if (!b->changed_ || b->number_ == 0) {
        b->changed_ = false;
        return true;
    }
    const bool gathered = b->fresh_ && gatherAppends_;
    if (!(gathered ? GatherAppended(b)
                   : b->fresh_ ? WriteNode(b->number_, b->data_) : WriteChanges(b->number_, b->data_)))
        return false;
    b->changed_ = b->fresh_ = false;
    return true;
}

// An appended node that follows those waiting joins them; one that does
// not, or that finds no room, sends them first.
bool BT_CACHE::GatherAppended(const BtNode* b)
{
    const std::size_t size = std::size_t(nodeSize_);
    const bool follows = b->number_ == appendedFirst_ + std::int32_t(appended_.size() / size);
    if ((!follows || appended_.size() + size > kAppendedBytes) && !SendAppended())
        return false;
    if (appended_.empty())
        appendedFirst_ = b->number_;
    appended_.insert(appended_.end(), b->data_, b->data_ + size);
    return true;
}

bool BT_CACHE::SendAppended()
{
    if (appended_.empty())
        return true;
    stats_.nodeWrites += std::int64_t(appended_.size() / std::size_t(nodeSize_));
    const bool sent = WriteBytes(NodeOffset(appendedFirst_), appended_.data(), appended_.size());
    appended_.clear();
    return sent;
}

bool BT_CACHE::EndAppendGather()
{
    gatherAppends_ = false;
    return SendAppended();
}

// ---- flush, trim, budget, user values

bool BT_CACHE::Flush()
{
    if (!IsOpen())
        return true;
    if (headerChanged_ && WriteHeader())
        headerChanged_ = false;
    bool written = SendAppended();
    for (BtNode* chain : buckets_)
        for (BtNode* b = chain; b; b = b->bucketNext_)
            written = WriteBack(b) && written;
    return !headerChanged_ && written;
}

bool BT_CACHE::Trim(std::int32_t target)
{
    bool all = target == -1;
    if (!all && (!ring_ || bytesInUse_ < target))
        return true;
    if (all)
        for (BtNode*& chain : buckets_)
            for (BtNode* b = chain, *next = nullptr; b; b = next) {
                next = b->bucketNext_;
                if (b->mapped_)
                    ReleaseMapped(b);
                else if (IsHeld(b))
                    RingPrepend(b);
            }
    bool failed = false;
    while (ring_ && (all || bytesInUse_ >= target)) {
        BtNode* b = ring_;
        if (!WriteBack(b)) {
            if (!all)
                return false;
            failed = true;
        }
        RingRemove(b);
        if (b->number_)
            BucketRemove(b);
        FreeBuffer(b);
    }
    return !failed;
}

bool BT_CACHE::SetBudget(std::int32_t bytes)
{
    if (bytes < 0)
        bytes = 0;
    if (!Trim(bytes))
        return false;
    budget_ = bytes;
    return true;
}

void BT_CACHE::GetUserValues(std::int32_t& value1, std::int32_t& value2) const
{
    value1 = userValue1_;
    value2 = userValue2_;
}

bool BT_CACHE::SetUserValues(std::int32_t value1, std::int32_t value2)
{
    if (value1 != userValue1_ || value2 != userValue2_)
        headerChanged_ = true;
    userValue1_ = value1;
    userValue2_ = value2;
    return true;
}

bool BT_CACHE::CheckReturned()
{
    if (headerChanged_ && IsOpen() && WriteHeader())
        headerChanged_ = false;
    bool none = true;
    for (BtNode* chain : buckets_)
        for (BtNode* b = chain, *next = nullptr; b; b = next) {
            next = b->bucketNext_;
            if (IsHeld(b)) {
                IndexDiagnostic("INTERNAL_ERR", "unreturned node " + std::to_string(b->number_));
                if (b->mapped_)
                    ReleaseMapped(b);
                else
                    RingAppend(b);
                none = false;
            }
        }
    return none;
}

// ---- ring and buckets

void BT_CACHE::RingAppend(BtNode* b)
{
    if (!ring_) {
        b->ringNext_ = b->ringPrev_ = b;
        ring_ = b;
        return;
    }
    b->ringNext_ = ring_;
    b->ringPrev_ = ring_->ringPrev_;
    ring_->ringPrev_->ringNext_ = b;
    ring_->ringPrev_ = b;
}

void BT_CACHE::RingPrepend(BtNode* b)
{
    RingAppend(b);
    ring_ = b;
}

void BT_CACHE::RingRemove(BtNode* b)
{
    if (b->ringNext_ == b) {
        ring_ = nullptr;
    } else {
        b->ringPrev_->ringNext_ = b->ringNext_;
        b->ringNext_->ringPrev_ = b->ringPrev_;
        if (ring_ == b)
            ring_ = b->ringNext_;
    }
    b->ringNext_ = b->ringPrev_ = nullptr;
}

BtNode* BT_CACHE::BucketFind(std::int32_t n) const
{
    for (BtNode* b = buckets_[std::uint32_t(n) % kBuckets]; b; b = b->bucketNext_)
        if (b->number_ == n)
            return b;
    return nullptr;
}

void BT_CACHE::BucketInsert(BtNode* b)
{
    BtNode*& head = buckets_[std::uint32_t(b->number_) % kBuckets];
    b->bucketNext_ = head;
    head = b;
}

void BT_CACHE::BucketRemove(BtNode* b)
{
    for (BtNode** p = &buckets_[std::uint32_t(b->number_) % kBuckets]; *p; p = &(*p)->bucketNext_)
        if (*p == b) {
            *p = b->bucketNext_;
            break;
        }
    b->bucketNext_ = nullptr;
}

// ---- the file: every node one block at 14 + (n - 1) x node size, read
// through the view where it can

bool BT_CACHE::SeekTo(std::int64_t position)
{
    errno = 0;
    if (file_.Seek(position) && !file_.Error())
        return true;
    IndexDiagnostic("SEEK_ERR", "fseek failed, " + SysError(errno));
    file_.ClearError();
    return false;
}

std::int64_t BT_CACHE::NodeOffset(std::int32_t n) const
{
    return kHeaderSize + std::int64_t(n - 1) * nodeSize_;
}

// What the view holds at a node's offset; it maps anew only while no
// mapped node is held.
const std::uint8_t* BT_CACHE::ViewAt(std::int64_t at)
{
    const std::uint8_t* held = view_.HeldAt(at, nodeSize_);
    return held || heldMapped_ > 0 ? held : view_.At(file_.Path(), at, nodeSize_);
}

std::uint8_t* BT_CACHE::WritableViewAt(std::int64_t at)
{
    std::uint8_t* held = view_.HeldWritableAt(at, nodeSize_);
    return held || heldMapped_ > 0 ? held : view_.WritableAt(file_.Path(), at, nodeSize_);
}

bool BT_CACHE::ReadNode(std::int32_t n, std::uint8_t* data)
{
    const std::int64_t at = NodeOffset(n);
    if (const std::uint8_t* mapped = ViewAt(at)) {
        ++stats_.nodeReads;
        std::memcpy(data, mapped, std::size_t(nodeSize_));
        return true;
    }
    if (!SeekTo(at))
        return false;
    errno = 0;
    ++stats_.nodeReads;
    if (file_.Read(data, std::size_t(nodeSize_)) != std::size_t(nodeSize_)) {
        IndexDiagnostic("READ_ERR", "fread failed, " + SysError(errno));
        file_.ClearError();
        return false;
    }
    return true;
}

bool BT_CACHE::WriteBytes(std::int64_t at, const std::uint8_t* data, std::size_t count, std::size_t* written)
{
    if (written)
        *written = 0;
    if (!SeekTo(at))
        return false;
    errno = 0;
    const std::size_t put = file_.Write(data, count);
    if (written)
        *written = put;
    if (put != count) {
        IndexDiagnostic("WRITE_ERR", "fwrite failed, " + SysError(errno));
        file_.ClearError();
        return false;
    }
    return true;
}

bool BT_CACHE::WriteNode(std::int32_t n, const std::uint8_t* data)
{
    ++stats_.nodeWrites;
    return WriteBytes(NodeOffset(n), data, std::size_t(nodeSize_));
}

// Most changes touch a few bytes of a node (a count on the path of an
// insertion, the elements after the new one): only the blocks that differ
// from what the file holds, as the view shows it, are written, runs less
// than kSpanGap apart as one; in place through the view where it takes
// writes. The file ends up as a whole write leaves it.
bool BT_CACHE::WriteChanges(std::int32_t n, const std::uint8_t* data)
{
    constexpr int kBlock = 256;
    constexpr int kSpanGap = 2048;
    const std::int64_t at = NodeOffset(n);
    std::uint8_t* writable = WritableViewAt(at);
    const std::uint8_t* held = writable ? writable : ViewAt(at);
    if (!held)
        return WriteNode(n, data);
    ++stats_.nodeWrites;
    const int size = nodeSize_;
    const auto next = [size](int i) { return std::min(i + kBlock, size); };
    const auto differs = [&](int i) { return std::memcmp(data + i, held + i, std::size_t(next(i) - i)) != 0; };
    for (int i = 0; i < size;) {
        if (!differs(i)) {
            i = next(i);
            continue;
        }
        const int start = i;
        int end = i = next(i);
        for (; i < size && i - end < kSpanGap; i = next(i))
            if (differs(i))
                end = next(i);
        if (writable)
            std::memcpy(writable + start, data + start, std::size_t(end - start));
        else if (!WriteBytes(at + start, data + start, std::size_t(end - start)))
            return false;
    }
    return true;
}

bool BT_CACHE::ReadHeader()
{
    std::uint8_t h[kHeaderSize];
    if (!SeekTo(0))
        return false;
    errno = 0;
    if (file_.Read(h, sizeof h) != sizeof h) {
        IndexDiagnostic("READ_ERR", "fread failed, " + SysError(errno));
        file_.ClearError();
        return false;
    }
    headerNodeSize_ = GetI16(h);
    freeHead_ = GetI32(h + 2);
    userValue1_ = GetI32(h + 6);
    userValue2_ = GetI32(h + 10);
    return true;
}

bool BT_CACHE::WriteHeader()
{
    std::uint8_t h[kHeaderSize];
    PutI16(h, headerNodeSize_);
    PutI32(h + 2, freeHead_);
    PutI32(h + 6, userValue1_);
    PutI32(h + 10, userValue2_);
    if (!SeekTo(0))
        return false;
    errno = 0;
    if (file_.Write(h, sizeof h) != sizeof h) {
        IndexDiagnostic("WRITE_ERR", "fwrite failed, " + SysError(errno));
        file_.ClearError();
        return false;
    }
    return true;
}
