// The templates of the shared mask file KARTOLIX.MSK, held sorted by title.
//
// Mask file, little-endian:
//   offset  size  field
//   0       2     u16 N, the number of templates
//   2       ...   N templates in the stored form of TKLXMaskInfo
//                 (storage/documents/MaskInfo.h)
// A new file is the count 0 alone. The file is always rewritten whole,
// every template with the current tag. What follows a template that cannot
// be read (its tag is unknown, or it ends early) cannot be told apart; it
// is kept as it was, behind the templates, where no reader looks.
#pragma once

#include "storage/documents/MaskInfo.h"
#include "support/TFile.h"
#include "support/string.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class TMaskList {
public:
    // Reads the count and up to that many templates; the first one that
    // cannot be read ends the reading and is kept, with the rest of the
    // file, unread. False when not even the count could be read.
    bool Read(TFile& file);
    // Writes the count, the templates and the unread rest beside path and
    // replaces the file only when all of it was written.
    bool Write(const char* path) const;

    // Takes the template in behind those of an equal title; its index.
    int Add(std::unique_ptr<TKLXMaskInfo> mask);
    void Remove(int i);
    // After a change of title: the template moves to its sorted place; its
    // new index.
    int Resort(int i);

    int Count() const { return int(Masks.size()); }
    TKLXMaskInfo& At(int i) const { return *Masks[std::size_t(i)]; }
    bool HasUnreadRest() const { return !UnreadRest.empty(); }

private:
    std::vector<std::unique_ptr<TKLXMaskInfo>> Masks;
    std::string UnreadRest;
};

// A new, empty mask file (the count 0) at path.
bool CreateMaskFile(const char* path);
