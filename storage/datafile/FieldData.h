// The value of one field of one record: a file name, a text and a picture.
// Which of them carries the value depends on the field's type:
//
//   type              name               text
//   Text, Liste       -                  the text, the chosen entry
//   Text-Dokument     the document file  the document's text
//   Logisch           -                  a number: 0 (or none) no, else yes
//   Zahl              -                  a number in C notation, '.' as point
//   Bild              the picture file   -
//   Datum             -                  day.month.year
//
// Stored form inside a record's value area:
//
//   size   content
//   2 + n  name as a counted string (u16 n, n characters, no terminator)
//   2 + m  text as a counted string
//   1      u8 picture flag: 1 when the value held a picture
//   rest   only for a Bild whose layout has the Linked flag clear and that
//          holds a picture: the embedded bitmap (image/EmbeddedBitmap.h)
//
// Texts longer than MaxStoredText characters are stored cut there, so that
// the length word always holds them.
#pragma once

#include "image/TDib.h"
#include "storage/datafile/FieldInfo.h"
#include "storage/datafile/ReadWriteCache.h"
#include "storage/index/SortIndex.h"
#include "support/ByteOrder.h"
#include "support/TFile.h"
#include "support/string.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

// The longest name or text a stored value holds.
constexpr std::size_t MaxStoredText = 65534;
// The most decimals a Zahl value is written with.
constexpr int MaxNumberDecimals = 18;

class KLXFieldData {
public:
    string Name;
    string Text;
    std::unique_ptr<TDib> Picture;  // owned; null when there is none

    KLXFieldData() = default;
    KLXFieldData(const KLXFieldData& other) { *this = other; }
    KLXFieldData(KLXFieldData&&) noexcept = default;
    // Copies both texts and takes a picture of its own.
    KLXFieldData& operator=(const KLXFieldData& other);
    KLXFieldData& operator=(KLXFieldData&&) noexcept = default;

    void Clear();
    bool IsEmpty() const { return Name.is_null() && Text.is_null() && !Picture; }
    friend void swap(KLXFieldData& a, KLXFieldData& b) noexcept
    {
        a.Name.str().swap(b.Name.str());
        a.Text.str().swap(b.Text.str());
        a.Picture.swap(b.Picture);
    }

    // The stored form through the buffer, or straight to a file. True when
    // every byte was written (a picture that cannot be written is false).
    bool WriteValue(TReadWriteCache& buffer, const KLXFieldInfoStruct& layout) const;
    bool WriteValueDirect(TFile& file, const KLXFieldInfoStruct& layout) const;

    // Reads the stored form and, with load, the linked content: the text of
    // a Text-Dokument and the picture of a Bild from the file the name
    // gives, found beside reference (the data file's path; null: not
    // looked for). A name or text that cannot be read whole becomes empty
    // and the result is false.
    bool ReadValue(TReadWriteCache& buffer, const KLXFieldInfoStruct& layout, bool load, const char* reference);

    // Zahl: the number printed again with the layout's decimals; Datum: a
    // text holding no date becomes today's date. Works on the value's own
    // text when own is true, else on target. True when the text changed.
    bool Normalize(string& target, bool own, const KLXFieldInfoStruct& layout);

    // The value as text by the layout's type; an error text of the
    // calculation language, or null.
    const char* GetText(string& out, const KLXFieldInfoStruct& layout) const;
    // Whether GetText gives the text as read, so that it can be taken
    // straight from the stored form (StoredText).
    static bool TextAsStored(const KLXFieldInfoStruct& layout);
    // Assigns a text as a calculation does; an error text, or null.
    const char* SetText(const string& text, const KLXFieldInfoStruct& layout);
};

// The text of the stored form at bytes (one StoredFormFits takes), up to
// its first zero byte, as ReadValue reads it.
std::string_view StoredText(const std::uint8_t* bytes);

// Whether the name, text and picture flag of the stored form at bytes lie
// within the first available bytes: then ReadValue reads them from there.
inline bool StoredFormFits(const std::uint8_t* bytes, std::int32_t available)
{
    std::int32_t at = 0;
    for (int counted = 0; counted < 2; ++counted) {
        if (available - at < 2)
            return false;
        at += 2 + GetU16(bytes + at);
    }
    return at < available;
}

// The length of the stored form at bytes, within the first available
// bytes, when writing what ReadValue makes of it gives these very bytes
// again; 0 when it may not: a name or text cut at a zero byte or longer
// than MaxStoredText, a picture flag other than 0, or a linked Bild or
// Text-Dokument whose file ReadValue would load.
std::int32_t RewrittenAsStored(const std::uint8_t* bytes, std::int32_t available, const KLXFieldInfoStruct& layout);

// Whether field is one of the sort order's four key fields.
bool IsSortKeyField(const KLXSortOrder& order, std::int16_t field);
// The first index below count whose layout is in use, or -1.
std::int16_t FindFirstUsedField(const KLXFieldInfoStruct* const* layouts, std::int16_t count);
