/*
 * Stores links as pairs of names and sets them again from such a file. Saving turns each linked
 * key into a source entry and writes the two names; loading finds both names again and puts this
 * source's own key into the target. Keys never reach the file, so a saved list also fits a later
 * source whose keys differ but whose names match.
 */
#include "exchange/import/LinkListFile.h"

#include "storage/utils/FileUtils.h"
#include "support/ByteOrder.h"
#include "support/Collate.h"
#include "support/TFile.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::uint8_t Tag[4] = {0x45, 0x25, 0x07, 0x00};
constexpr std::size_t MaxName = 0xFFFF;

void PutCounted(std::vector<std::uint8_t>& out, const std::string& text)
{
    // The cut comes before the count is written, so the count and the bytes that follow agree.
    std::size_t n = std::min(text.size(), MaxName);
    std::uint8_t length[2];
    PutU16(length, std::uint16_t(n));
    out.insert(out.end(), length, length + 2);
    out.insert(out.end(), text.begin(), text.begin() + std::ptrdiff_t(n));
}

bool ReadCounted(TFile& file, std::string& out)
{
    std::uint8_t length[2];
    if (file.Read(length, 2) != 2)
        return false;
    out.resize(GetU16(length));
    return file.Read(out.data(), out.size()) == out.size();
}

int FindAmong(const std::vector<std::string>& names, const std::string& name)
{
    for (std::size_t i = 0; i < names.size(); ++i)
        if (CollateCompareNoCase(names[i], name) == 0)
            return int(i);
    return -1;
}

}  // namespace

bool SaveLinkList(const char* path, const TDBASE::TConnectList& source,
                  const std::vector<std::string>& sourceNames, const TDBASE::TConnectList& target)
{
    std::vector<std::uint8_t> bytes(Tag, Tag + 4);
    // Bytes 4 and 5 are held for the pair count, which is known only after the loop.
    bytes.resize(6);
    std::uint16_t pairs = 0;
    for (std::size_t t = 0; t < target.Count() && pairs < 0xFFFF; ++t) {
        int s = source.FindKey(target.LinkedKeys[t]);
        // The NoKey test keeps an unlinked target from pairing with a source entry that itself has
        // no key.
        if (target.LinkedKeys[t] == TDBASE::TConnectList::NoKey || s < 0)
            continue;
        PutCounted(bytes, std::size_t(s) < sourceNames.size() ? sourceNames[std::size_t(s)] : source.Names[std::size_t(s)]);
        PutCounted(bytes, target.Names[t]);
        ++pairs;
    }
    PutU16(&bytes[4], pairs);
    return WriteFileWhole(path, bytes.data(), bytes.size());
}

bool LoadLinkList(const char* path, const TDBASE::TConnectList& source,
                  const std::vector<std::string>& sourceNames, TDBASE::TConnectList& target)
{
    TFile file;
    std::uint8_t head[6];
    if (!file.Open(path, TFile::ReadOnly) || file.Read(head, 6) != 6 || !std::equal(Tag, Tag + 4, head))
        return false;
    // The index found in names is used on source.Keys, so the shown names serve only when there is
    // one per entry.
    const std::vector<std::string>& names = sourceNames.size() == source.Count() ? sourceNames : source.Names;
    std::string sourceName, targetName;
    for (std::uint16_t pairs = GetU16(head + 4); pairs > 0; --pairs) {
        if (!ReadCounted(file, sourceName) || !ReadCounted(file, targetName))
            break;
        int s = FindAmong(names, sourceName);
        int t = target.FindName(targetName);
        if (s >= 0 && t >= 0 && std::size_t(t) < target.LinkedKeys.size())
            target.LinkedKeys[std::size_t(t)] = source.Keys[std::size_t(s)];
    }
    return true;
}
