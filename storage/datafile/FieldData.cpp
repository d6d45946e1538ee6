/*
 * Moves one field's value between memory, its stored bytes and the text that calculations see.
 * Reading and writing keep one order: name, text, picture flag, then perhaps an embedded bitmap.
 * The layout's type and flags decide whether that last part exists, so a value must be read with
 * the layout settings it was written with. Assigned numbers and dates pass through one normalising
 * routine, which number output uses again. Some functions answer from the raw bytes, which spares
 * building a value.
 */
#include "storage/datafile/FieldData.h"

#include "calc/ErrDefs.h"
#include "image/EmbeddedBitmap.h"
#include "image/LoadPicture.h"
#include "storage/utils/FileLookup.h"
#include "storage/utils/PackedDate.h"
#include "support/ByteOrder.h"
#include "support/Number.h"
#include "support/TDate.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool HasPicture(const KLXFieldData& value) { return value.Picture && value.Picture->Block(); }

// A Bild value that is not linked by file name carries its picture inside
// the record.
bool EmbedsPicture(const KLXFieldData& value, const KLXFieldInfoStruct& layout)
{
    return layout.Type == FieldPicture && !layout.Has(FieldFlag::Linked) && HasPicture(value);
}

// The name, the text and the picture flag through put(bytes, n): in one
// piece when they are short, as most values are.
template <class Put> bool PutStoredForm(const KLXFieldData& value, Put put)
{
    // With the name "ab", the text "x" and no picture the result is 02 00 61 62 01 00 78 00, each
    // length with its low byte first.
    const string* const texts[2] = {&value.Name, &value.Text};
    std::size_t n[2];
    for (int i = 0; i < 2; ++i)
        n[i] = std::min(std::strlen(texts[i]->c_str()), MaxStoredText);
    // A linked picture sets the flag too although no bitmap follows, so a reader needs the layout
    // as well to know what comes next.
    const std::uint8_t flag = HasPicture(value) ? 1 : 0;
    std::uint8_t piece[256];
    // The 5 covers two length words and the flag, so up to 251 characters in total go out in one
    // call.
    if (n[0] + n[1] + 5 > sizeof piece) {
        for (int i = 0; i < 2; ++i) {
            const std::uint8_t length[2] = {std::uint8_t(n[i]), std::uint8_t(n[i] >> 8)};
            if (!put(length, 2) || !put(texts[i]->c_str(), n[i]))
                return false;
        }
        return put(&flag, 1);
    }
    std::uint8_t* at = piece;
    for (int i = 0; i < 2; ++i) {
        *at++ = std::uint8_t(n[i]);
        *at++ = std::uint8_t(n[i] >> 8);
        std::memcpy(at, texts[i]->c_str(), n[i]);
        at += n[i];
    }
    *at++ = flag;
    return put(piece, std::size_t(at - piece));
}

// A counted string from the buffer; empty and false when it cannot be read
// whole. A zero byte inside ends the text.
bool ReadCounted(TReadWriteCache& buffer, string& out)
{
    std::uint8_t length[2];
    if (buffer.Read(length, 2) != 2) {
        out = string();
        return false;
    }
    // All n bytes are consumed even when a zero ends the text early, so the next item is still
    // read from its proper place.
    const std::int32_t n = length[0] | length[1] << 8;
    if (const std::uint8_t* bytes = buffer.Take(n)) {
        const void* zero = std::memchr(bytes, 0, std::size_t(n));
        const std::size_t kept = zero ? std::size_t(static_cast<const std::uint8_t*>(zero) - bytes) : std::size_t(n);
        out.str().assign(reinterpret_cast<const char*>(bytes), kept);
        return true;
    }
    std::string characters(std::size_t(n), '\0');
    if (buffer.Read(characters.data(), n) != n) {
        out = string();
        return false;
    }
    characters.resize(std::strlen(characters.c_str()));
    out = string(std::move(characters));
    return true;
}

// Today as day.month.year without leading zeros.
string TodayText()
{
    const TDate today;
    string text;
    return DateToString(MakePackedDate(today.Year(), int(today.Month()), int(today.Day())), text);
}

// Normalises text by the layout's type; true when it changed.
bool NormalizeText(string& text, const KLXFieldInfoStruct& layout)
{
    // An empty text stays empty: neither a zero nor today's date is put in its place. GetText
    // supplies the "0" for numbers itself.
    if (text.is_null())
        return false;
    switch (layout.Type) {
    case FieldDate:
        if (TextToDate(text.c_str()) != NoDate)
            return false;
        text = TodayText();
        return true;
    case FieldNumber: {
        // With two decimals "2.5" becomes "2.50". A layout asking for 25 decimals gets 18.
        const int decimals = std::min<int>(layout.Decimals, MaxNumberDecimals);
        std::string printed = FormatFixed(ParseDecimal(text.c_str()), decimals);
        if (printed == text.str())
            return false;
        text = string(std::move(printed));
        return true;
    }
    default:
        return false;
    }
}

void LoadLinkedText(KLXFieldData& value, const char* reference)
{
    // The file is read into a separate string, so the text stored in the record remains when the
    // file cannot be found or read.
    string content;
    if (ResolveFilePath(value.Name, reference) && ReadTextFile(content, value.Name.c_str()))
        value.Text = content;
}

void LoadLinkedPicture(KLXFieldData& value, const char* reference)
{
    if (!ResolveFilePath(value.Name, reference))
        return;
    // The loader turns the name into upper case in place.
    DibBlock block = GETHANDLEFROMFILE(value.Name.str().data());
    if (block)
        value.Picture = std::make_unique<TDib>(std::move(block));
}

void ReadEmbeddedPicture(KLXFieldData& value, TReadWriteCache& buffer)
{
    // The bitmap reader works on a file, not on the buffer. If no file or bitmap comes back,
    // Picture stays null and ReadValue still returns true.
    TFile* file = buffer.DirectFile();
    if (!file)
        return;
    DibBlock block = ReadEmbeddedBitmap(*file);
    if (block)
        value.Picture = std::make_unique<TDib>(std::move(block));
}

}  // namespace

KLXFieldData& KLXFieldData::operator=(const KLXFieldData& other)
{
    if (this == &other)
        return *this;
    Name = other.Name;
    Text = other.Text;
    // The duplicate gives each value a block of its own to release. When duplicating fails, this
    // value ends up without a picture instead of keeping its old one.
    std::unique_ptr<TDib> copy;
    if (HasPicture(other)) {
        DibBlock block = DuplicateGlobal(other.Picture->Block());
        if (block)
            copy = std::make_unique<TDib>(std::move(block));
    }
    Picture = std::move(copy);
    return *this;
}

void KLXFieldData::Clear()
{
    Picture.reset();
    Name = string();
    Text = string();
}

bool KLXFieldData::WriteValue(TReadWriteCache& buffer, const KLXFieldInfoStruct& layout) const
{
    auto put = [&buffer](const void* bytes, std::size_t n) {
        return buffer.Write(bytes, std::int32_t(n)) == std::int32_t(n);
    };
    if (!PutStoredForm(*this, put))
        return false;
    if (!EmbedsPicture(*this, layout))
        return true;
    TFile* file = buffer.DirectFile();
    return file && WriteEmbeddedBitmap(*file, Picture.get());
}

bool KLXFieldData::WriteValueDirect(TFile& file, const KLXFieldInfoStruct& layout) const
{
    auto put = [&file](const void* bytes, std::size_t n) { return file.Write(bytes, n) == n; };
    if (!PutStoredForm(*this, put))
        return false;
    return !EmbedsPicture(*this, layout) || WriteEmbeddedBitmap(file, Picture.get());
}

bool KLXFieldData::ReadValue(TReadWriteCache& buffer, const KLXFieldInfoStruct& layout, bool load,
                             const char* reference)
{
    // A value object can be read into repeatedly, so the picture of an earlier record must go
    // before any early return.
    Picture.reset();
    if (!ReadCounted(buffer, Name)) {
        Text = string();
        return false;
    }
    if (!ReadCounted(buffer, Text))
        return false;
    std::uint8_t flag = 0;
    if (buffer.Read(&flag, 1) != 1)
        return false;
    const bool linked = layout.Has(FieldFlag::Linked);
    if (layout.Type == FieldTextDocument && linked && load && !Name.is_null())
        LoadLinkedText(*this, reference);
    // An embedded bitmap is read whatever load says; load governs linked files alone. For a linked
    // Bild the flag is not consulted.
    if (layout.Type == FieldPicture) {
        if (linked && load && !Name.is_null())
            LoadLinkedPicture(*this, reference);
        else if (!linked && flag == 1)
            ReadEmbeddedPicture(*this, buffer);
    }
    return true;
}

bool KLXFieldData::Normalize(string& target, bool own, const KLXFieldInfoStruct& layout)
{
    return NormalizeText(own ? Text : target, layout);
}

std::string_view StoredText(const std::uint8_t* bytes)
{
    // A name of 2 bytes puts the text's length word at 4 and its characters at 6. The returned
    // view points into bytes and is valid only as long as they are.
    const std::size_t at = 2 + std::size_t(GetU16(bytes));
    const auto text = reinterpret_cast<const char*>(bytes + at + 2);
    const std::size_t n = GetU16(bytes + at);
    const void* zero = std::memchr(text, 0, n);
    return {text, zero ? std::size_t(static_cast<const char*>(zero) - text) : n};
}

bool KLXFieldData::TextAsStored(const KLXFieldInfoStruct& layout)
{
    switch (layout.Type) {
    case FieldPicture:
    case FieldTextDocument:
    case FieldDate:
    case FieldNumber:
    case FieldLogical:
        return false;
    default:
        return layout.IsUsed();
    }
}

const char* KLXFieldData::GetText(string& out, const KLXFieldInfoStruct& layout) const
{
    if (!layout.IsUsed())
        return QX_ErrDefs::errBadFieldIndex;
    if (TextAsStored(layout)) {
        out = Text;
        return nullptr;
    }
    switch (layout.Type) {
    case FieldPicture:
        out = Name;
        break;
    case FieldTextDocument:
        out = layout.Has(FieldFlag::RtfFormat) ? Name : Text;
        break;
    case FieldDate:
        out = string(std::to_string(TextToDate(Text.c_str())));
        break;
    case FieldNumber:
        if (Text.is_null()) {
            out = string("0");
        } else {
            // A copy is printed with the layout's decimals, as the value read may not have them
            // and this method must not change it.
            string number = Text;
            NormalizeText(number, layout);
            out = std::move(number);
        }
        break;
    case FieldLogical:
        // Only the leading whole number counts: "-1" gives "1", while "0.5" and "abc" give "0".
        out = string(std::strtol(Text.c_str(), nullptr, 10) != 0 ? "1" : "0");
        break;
    }
    return nullptr;
}

const char* KLXFieldData::SetText(const string& text, const KLXFieldInfoStruct& layout)
{
    if (!layout.Has(FieldFlag::Assignable))
        return QX_ErrDefs::errReadOnlyField;
    if (!layout.IsUsed())
        return QX_ErrDefs::errBadFieldIndex;
    if (layout.Type == FieldPicture || layout.Type == FieldTextDocument) {
        Name = text;
    } else {
        Text = text;
        NormalizeText(Text, layout);
    }
    return nullptr;
}

std::int32_t RewrittenAsStored(const std::uint8_t* bytes, std::int32_t available, const KLXFieldInfoStruct& layout)
{
    // Must come first: it proves that both length words and the flag lie within available, which
    // the reads below rely on.
    if (!StoredFormFits(bytes, available))
        return 0;
    const std::size_t name = GetU16(bytes);
    const std::uint8_t* text = bytes + 2 + name;
    const std::size_t length = GetU16(text);
    const std::uint8_t* flag = text + 2 + length;
    if (name > MaxStoredText || length > MaxStoredText || std::memchr(bytes + 2, 0, name) ||
        std::memchr(text + 2, 0, length) || *flag != 0)
        return 0;
    // Loading can replace the text or alter the name, so the bytes could come out differently. An
    // empty name loads nothing and passes.
    const bool loads = layout.Has(FieldFlag::Linked) && name > 0 &&
                       (layout.Type == FieldPicture || layout.Type == FieldTextDocument);
    return loads ? 0 : std::int32_t(flag + 1 - bytes);
}

bool IsSortKeyField(const KLXSortOrder& order, std::int16_t field)
{
    // Negative numbers are rejected before the cast, which would turn -1 into 65535.
    return field >= 0 && std::find(std::begin(order.field), std::end(order.field), std::uint16_t(field))
        != std::end(order.field);
}

std::int16_t FindFirstUsedField(const KLXFieldInfoStruct* const* layouts, std::int16_t count)
{
    // A count of zero or less skips the loop and gives -1; null layouts are passed over.
    const int n = std::min<int>(count, 64);
    for (int i = 0; i < n; ++i)
        if (layouts[i] && layouts[i]->IsUsed())
            return std::int16_t(i);
    return -1;
}
