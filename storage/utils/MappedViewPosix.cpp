#include "storage/utils/MappedView.h"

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
    // A file that cannot be written is still read through the view.
    bool writable = access_ == ReadWrite;
    int fd = writable ? open(path, O_RDWR) : -1;
    if (fd < 0) {
        writable = false;
        fd = open(path, O_RDONLY);
    }
    if (fd < 0)
        return false;
    struct stat info {};
    void* mapped = MAP_FAILED;
    const int protection = writable ? PROT_READ | PROT_WRITE : PROT_READ;
    if (fstat(fd, &info) == 0 && info.st_size > 0)
        mapped = mmap(nullptr, std::size_t(Capacity(info.st_size)), protection, MAP_SHARED, fd, 0);
    close(fd);
    if (mapped == MAP_FAILED)
        return false;
    data_ = static_cast<std::uint8_t*>(mapped);
    writable_ = writable;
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

void TMappedView::Unmap() { munmap(data_, std::size_t(capacity_)); }
