// The .HED header: what the control takes for a document of its own.
#include <gtest/gtest.h>

#include "highedit/control/HedFile.h"

#include <cstring>
#include <string>

namespace {

// The string gets an explicit length because a header contains zero bytes, and a plain C string
// would end at the first one: a body of 5 ends in 05 00 00 00.
std::string Header(std::uint32_t bodyLength)
{
    std::uint8_t head[HedHeaderSize];
    MakeHedHeader(head, bodyLength);
    return std::string(reinterpret_cast<const char*>(head), sizeof head);
}

HedCheck Check(const std::string& head, std::uint64_t fileSize)
{
    return CheckHedHeader(reinterpret_cast<const std::uint8_t*>(head.data()), head.size(), fileSize);
}

// Byte 4 is the low byte of the version, right behind the four signature bytes. MakeHedHeader
// writes 02 00 there; this makes it 01 00 and leaves the body length alone.
std::string FirstVersion(std::uint32_t bodyLength)
{
    std::string head = Header(bodyLength);
    head[4] = 1;
    return head;
}

TEST(HedHeader, TheBodyFitsTheFile)
{
    // The body length is stored low byte first, so 0x01020304 becomes 04 03 02 01.
    EXPECT_EQ(Header(0x01020304), std::string("HED\x1A\x02\x00\x04\x03\x02\x01", 10));
    // With a header of 10 bytes, a body of 5 needs 15: the current version accepts 15 or more, the
    // first version exactly 15. The file size of 9 with the largest body guards the sum: in 32
    // bits, 10 + 0xFFFFFFFF would wrap to 9 and the file would seem to fit. WrongVersion needs a
    // right signature first; "HEX" is NotHed.
    const struct {
        std::string head;
        std::uint64_t fileSize;
        HedCheck expected;
    } cases[] = {
        {Header(5), HedHeaderSize + 5, HedCheck::Ok},
        {Header(5), HedHeaderSize + 9, HedCheck::Ok}, // sections follow
        {Header(0), HedHeaderSize, HedCheck::Ok},
        {Header(5), HedHeaderSize + 4, HedCheck::NotHed},
        {FirstVersion(5), HedHeaderSize + 5, HedCheck::Ok},
        {FirstVersion(5), HedHeaderSize + 6, HedCheck::NotHed}, // the first version's body fills the file
        {FirstVersion(5), HedHeaderSize + 4, HedCheck::NotHed},
        {Header(0xFFFFFFFF), HedHeaderSize + 0xFFFFFFFFull, HedCheck::Ok},
        {Header(0xFFFFFFFF), HedHeaderSize - 1, HedCheck::NotHed},
        {Header(5).substr(0, HedHeaderSize - 1), HedHeaderSize + 5, HedCheck::NotHed},
        {"", 0, HedCheck::NotHed},
        {"{\\rtf1 abcde", 12, HedCheck::NotHed},
        {std::string("HED\x1A\x03\x00\x05\x00\x00\x00", 10), HedHeaderSize + 5, HedCheck::WrongVersion},
        {std::string("HED\x1A\x00\x00\x05\x00\x00\x00", 10), HedHeaderSize + 5, HedCheck::WrongVersion},
        {std::string("HEX\x1A\x02\x00\x05\x00\x00\x00", 10), HedHeaderSize + 5, HedCheck::NotHed},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::PrintToString(test.head) + " in " + std::to_string(test.fileSize));
        EXPECT_EQ(Check(test.head, test.fileSize), test.expected);
    }
    std::uint32_t body = 0;
    const std::string head = Header(7);
    ASSERT_EQ(CheckHedHeader(reinterpret_cast<const std::uint8_t*>(head.data()), head.size(), 40, &body), HedCheck::Ok);
    EXPECT_EQ(body, 7u);
}

bool ReadBack(const std::string& bytes, THedExtras& extras)
{
    return ReadHedSections(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), extras);
}

TEST(HedSections, FieldsAndPageBreaksReadBackAsWritten)
{
    THedExtras extras;
    extras.Fields = {{121, 0x2C, "Name", "Frau M\xFCller"}, {7, 0xA5, "Ort", ""}};
    // Field 121 stands at two places, 3 and 60, while its name and text are kept once in Fields; a
    // place refers to its field by id.
    extras.Places = {{3, 12, 121}, {40, 3, 7}, {60, 12, 121}};
    extras.PageBreaks = {17, 4000};
    extras.Header = "{\\rtf1 Kopf {\\b fett}}";
    extras.Footer = "{\\rtf1 Seite}";
    extras.Page = {11906, 16838, 1000, 1200, 1400, 1600};
    const std::string bytes = WriteHedSections(extras);
    THedExtras back;
    ASSERT_TRUE(ReadBack(bytes, back));
    ASSERT_EQ(back.Fields.size(), 2u);
    EXPECT_EQ(back.Fields[0].Name, "Name");
    EXPECT_EQ(back.Fields[0].Text, "Frau M\xFCller");
    EXPECT_EQ(back.Fields[1].Flags, 0xA5);
    ASSERT_EQ(back.Places.size(), 3u);
    EXPECT_EQ(back.Places[1].Start, 40u);
    EXPECT_EQ(back.Places[2].Id, 121);
    EXPECT_EQ(back.PageBreaks, extras.PageBreaks);
    EXPECT_EQ(back.Header, extras.Header);
    EXPECT_EQ(back.Footer, extras.Footer);
    EXPECT_TRUE(back.Page == extras.Page);
    THedExtras none;
    EXPECT_TRUE(ReadBack(WriteHedSections(none), none));
    // A section begins with a two-byte kind and a four-byte length, so the end is kind 0 with
    // length 0: six zero bytes.
    EXPECT_EQ(WriteHedSections(none), std::string(6, '\0')) << "the end alone";

    // Every cut of the sections is refused, also one between two sections,
    // and so are places of fields nobody defined.
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
        // A cut of 6 removes exactly the end section and leaves whole sections behind, so the
        // missing end alone must make the reader refuse. A fresh object keeps one pass from seeing
        // what another read.
        THedExtras partial;
        EXPECT_FALSE(ReadBack(bytes.substr(0, bytes.size() - cut), partial)) << cut;
    }
    THedExtras stray;
    stray.Fields = {{1, 0, "a", ""}};
    stray.Places = {{0, 1, 2}};
    THedExtras read;
    EXPECT_FALSE(ReadBack(WriteHedSections(stray), read));
    // Headers and footers are whole RTF documents; the margins leave room.
    const struct {
        const char* name;
        THedExtras extras;
    } refused[] = {
        {"a header that is no RTF", {{}, {}, {}, "Kopf", "", {}}},
        {"a cut footer", {{}, {}, {}, "", "{\\rtf1 {Seite}", {}}},
        {"margins wider than the paper", {{}, {}, {}, "", "", {11906, 16838, 6000, 5906, 0, 0}}},
        {"margins higher than the paper", {{}, {}, {}, "", "", {11906, 16838, 0, 0, 9000, 7838}}},
    };
    for (const auto& test : refused) {
        THedExtras back;
        EXPECT_FALSE(ReadBack(WriteHedSections(test.extras), back)) << test.name;
    }
    // A kind of section a later version adds is passed over.
    std::string later("\x09\x00\x02\x00\x00\x00xy", 8);
    THedExtras skipped;
    EXPECT_TRUE(ReadBack(later + bytes, skipped));
    EXPECT_EQ(skipped.Fields.size(), 2u);
}

TEST(RtfGroups, AWholeDocumentClosesItsFirstGroupAtTheEnd)
{
    // An escaped brace is text, so "a\}" leaves the first group open. A line end may follow the
    // closing brace, but neither text nor another brace may.
    const struct {
        const char* rtf;
        bool whole;
    } cases[] = {
        {"{\\rtf1 a}", true},
        {"{\\rtf1 {\\b a} \\{ b \\} }\r\n", true},
        {"{\\rtf1 {\\b a}", false},
        {"{\\rtf1 a}}", false},
        {"{\\rtf1 a} b", false},
        {"{\\rtf1 a\\}", false},
        {"", false},
    };
    for (const auto& test : cases) {
        TRtfGroups groups;
        // Fed in two pieces, as a stream comes.
        const std::size_t half = std::strlen(test.rtf) / 2;
        // The nesting depth must survive between the calls: the second case is split after 12
        // characters, with two groups open, and the second piece has to close both.
        groups.Feed(test.rtf, half);
        groups.Feed(test.rtf + half, std::strlen(test.rtf) - half);
        EXPECT_EQ(groups.Whole(), test.whole) << test.rtf;
    }
}

TEST(HedHeader, RtfStartsWithItsGroup)
{
    for (const char* rtf : {"{\\rtf1\\ansi x}", "{\\rtf"})
        EXPECT_TRUE(StartsAsRtf(rtf, std::strlen(rtf))) << rtf;
    for (const char* other : {"", "{\\rt", " {\\rtf1", "{\\RTF1", "Text"})
        EXPECT_FALSE(StartsAsRtf(other, std::strlen(other))) << other;
}

} // namespace
