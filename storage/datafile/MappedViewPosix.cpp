#include "storage/datafile/MappedView.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The view reaches this far past the end, so that a file that grows needs
// no new mapping for a while; nothing past the end is ever read.
std::int64_t Capacity(std::int64_t length) { return length + length / 4 + (std::int64_t(1) << 24); }

}  // namespace

bool TMappedView::Map(const char* path)
{
    const int fd = open(path, O_RDONLY);
    if (fd < 0)
        return false;
    struct stat info {};
    void* mapped = MAP_FAILED;
    if (fstat(fd, &info) == 0 && info.st_size > 0)
        mapped = mmap(nullptr, std::size_t(Capacity(info.st_size)), PROT_READ, MAP_SHARED, fd, 0);
    close(fd);
    if (mapped == MAP_FAILED)
        return false;
    data_ = static_cast<const std::uint8_t*>(mapped);
    length_ = info.st_size;
    capacity_ = Capacity(info.st_size);
    return true;
}

bool TMappedView::Follow(const char* path)
{
    struct stat info {};
    if (stat(path, &info) != 0 || info.st_size < length_ || info.st_size > capacity_)
        return false;
    length_ = info.st_size;
    return true;
}

void TMappedView::Unmap() { munmap(const_cast<std::uint8_t*>(data_), std::size_t(capacity_)); }
