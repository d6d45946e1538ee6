// The data object of a named definition: the uniform operations a list uses
// to set defaults, read, write and copy its entries' data, whatever they are.
#pragma once

class TFile;
class string;

// Reads a counted string of a list file. The writer stores the characters
// before a text's first zero byte, so a stored text that holds one is damage.
bool ReadListText(string& text, TFile& file);

class TNoCommonData {
public:
    TNoCommonData() = default;
    virtual ~TNoCommonData() { Release(); }

    virtual void SetDefaults() {}
    // Called by every destructor; nothing to give back here.
    virtual void Release() {}
    // Read the current or the older 32-field stored form at the file's
    // position; false when the file ends inside it or holds a value it
    // cannot hold (the file's error state is then set).
    virtual bool Read(TFile&) { return true; }
    virtual bool ReadOld(TFile&) { return true; }
    // Writes the current stored form; false when a write failed.
    virtual bool Write(TFile&) const { return true; }
    // Copies the content of another object of the same class; a null or
    // foreign object copies nothing.
    virtual void CopyFrom(const TNoCommonData*) {}

protected:
    // Derived classes copy member-wise inside CopyFrom.
    TNoCommonData(const TNoCommonData&) = default;
    TNoCommonData& operator=(const TNoCommonData&) = default;
};
