/*
 * Maps a whole file read-only and records the view's address and length for the shared lookup
 * code.
 */
#include "storage/datafile/MappedView.h"

#include <windows.h>

bool TMappedView::Map(const char* path)
{
    // Full sharing lets others write, rename or delete the file while this handle is open.
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    HANDLE mapping = nullptr;
    // Windows cannot map an empty file, so one counts as a failure.
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0)
        mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    const void* view = mapping ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0) : nullptr;
    // Both handles can go at once: the view keeps the mapping alive until UnmapViewOfFile.
    if (mapping)
        CloseHandle(mapping);
    CloseHandle(file);
    if (!view)
        return false;
    data_ = static_cast<const std::uint8_t*>(view);
    length_ = size.QuadPart;
    capacity_ = length_;
    return true;
}

// A mapping of a file holds its size when made: a grown file is mapped again.
bool TMappedView::Follow(const char*) { return false; }

void TMappedView::Unmap() { UnmapViewOfFile(data_); }
