/*
 * Holds field names and keys in parallel arrays, matched by index, and joins a source list to a
 * target list by name. The constructor sizes the arrays; SetEntry and the getters refuse an index
 * past the end.
 */
#include "exchange/dbase/ConnectList.h"

#include "support/Collate.h"

TDBASE::TConnectList::TConnectList(std::size_t count, std::uint16_t mode)
    : Names(count), Keys(count, NoKey), mode_(mode)
{
    if (mode != 0)
        LinkedKeys.assign(count, NoKey);
}

bool TDBASE::TConnectList::SetEntry(std::size_t i, const std::string& name, std::int32_t key)
{
    if (i >= Count())
        return false;
    Names[i] = name;
    Keys[i] = key;
    return true;
}

const std::string* TDBASE::TConnectList::GetName(std::size_t i) const
{
    return i < Count() ? &Names[i] : nullptr;
}

bool TDBASE::TConnectList::GetKey(std::size_t i, std::int32_t& key) const
{
    if (i >= Count())
        return false;
    key = Keys[i];
    return true;
}

int TDBASE::TConnectList::FindName(const std::string& text) const
{
    for (std::size_t i = 0; i < Count(); ++i)
        if (CollateCompareNoCase(Names[i], text) == 0)
            return int(i);
    return -1;
}

int TDBASE::TConnectList::FindKey(std::int32_t key) const
{
    for (std::size_t i = 0; i < Count(); ++i)
        if (Keys[i] == key)
            return int(i);
    return -1;
}

// Targets without a matching source keep the link they had, and a list built with mode 0 has no
// LinkedKeys, so nothing is linked into it. Two targets of equal name both get the same source's
// key.
void TDBASE::TConnectList::LinkByName(TConnectList& targets, const std::vector<std::string>& shown) const
{
    // A shown list of another length is ignored, since it must run parallel to Keys.
    const std::vector<std::string>& names = shown.size() == Count() ? shown : Names;
    for (std::size_t t = 0; t < targets.Count() && t < targets.LinkedKeys.size(); ++t)
        for (std::size_t s = 0; s < Count(); ++s)
            if (CollateCompareNoCase(names[s], targets.Names[t]) == 0) {
                targets.LinkedKeys[t] = Keys[s];
                break;
            }
}

int TDBASE::TConnectList::CountLinks() const
{
    int links = 0;
    for (std::int32_t key : LinkedKeys)
        links += key != NoKey;
    return links;
}
