/*
 * Reads and writes what surrounds the RTF body of a document: the fixed header before it and the
 * sections after it. Reading cuts the bytes into sections, gives each known one a reader confined
 * to its content, and succeeds only at an empty end section that uses up the bytes. Writing
 * follows the same order of values, so a change on one side needs its match on the other. The
 * header check yields the body length, from which a caller finds where the sections start.
 */
#include "highedit/control/HedFile.h"

#include "support/ByteOrder.h"

#include <cstring>

namespace {

constexpr std::uint8_t Signature[4] = {'H', 'E', 'D', 0x1A};

// Reads numbers and texts off the bytes, never past their end.
class TReader {
public:
    TReader(const std::uint8_t* bytes, std::size_t size) : at_(bytes), left_(size) {}
    bool Done() const { return left_ == 0; }
    const std::uint8_t* Rest() const { return at_; }
    std::size_t Left() const { return left_; }
    bool U16(std::uint16_t& value) { return Take(2, [&](const std::uint8_t* p) { value = GetU16(p); }); }
    bool U32(std::uint32_t& value) { return Take(4, [&](const std::uint8_t* p) { value = GetU32(p); }); }
    bool Text(std::size_t length, std::string& text)
    {
        return Take(length, [&](const std::uint8_t* p) { text.assign(reinterpret_cast<const char*>(p), length); });
    }
    // The next n bytes as a reader of their own.
    bool Part(std::size_t n, TReader& part)
    {
        return Take(n, [&](const std::uint8_t* p) { part = TReader(p, n); });
    }

private:
    // The length is compared with what is left before the pointer moves, so a huge length from the
    // file cannot carry it past the end. A read that fails leaves both the reader and the target
    // value unchanged; one of 0 bytes succeeds even at the end.
    template <class Use>
    bool Take(std::size_t n, Use use)
    {
        if (n > left_)
            return false;
        use(at_);
        at_ += n;
        left_ -= n;
        return true;
    }
    const std::uint8_t* at_;
    std::size_t left_;
};

// The chain stops at the first value that fails, and each length is read before the text it
// measures. A field named "ab" with the text "xyz" takes 2 + 2 + 2 + 2 + 4 + 3 = 15 bytes.
bool ReadField(TReader& in, THedField& field)
{
    std::uint16_t nameLength = 0;
    std::uint32_t textLength = 0;
    return in.U16(field.Id) && in.U16(field.Flags) && in.U16(nameLength) && in.Text(nameLength, field.Name)
           && in.U32(textLength) && in.Text(textLength, field.Text);
}

bool IsDefined(const THedExtras& extras, std::uint16_t id)
{
    for (const THedField& field : extras.Fields)
        if (field.Id == id)
            return true;
    return false;
}

bool ReadFields(TReader in, THedExtras& extras)
{
    std::uint16_t fields = 0;
    if (!in.U16(fields))
        return false;
    extras.Fields.resize(fields);
    for (THedField& field : extras.Fields)
        if (!ReadField(in, field))
            return false;
    std::uint32_t places = 0;
    if (!in.U32(places))
        return false;
    // The list grows as places are read and is not sized from the count, so a false count of
    // billions fails once the content runs out, at 10 bytes a place.
    for (std::uint32_t i = 0; i < places; ++i) {
        THedPlace place;
        // The definitions come first in the section, so the id can be looked up here.
        if (!in.U32(place.Start) || !in.U32(place.Length) || !in.U16(place.Id) || !IsDefined(extras, place.Id))
            return false;
        extras.Places.push_back(place);
    }
    // Bytes left over mean that the counts and the section's length disagree.
    return in.Done();
}

bool ReadPageBreaks(TReader in, THedExtras& extras)
{
    std::uint32_t count = 0;
    if (!in.U32(count))
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t at = 0;
        if (!in.U32(at))
            return false;
        extras.PageBreaks.push_back(at);
    }
    return in.Done();
}

// A header's or footer's RTF: a whole document.
bool ReadBand(const TReader& in, std::string& band)
{
    const auto* bytes = reinterpret_cast<const char*>(in.Rest());
    if (!bytes)
        return false;
    if (!StartsAsRtf(bytes, in.Left()))
        return false;
    // The start alone does not show a cut: "{\rtf1 a" passes the test above but leaves its group
    // open and fails here.
    TRtfGroups groups;
    groups.Feed(bytes, in.Left());
    if (!groups.Whole())
        return false;
    band.assign(bytes, in.Left());
    return true;
}

bool ReadPage(TReader in, THedPage& page)
{
    if (!in.U16(page.PaperWidth) || !in.U16(page.PaperHeight) || !in.U16(page.LeftMargin) || !in.U16(page.RightMargin)
        || !in.U16(page.TopMargin) || !in.U16(page.BottomMargin) || !in.Done())
        return false;
    // The sums are made as int, so margins of 40000 and 40000 give 80000 and do not wrap. An
    // all-zero page fails, as 0 < 0 is false; the writer therefore leaves such a page out.
    return page.LeftMargin + page.RightMargin < page.PaperWidth && page.TopMargin + page.BottomMargin < page.PaperHeight;
}

void Put16(std::string& out, std::uint16_t value)
{
    std::uint8_t bytes[2];
    PutU16(bytes, value);
    out.append(reinterpret_cast<const char*>(bytes), 2);
}

void Put32(std::string& out, std::uint32_t value)
{
    std::uint8_t bytes[4];
    PutU32(bytes, value);
    out.append(reinterpret_cast<const char*>(bytes), 4);
}

// The length counts the content alone, without the 6 bytes of kind and length before it.
void PutSection(std::string& out, HedSection kind, const std::string& content)
{
    Put16(out, std::uint16_t(kind));
    Put32(out, std::uint32_t(content.size()));
    out += content;
}

std::string FieldsContent(const THedExtras& extras)
{
    std::string out;
    Put16(out, std::uint16_t(extras.Fields.size()));
    for (const THedField& field : extras.Fields) {
        Put16(out, field.Id);
        Put16(out, field.Flags);
        Put16(out, std::uint16_t(field.Name.size()));
        out += field.Name;
        Put32(out, std::uint32_t(field.Text.size()));
        out += field.Text;
    }
    Put32(out, std::uint32_t(extras.Places.size()));
    for (const THedPlace& place : extras.Places) {
        Put32(out, place.Start);
        Put32(out, place.Length);
        Put16(out, place.Id);
    }
    return out;
}

} // namespace

bool ReadHedSections(const std::uint8_t* bytes, std::size_t size, THedExtras& extras)
{
    TReader in(bytes, size);
    // Each round takes at least 6 bytes or fails, so the loop ends on any input. Bytes that run
    // out before an end section, or none at all, give false.
    for (;;) {
        std::uint16_t kind = 0;
        std::uint32_t length = 0;
        TReader content(nullptr, 0);
        if (!in.U16(kind) || !in.U32(length) || !in.Part(length, content))
            return false;
        // A kind without a case here just goes on to the next round: taking its content has
        // already moved the reader past it.
        switch (HedSection(kind)) {
        case HedSection::End:
            return length == 0 && in.Done();
        case HedSection::Fields:
            if (!ReadFields(content, extras))
                return false;
            break;
        case HedSection::PageBreaks:
            if (!ReadPageBreaks(content, extras))
                return false;
            break;
        case HedSection::Header:
            if (!ReadBand(content, extras.Header))
                return false;
            break;
        case HedSection::Footer:
            if (!ReadBand(content, extras.Footer))
                return false;
            break;
        case HedSection::Page:
            if (!ReadPage(content, extras.Page))
                return false;
            break;
        }
    }
}

// Parts that are empty get no section, and places are written only along with definitions, which
// they need to be read back. Empty extras still give the end section, 6 zero bytes.
std::string WriteHedSections(const THedExtras& extras)
{
    std::string out;
    if (!extras.Fields.empty())
        PutSection(out, HedSection::Fields, FieldsContent(extras));
    if (!extras.PageBreaks.empty()) {
        std::string breaks;
        Put32(breaks, std::uint32_t(extras.PageBreaks.size()));
        for (std::uint32_t at : extras.PageBreaks)
            Put32(breaks, at);
        PutSection(out, HedSection::PageBreaks, breaks);
    }
    if (!extras.Header.empty())
        PutSection(out, HedSection::Header, extras.Header);
    if (!extras.Footer.empty())
        PutSection(out, HedSection::Footer, extras.Footer);
    if (extras.Page != THedPage{}) {
        std::string page;
        for (std::uint16_t value : {extras.Page.PaperWidth, extras.Page.PaperHeight, extras.Page.LeftMargin,
                                    extras.Page.RightMargin, extras.Page.TopMargin, extras.Page.BottomMargin})
            Put16(page, value);
        PutSection(out, HedSection::Page, page);
    }
    PutSection(out, HedSection::End, {});
    return out;
}

// The version is judged before the length, so a file of an unknown version is reported as such
// whatever its length says. bodyLength is set only when the answer is Ok.
HedCheck CheckHedHeader(const std::uint8_t* head, std::size_t headSize, std::uint64_t fileSize,
                        std::uint32_t* bodyLength)
{
    if (headSize < HedHeaderSize || std::memcmp(head, Signature, sizeof Signature) != 0)
        return HedCheck::NotHed;
    const std::uint16_t version = GetU16(head + 4);
    if (version != HedVersion && version != HedFirstVersion)
        return HedCheck::WrongVersion;
    const std::uint32_t length = GetU32(head + 6);
    // Keeps the unsigned subtraction below from wrapping.
    if (fileSize < HedHeaderSize)
        return HedCheck::NotHed;
    // The first version's body fills the file exactly; the sections of the
    // later one follow the body. A cut or padded file is no document of ours.
    const std::uint64_t rest = fileSize - HedHeaderSize;
    // In a file of 110 bytes the rest is 100: the first version needs a length of exactly 100, the
    // later one takes any up to 100.
    if (version == HedFirstVersion ? length != rest : length > rest)
        return HedCheck::NotHed;
    if (bodyLength)
        *bodyLength = length;
    return HedCheck::Ok;
}

// The version written is the current one, so sections, at least the end, must follow the body.
void MakeHedHeader(std::uint8_t (&head)[HedHeaderSize], std::uint32_t bodyLength)
{
    std::memcpy(head, Signature, sizeof Signature);
    PutU16(head + 4, HedVersion);
    PutU32(head + 6, bodyLength);
}

bool StartsAsRtf(const char* bytes, std::size_t size)
{
    static constexpr char Start[] = "{\\rtf";
    // sizeof counts the closing NUL, so 5 bytes are compared.
    return size >= sizeof Start - 1 && std::memcmp(bytes, Start, sizeof Start - 1) == 0;
}

// The state lives in the object, so a document may be fed in pieces cut anywhere, even between a
// backslash and the byte after it. "{a{b}}" takes the depth through 1, 2, 1 and 0, which closes
// the document.
void TRtfGroups::Feed(const char* bytes, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        const char c = bytes[i];
        if (closed_) {
            // Line ends and NULs after the document are what writers leave.
            if (c != '\r' && c != '\n' && c != '\0')
                overrun_ = true;
            continue;
        }
        // The byte after a backslash is passed over, so "\{" opens no group, while in "\\}" the
        // second backslash is the one passed over and the brace counts.
        if (escaped_) {
            escaped_ = false;
            continue;
        }
        if (c == '\\')
            escaped_ = true;
        else if (c == '{')
            ++depth_;
        else if (c == '}') {
            if (depth_ == 0)
                overrun_ = true;
            else if (--depth_ == 0)
                closed_ = true;
        }
    }
}
