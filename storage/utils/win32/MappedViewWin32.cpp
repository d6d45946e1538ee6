#include "storage/utils/MappedView.h"

#include <windows.h>

namespace {

HANDLE OpenForView(const char* path, DWORD access)
{
    return CreateFileA(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

bool TMappedView::Map(const char* path)
{
    // A file that cannot be written is still read through the view.
    bool writable = access_ == ReadWrite;
    HANDLE file = writable ? OpenForView(path, GENERIC_READ | GENERIC_WRITE) : INVALID_HANDLE_VALUE;
    if (file == INVALID_HANDLE_VALUE) {
        writable = false;
        file = OpenForView(path, GENERIC_READ);
    }
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    HANDLE mapping = nullptr;
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0)
        mapping = CreateFileMappingA(file, nullptr, writable ? PAGE_READWRITE : PAGE_READONLY, 0, 0, nullptr);
    void* view = mapping ? MapViewOfFile(mapping, writable ? FILE_MAP_WRITE : FILE_MAP_READ, 0, 0, 0) : nullptr;
    if (mapping)
        CloseHandle(mapping);
    CloseHandle(file);
    if (!view)
        return false;
    data_ = static_cast<std::uint8_t*>(view);
    writable_ = writable;
    length_ = size.QuadPart;
    capacity_ = length_;
    return true;
}

// A mapping of a file holds its size when made: a grown file is mapped again.
bool TMappedView::Follow(const char*) { return false; }

void TMappedView::Unmap() { UnmapViewOfFile(data_); }
