/*
 * Codes byte streams into LZSS groups and back, with a ring of 4096 bytes as the window. Encode
 * keeps up to 18 bytes of look-ahead in the ring from r on; InsertNode enters the string at r into
 * the search tree and leaves its match for the next item, and DeleteNode takes a string out before
 * its bytes are overwritten. Decode needs only the ring, but must start from the same fill and
 * write position as Encode, or pairs would copy other bytes.
 */
#include "install/lzss/Lzss.h"

#include <algorithm>
#include <cstring>

// Byte-wise access to the caller's streams through a buffer of its own, so
// that the coding loops stay simple and the streams see large blocks.
class LzssCoder::Reader {
public:
    explicit Reader(LzssInput& in) : in_(in) {}
    // The next byte, or -1 at the end.
    int Get()
    {
        if (at_ == end_) {
            at_ = 0;
            end_ = in_.Read(buffer_, sizeof buffer_);
            if (end_ == 0)
                return -1;
        }
        return buffer_[at_++];
    }

private:
    LzssInput& in_;
    std::uint8_t buffer_[65536];
    std::size_t at_ = 0, end_ = 0;
};

class LzssCoder::Writer {
public:
    explicit Writer(LzssOutput& out) : out_(out) {}
    void Put(std::uint8_t c)
    {
        buffer_[used_++] = c;
        if (used_ == sizeof buffer_)
            Flush();
    }
    void Put(const std::uint8_t* bytes, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i)
            Put(bytes[i]);
    }
    // False once any write failed.
    bool Flush()
    {
        // After a failed write nothing more is sent, but the buffer is still emptied, so the
        // coding loops can go on calling Put unchecked and the closing Flush reports the failure.
        if (used_ > 0 && ok_)
            ok_ = out_.Write(buffer_, used_);
        used_ = 0;
        return ok_;
    }

private:
    LzssOutput& out_;
    std::uint8_t buffer_[65536];
    std::size_t used_ = 0;
    bool ok_ = true;
};

// The right links reach past the ring: index 4096 is None, and 4097 to 4352 are the 256 roots.
LzssCoder::LzssCoder()
    : ring_(RingSize + MaxMatch - 1), left_(RingSize + 1), right_(RingSize + 257), parent_(RingSize + 1)
{
}

void LzssCoder::InitTree()
{
    // The links of other nodes need no clearing, because InsertNode sets both on entry. A parent
    // of None marks a position that is not in the tree.
    std::fill(right_.begin() + RingSize + 1, right_.end(), std::uint16_t(None));
    std::fill(parent_.begin(), parent_.begin() + RingSize, std::uint16_t(None));
}

// Hangs the string at r into the tree of its first byte and leaves the
// first longest match met on the way in matchPosition_/matchLength_. A
// string equal in all 18 bytes takes the older node's place.
void LzssCoder::InsertNode(int r)
{
    const std::uint8_t* key = &ring_[r];
    // A root has only a right link, so the walk starts as if the key were greater.
    int cmp = 1;
    int p = None + 1 + key[0];
    right_[r] = left_[r] = None;
    matchLength_ = 0;
    for (;;) {
        std::vector<std::uint16_t>& link = cmp >= 0 ? right_ : left_;
        if (link[p] == None) {
            link[p] = std::uint16_t(r);
            parent_[r] = std::uint16_t(p);
            return;
        }
        p = link[p];
        int i = 1;
        for (; i < MaxMatch; ++i) {
            cmp = int(key[i]) - int(ring_[p + i]);
            if (cmp != 0)
                break;
        }
        if (i > matchLength_) {
            matchPosition_ = p;
            matchLength_ = i;
            if (i >= MaxMatch)
                break;
        }
    }
    // All 18 bytes are equal, so r takes over the links of p. The newer position stays in the ring
    // longer, and the None parent makes a later DeleteNode(p) return at once.
    parent_[r] = parent_[p];
    left_[r] = left_[p];
    right_[r] = right_[p];
    parent_[left_[p]] = std::uint16_t(r);
    parent_[right_[p]] = std::uint16_t(r);
    if (right_[parent_[p]] == p)
        right_[parent_[p]] = std::uint16_t(r);
    else
        left_[parent_[p]] = std::uint16_t(r);
    parent_[p] = None;
}

void LzssCoder::DeleteNode(int p)
{
    if (parent_[p] == None)
        return;
    int q;
    if (right_[p] == None) {
        q = left_[p];
    } else if (left_[p] == None) {
        q = right_[p];
    } else {
        // With two children, the greatest node of the left subtree takes the place of p, which
        // keeps the order. A left child without a right child is that node itself and keeps its
        // own left subtree.
        q = left_[p];
        if (right_[q] != None) {
            do
                q = right_[q];
            while (right_[q] != None);
            right_[parent_[q]] = left_[q];
            parent_[left_[q]] = parent_[q];
            left_[q] = left_[p];
            parent_[left_[p]] = std::uint16_t(q);
        }
        right_[q] = right_[p];
        parent_[right_[p]] = std::uint16_t(q);
    }
    parent_[q] = parent_[p];
    if (right_[parent_[p]] == p)
        right_[parent_[p]] = std::uint16_t(q);
    else
        left_[parent_[p]] = std::uint16_t(q);
    parent_[p] = None;
}

bool LzssCoder::Encode(LzssInput& input, LzssOutput& output)
{
    Reader in(input);
    Writer out(output);
    // A fresh ring: blanks before the write position, zeros behind it (a
    // short first file compares against them).
    std::fill(ring_.begin(), ring_.end(), std::uint8_t(0));
    std::fill(ring_.begin(), ring_.begin() + WriteStart, std::uint8_t(' '));
    InitTree();

    std::uint8_t group[1 + 8 * 2] = {0};
    int groupLength = 1;
    std::uint8_t mask = 1;
    int s = 0, r = WriteStart;
    int len = 0;
    for (int c; len < MaxMatch && (c = in.Get()) >= 0; ++len)
        ring_[r + len] = std::uint8_t(c);
    if (len == 0)
        return out.Flush();
    // The 18 strings before the text go in first, so that leading blanks can be coded as pairs.
    // The string at r comes last, because its match must be the one left for the first item.
    for (int i = 1; i <= MaxMatch; ++i)
        InsertNode(r - i);
    InsertNode(r);
    do {
        // Near the end of the input the comparison also runs over ring bytes behind the
        // look-ahead, so a match can be longer than the len bytes left to code.
        if (matchLength_ > len)
            matchLength_ = len;
        if (matchLength_ <= Threshold) {
            matchLength_ = 1;
            group[0] |= mask;
            group[groupLength++] = ring_[r];
        } else {
            group[groupLength++] = std::uint8_t(matchPosition_);
            group[groupLength++] = std::uint8_t(((matchPosition_ >> 4) & 0xF0) | (matchLength_ - (Threshold + 1)));
        }
        mask = std::uint8_t(mask << 1);
        if (mask == 0) {
            out.Put(group, groupLength);
            group[0] = 0;
            groupLength = 1;
            mask = 1;
        }
        // Kept aside because each InsertNode below overwrites matchLength_.
        int covered = matchLength_;
        int i = 0;
        for (int c; i < covered && (c = in.Get()) >= 0; ++i) {
            // s stays 18 positions ahead of r (4078 + 18 wraps to 0) and is the oldest string. It
            // has to leave the tree before its first byte changes, or the order of the tree would
            // break.
            DeleteNode(s);
            ring_[s] = std::uint8_t(c);
            if (s < MaxMatch - 1)
                ring_[s + RingSize] = std::uint8_t(c);
            s = (s + 1) & (RingSize - 1);
            r = (r + 1) & (RingSize - 1);
            InsertNode(r);
        }
        // With the input used up, the window slides on without new bytes and the look-ahead
        // shrinks; at len 0 there is no string left to enter and the outer loop ends.
        for (; i < covered; ++i) {
            DeleteNode(s);
            s = (s + 1) & (RingSize - 1);
            r = (r + 1) & (RingSize - 1);
            if (--len)
                InsertNode(r);
        }
    } while (len > 0);
    if (groupLength > 1)
        out.Put(group, groupLength);
    return out.Flush();
}

bool LzssCoder::Decode(LzssInput& input, LzssOutput& output)
{
    Reader in(input);
    Writer out(output);
    std::fill(ring_.begin(), ring_.begin() + WriteStart, std::uint8_t(' '));
    std::fill(ring_.begin() + WriteStart, ring_.end(), std::uint8_t(0));
    int r = WriteStart;
    unsigned flags = 0;
    for (;;) {
        // The 0xFF00 set with a flag byte keeps bit 8 on for seven shifts (0x1FE at the seventh)
        // and off at the eighth (0xFF), when the next flag byte is due.
        flags >>= 1;
        if ((flags & 0x100) == 0) {
            int c = in.Get();
            if (c < 0)
                break;
            flags = unsigned(c) | 0xFF00;  // the high byte counts the eight items
        }
        if (flags & 1) {
            int c = in.Get();
            if (c < 0)
                break;
            out.Put(std::uint8_t(c));
            ring_[r] = std::uint8_t(c);
            r = (r + 1) & (RingSize - 1);
            continue;
        }
        int b0 = in.Get();
        int b1 = b0 < 0 ? -1 : in.Get();
        if (b1 < 0)
            break;
        int p = b0 | ((b1 & 0xF0) << 4);
        int length = (b1 & 0x0F) + Threshold + 1;
        for (int k = 0; k < length; ++k) {
            std::uint8_t c = ring_[(p + k) & (RingSize - 1)];
            out.Put(c);
            ring_[r] = c;
            r = (r + 1) & (RingSize - 1);
        }
    }
    return out.Flush();
}

namespace {

class SpanInput : public LzssInput {
public:
    explicit SpanInput(std::span<const std::uint8_t> data) : data_(data) {}
    std::size_t Read(std::uint8_t* buffer, std::size_t n) override
    {
        n = std::min(n, data_.size() - at_);
        // An empty span may hold a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (n > 0)
            std::memcpy(buffer, data_.data() + at_, n);
        at_ += n;
        return n;
    }

private:
    std::span<const std::uint8_t> data_;
    std::size_t at_ = 0;
};

class VectorOutput : public LzssOutput {
public:
    bool Write(const std::uint8_t* bytes, std::size_t n) override
    {
        bytes_.insert(bytes_.end(), bytes, bytes + n);
        return true;
    }
    std::vector<std::uint8_t> bytes_;
};

}  // namespace

std::vector<std::uint8_t> LzssEncodeBytes(std::span<const std::uint8_t> data)
{
    SpanInput in(data);
    VectorOutput out;
    // The result can be ignored, since VectorOutput never refuses bytes.
    LzssCoder().Encode(in, out);
    return std::move(out.bytes_);
}

std::vector<std::uint8_t> LzssDecodeBytes(std::span<const std::uint8_t> data)
{
    SpanInput in(data);
    VectorOutput out;
    LzssCoder().Decode(in, out);
    return std::move(out.bytes_);
}
