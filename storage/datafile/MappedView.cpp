/*
 * Serves byte ranges of a file from one cached mapping, and maps the file again when the path
 * changes or a range passes the known length.
 */
#include "storage/datafile/MappedView.h"

const std::uint8_t* TMappedView::At(const string& path, std::int64_t offset, std::int64_t count)
{
    if (offset < 0 || count < 0)
        return nullptr;
    if (path_ != path)
        Reset();
    // The file may have grown since it was mapped. Mapping again ends the old view, and with it
    // the pointers handed out earlier.
    if (offset + count > length_ || !data_) {
        Reset();
        if (!Map(path.c_str()))
            return nullptr;
        path_ = path;
    }
    return offset + count <= length_ ? data_ + offset : nullptr;
}

void TMappedView::Reset()
{
    if (data_)
        Unmap();
    data_ = nullptr;
    length_ = 0;
    path_ = string();
}
