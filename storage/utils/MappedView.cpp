/*
 * Serves ranges of one file at a time from a mapping and remaps only when it must. At tries the
 * bytes already held, then Follow, then a fresh Map; WritableAt builds on At. Map, Follow and
 * Unmap come from the platform's own source.
 */
#include "storage/utils/MappedView.h"

const std::uint8_t* TMappedView::At(const string& path, std::int64_t offset, std::int64_t count)
{
    if (offset < 0 || count < 0)
        return nullptr;
    if (path_ != path)
        Reset();
    const auto held = [&] { return offset + count <= length_ ? data_ + offset : nullptr; };
    // Follow can succeed and still leave the range past the new end, so held() checks the length
    // once more.
    if (data_ && (offset + count <= length_ || Follow(path.c_str())))
        return held();
    Reset();
    if (!Map(path.c_str()))
        return nullptr;
    path_ = path;
    return held();
}

std::uint8_t* TMappedView::WritableAt(const string& path, std::int64_t offset, std::int64_t count)
{
    const std::uint8_t* bytes = At(path, offset, count);
    return bytes && writable_ ? data_ + offset : nullptr;
}

void TMappedView::SetAccess(Access access)
{
    // The access mode counts only while mapping, so the old view has to go; pointers given out
    // before are invalid from here on.
    Reset();
    access_ = access;
}

void TMappedView::Reset()
{
    if (data_)
        Unmap();
    data_ = nullptr;
    writable_ = false;
    length_ = 0;
    capacity_ = 0;
    path_ = string();
}

void TMappedView::Prefetch(std::int64_t offset, std::int64_t count) const
{
    if (!data_ || offset < 0 || count < 0 || offset + count > length_)
        return;
    for (std::int64_t at = offset; at < offset + count; at += 64)
        __builtin_prefetch(data_ + at);
}
