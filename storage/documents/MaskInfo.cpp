/*
 * Reads, writes, copies and compares mask templates. Read fills local buffers and moves them into
 * the members once the last layout has arrived, so a half-read template never mixes with the old
 * content. Write knows just the current form: a previous-version template that is read and written
 * again comes out with the current tag and 64 layouts.
 */
#include "storage/documents/MaskInfo.h"

#include "storage/utils/ResString.h"
#include "support/Collate.h"

#include <cstring>

namespace {

constexpr std::uint16_t MaskTitleId = 2717;  // "Maske"

// A text of a fixed field, ended at the field's last byte at the latest.
void TakeText(char* to, const char* from, std::size_t size)
{
    std::memcpy(to, from, size);
    // A text that fills the whole field loses its last character here; without this the title
    // comparisons could run past the array.
    to[size - 1] = 0;
}

} // namespace

TKLXMaskInfo::TKLXMaskInfo() : Layouts(FieldCount)
{
    std::memcpy(Tag, KLXTag, sizeof Tag);
}

TKLXMaskInfo& TKLXMaskInfo::operator=(const TKLXMaskInfo& other)
{
    if (this != &other) {
        std::memcpy(Title, other.Title, sizeof Title);
        std::memcpy(Description, other.Description, sizeof Description);
        Layouts = other.Layouts;
    }
    return *this;
}

void TKLXMaskInfo::TakeFieldLayouts(const std::array<KLXFieldInfoStruct, KLXFieldCount>& layouts)
{
    std::memset(Title, 0, sizeof Title);
    std::memset(Description, 0, sizeof Description);
    string title = LoadResString(MaskTitleId);
    // strncpy adds no terminator when the resource text has 31 characters or more; the zeroed last
    // byte provides it.
    std::strncpy(Title, title.c_str(), sizeof Title - 1);
    Layouts.assign(layouts.begin(), layouts.end());
}

bool TKLXMaskInfo::operator==(const TKLXMaskInfo& other) const
{
    // Layouts and description play no part, so two different templates whose titles collate alike
    // count as equal.
    return CollateCompare(Title, other.Title) == 0;
}

bool TKLXMaskInfo::operator<(const TKLXMaskInfo& other) const
{
    return CollateCompare(Title, other.Title) < 0;
}

bool TKLXMaskInfo::Write(TFile& file)
{
    std::memcpy(Tag, KLXTag, sizeof Tag);
    bool ok = file.Write(Tag, sizeof Tag) == sizeof Tag &&
              file.Write(Title, sizeof Title) == sizeof Title &&
              file.Write(Description, sizeof Description) == sizeof Description;
    for (int i = 0; ok && i < FieldCount; ++i)
        ok = WriteFieldInfo(Layouts[i], file);
    return ok;
}

bool TKLXMaskInfo::Read(TFile& file)
{
    std::uint8_t tag[4] = {};
    bool whole = file.Read(tag, sizeof tag) == sizeof tag;
    // Stored before the check because IsValid() looks at the member; a foreign tag therefore stays
    // in Tag after the failure.
    std::memcpy(Tag, tag, sizeof Tag);
    if (!whole || !IsValid())
        return false;
    char title[TitleSize];
    char description[DescriptionSize];
    std::vector<KLXFieldInfoStruct> layouts = Layouts;
    int count = IsPreviousTag(tag) ? PreviousFieldCount : FieldCount;
    whole = file.Read(title, sizeof title) == sizeof title &&
            file.Read(description, sizeof description) == sizeof description;
    for (int i = 0; whole && i < count; ++i)
        whole = ReadFieldInfo(layouts[i], file);
    if (!whole) {
        std::memset(Tag, 0, sizeof Tag);
        return false;
    }
    TakeText(Title, title, sizeof Title);
    TakeText(Description, description, sizeof Description);
    Layouts = std::move(layouts);
    return true;
}

bool TKLXMaskInfo::IsValid() const
{
    return IsCurrentTag(Tag) || IsPreviousTag(Tag);
}
