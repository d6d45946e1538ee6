// One side of an import's field links: the source fields (a dBase field
// index, a text column index or another document's field number as key)
// or the document's target fields (field number as key, and the key of the
// source linked to each, -1 for none). The names are kept as read; the
// link dialog derives the form it shows from them.
#pragma once

#include "exchange/dbase/DBase.h"

#include <cstdint>
#include <string>
#include <vector>

class TDBASE::TConnectList {
public:
    static constexpr std::int32_t NoKey = -1;

    // mode 0 a source list, nonzero a target list.
    TConnectList(std::size_t count, std::uint16_t mode);

    std::uint16_t Mode() const { return mode_; }
    std::size_t Count() const { return Names.size(); }
    bool IsTarget() const { return mode_ != 0; }

    bool SetEntry(std::size_t i, const std::string& name, std::int32_t key);
    const std::string* GetName(std::size_t i) const;
    bool GetKey(std::size_t i, std::int32_t& key) const;
    // The first entry whose name equals text ignoring case, or -1.
    int FindName(const std::string& text) const;
    // The first entry with this key, or -1.
    int FindKey(std::int32_t key) const;
    // On a source list: every target whose name equals a source's name
    // (ignoring case; the first such source) takes that source's key.
    // shown: the source names as they are compared (empty: as held).
    void LinkByName(TConnectList& targets, const std::vector<std::string>& shown = {}) const;
    int CountLinks() const;

    std::vector<std::string> Names;
    std::vector<std::int32_t> Keys;
    std::vector<std::int32_t> LinkedKeys;  // target lists only

private:
    std::uint16_t mode_;
};
