/*
 * Turns the template list into file bytes and back, keeping it sorted while it is in memory. Read
 * passes each template it can read through Add, so the order in the file need not be the sorted
 * one, and stores the bytes from the first unreadable template on in UnreadRest. Write has
 * StoredTemplates serialise the list, puts the count in front and UnreadRest behind it, and hands
 * the result to WriteFileWhole in one piece.
 */
#include "views/mask/MaskFile.h"

#include "storage/utils/FileUtils.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

// The stored form of the templates, made in a scratch file: TKLXMaskInfo
// writes only to files.
bool StoredTemplates(const std::vector<std::unique_ptr<TKLXMaskInfo>>& masks, std::string& out)
{
    string scratch;
    if (!MakeTempName(scratch, "MSK"))
        return false;
    bool ok = false;
    {
        // The inner block ends the life of the TFile before the scratch file is removed; Windows
        // does not delete a file that is still open in the usual way.
        TFile file(scratch.c_str(), TFile::Create);
        ok = file.IsOpen();
        for (const auto& mask : masks)
            ok = ok && mask->Write(file);
        const std::int64_t length = ok ? file.Length() : 0;
        out.assign(std::size_t(std::max<std::int64_t>(length, 0)), '\0');
        ok = ok && file.Seek(0) && file.Read(out.data(), out.size()) == out.size();
    }
    std::remove(scratch.c_str());
    return ok;
}

}  // namespace

bool TMaskList::Read(TFile& file)
{
    Masks.clear();
    UnreadRest.clear();
    std::uint8_t count[2];
    if (file.Read(count, sizeof count) != sizeof count)
        return false;
    // Low byte first: the bytes 2C 01 give 44 + 256 = 300.
    const int n = count[0] | (count[1] << 8);
    for (int i = 0; i < n; ++i) {
        const std::int64_t start = file.Position();
        auto mask = std::make_unique<TKLXMaskInfo>();
        if (mask->Read(file) && mask->IsValid()) {
            Add(std::move(mask));
            continue;
        }
        file.ClearError();
        const std::int64_t end = file.Length();
        // The failed Read may have consumed part of the template, so the rest is taken from start.
        // With a count of 5 and the third unreadable, two templates are listed and a later Write
        // stores the count 2.
        if (start >= 0 && end > start && file.Seek(start)) {
            UnreadRest.assign(std::size_t(end - start), '\0');
            if (file.Read(UnreadRest.data(), UnreadRest.size()) != UnreadRest.size())
                UnreadRest.clear();
        }
        break;
    }
    return true;
}

bool TMaskList::Write(const char* path) const
{
    std::string bytes;
    if (!StoredTemplates(Masks, bytes))
        return false;
    const std::size_t count = Masks.size();
    // The high byte goes in first and is then pushed back by the low byte, which gives the order
    // Read expects.
    bytes.insert(0, 1, char(count >> 8 & 0xFF));
    bytes.insert(0, 1, char(count & 0xFF));
    bytes += UnreadRest;
    return WriteFileWhole(path, bytes.data(), bytes.size());
}

int TMaskList::Add(std::unique_ptr<TKLXMaskInfo> mask)
{
    auto place = std::upper_bound(Masks.begin(), Masks.end(), mask,
                                  [](const auto& a, const auto& b) { return *a < *b; });
    return int(Masks.insert(place, std::move(mask)) - Masks.begin());
}

void TMaskList::Remove(int i)
{
    Masks.erase(Masks.begin() + i);
}

int TMaskList::Resort(int i)
{
    // The pointer is moved out first, so that Remove erases an empty slot and not the template
    // itself.
    auto mask = std::move(Masks[std::size_t(i)]);
    Remove(i);
    return Add(std::move(mask));
}

bool CreateMaskFile(const char* path)
{
    const std::uint8_t empty[2] = {0, 0};
    return WriteFileWhole(path, empty, sizeof empty);
}
