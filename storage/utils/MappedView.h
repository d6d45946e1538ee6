// A view of a file mapped into memory, so that reading a record of a
// document's data work copy, or a node of its index work copy, costs no
// system call. A work copy is private to its document, so the view only
// has to follow what the document does to it: it maps again when a read
// reaches past what it holds (the file grew) and its mapping cannot
// follow, and the document drops it (Reset) before it shortens, replaces,
// closes or deletes the file. Writes to the file show in the view and
// bytes put into a writable view are the file's (the system's file cache
// backs both). A writable view only changes bytes the file already holds,
// which were written before, so a change there needs no new space on disk.
#pragma once

#include "support/string.h"

#include <cstdint>

class TMappedView {
public:
    enum Access { ReadOnly, ReadWrite };

    TMappedView() = default;
    ~TMappedView() { Reset(); }
    TMappedView(const TMappedView&) = delete;
    TMappedView& operator=(const TMappedView&) = delete;

    // The count bytes at offset of the file at path, or null when the file
    // does not hold them or cannot be mapped. Valid until the next call or
    // Reset.
    const std::uint8_t* At(const string& path, std::int64_t offset, std::int64_t count);
    // As At, for changing the bytes in place: null too when the view is not
    // writable (made read-only, or the file could only be mapped so).
    std::uint8_t* WritableAt(const string& path, std::int64_t offset, std::int64_t count);
    // As At and WritableAt, only from what the view holds now: never a
    // system call, never a new mapping (so what they gave before stays
    // valid).
    const std::uint8_t* HeldAt(std::int64_t offset, std::int64_t count) const
    {
        return data_ && offset >= 0 && count >= 0 && offset + count <= length_ ? data_ + offset : nullptr;
    }
    std::uint8_t* HeldWritableAt(std::int64_t offset, std::int64_t count) const
    {
        return writable_ && HeldAt(offset, count) ? data_ + offset : nullptr;
    }
    // Asks the processor to fetch count bytes at offset ahead of their use,
    // when the view holds them; nothing else happens.
    void Prefetch(std::int64_t offset, std::int64_t count) const;
    // How the file is mapped from the next mapping on (read only at first).
    void SetAccess(Access access);
    // Bytes of the file the view holds from its start.
    std::int64_t Length() const { return length_; }
    void Reset();

private:
    // Maps the whole file as it is now; false leaves nothing mapped.
    bool Map(const char* path);
    // Takes in what the file grew by since Map, when the mapping reaches
    // that far; false when it does not (or the file shrank).
    bool Follow(const char* path);
    void Unmap();

    Access access_ = ReadOnly;
    bool writable_ = false;  // the mapping takes writes
    std::uint8_t* data_ = nullptr;
    std::int64_t length_ = 0;
    std::int64_t capacity_ = 0;  // bytes mapped, length_ or more
    string path_;
};
