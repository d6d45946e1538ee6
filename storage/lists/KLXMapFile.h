// A list of named definitions and its list file (.CLC, .RPT, .PRN, .CLP,
// .FIL): entries sorted by title, a current entry and a work copy of it.
//
// List file, little-endian:
//   0   4  tag "KLX\0"; the older tag 01 5C BC 00 is read too, and means
//          that layouts are in their older 32-field form
//   4   2  u16 list type (written, not checked on reading)
//   6   2  u16 number of entries n (at most 32767)
//   8   2  i16 current index, -1 = none
//   10     n entries in title order: title and description as counted
//          strings, then the stored form of the data object
// The file ends with the last entry. Writing always uses the current tag
// and form.
#pragma once

#include "storage/lists/KLXMap.h"
#include "storage/lists/KLXMapControls.h"
#include "support/string.h"

#include <cstdint>
#include <memory>
#include <vector>

class TKLXMapFile {
public:
    static constexpr int kMaxEntries = 32767;

    // What the last Read found.
    enum TReadStatus {
        ReadNotYet,   // no Read since the list was made
        ReadDone,     // the file's content is the list
        ReadNoFile,   // no file, an empty one, or none that opens: list left as it was
        ReadDamaged,  // not a list file, or one that ends early or holds bad values
    };

    // An empty list of the type on the file at `path` (a copy is kept).
    TKLXMapFile(const string& path, std::int16_t listType);
    // Writes the list when changed, then destroys the entries.
    ~TKLXMapFile();
    TKLXMapFile(const TKLXMapFile&) = delete;
    TKLXMapFile& operator=(const TKLXMapFile&) = delete;

    // Replaces the list by the file's content and fills the work entry from
    // the stored current index (-1 reads as 0). A file that is missing or
    // cannot be opened leaves the list as it was. A damaged one leaves the
    // list empty, and Write then refuses to put an empty list over it until
    // the list is changed by one of its own operations. False unless read.
    bool Read();
    // Nothing (true) unless Changed. Writes a new file beside the list file
    // and puts it in its place only when every byte went through: a failure
    // keeps the old file and Changed.
    bool Write();
    // Destroys every entry; false when the list was already empty.
    bool Clear();

    std::int16_t Count() const { return std::int16_t(entries_.size()); }
    bool IsValidIndex(int index) const { return index >= 0 && index < Count(); }
    // The entry at the index, or null when the index is not valid.
    TKLXMap* Entry(int index) const { return IsValidIndex(index) ? entries_[index].get() : nullptr; }
    // Index of the first entry with this title (byte comparison), or -1.
    int IndexOf(const string& title) const;

    // The sorted array itself, without the title check: takes an entry out
    // without destroying it, or puts one in at its place by title (behind
    // equal titles). Insert gives the index, or -1 when the list is full
    // (the entry is then destroyed).
    std::unique_ptr<TKLXMap> Detach(int index);
    int Insert(std::unique_ptr<TKLXMap> entry);

    // Operations of the list dialog, on the entry selected in its entry list.
    TKLXMap* GetSelectedEntry(TKLXMapControls& dialog) const;
    bool ShowEntry(TKLXMapControls& dialog);
    bool StoreEntry(TKLXMapControls& dialog);
    bool AddEntry(TKLXMapControls& dialog, const TKLXMap* model);
    bool DeleteSelected(TKLXMapControls& dialog);
    bool FillListBox(TKLXMapControls& dialog);
    bool SelectEntry(TKLXMapControls& dialog);

    const string& Path() const { return path_; }
    std::int16_t ListType() const { return listType_; }
    TReadStatus ReadStatus() const { return readStatus_; }

    // Read directly by the dialogs and the users of the list. CurrentIndex
    // may lie outside the list (a stored index is kept as it is): go
    // through Entry() or IsValidIndex().
    std::int16_t CurrentIndex = -1;
    TKLXMap WorkEntry;
    std::int16_t Changed = 0;

private:
    bool ReadFile(TFile& file, std::vector<std::unique_ptr<TKLXMap>>& entries, std::int16_t& current);
    bool WriteFile(const string& path);
    void ShowLayoutEntry(TKLXMapControls& dialog, const TPrintData& layout);
    void StoreLayoutEntry(TKLXMapControls& dialog, TPrintData& layout);
    void ReportTitleExists();

    const string path_;
    const std::int16_t listType_;
    std::vector<std::unique_ptr<TKLXMap>> entries_;
    TReadStatus readStatus_ = ReadNotYet;
    bool damaged_ = false;   // the file is damaged and the list not yet changed
};
