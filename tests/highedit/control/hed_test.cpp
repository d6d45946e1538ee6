// The .HED header: what the control takes for a document of its own.
#include <gtest/gtest.h>

#include "highedit/control/HedFile.h"

#include <cstring>
#include <string>

namespace {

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

TEST(HedHeader, TheBodyMustFillTheFileExactly)
{
    EXPECT_EQ(Header(0x01020304), std::string("HED\x1A\x01\x00\x04\x03\x02\x01", 10));
    const struct {
        std::string head;
        std::uint64_t fileSize;
        HedCheck expected;
    } cases[] = {
        {Header(5), HedHeaderSize + 5, HedCheck::Ok},
        {Header(0), HedHeaderSize, HedCheck::Ok},
        {Header(5), HedHeaderSize + 4, HedCheck::NotHed},
        {Header(5), HedHeaderSize + 6, HedCheck::NotHed},
        {Header(0xFFFFFFFF), HedHeaderSize + 0xFFFFFFFFull, HedCheck::Ok},
        {Header(0xFFFFFFFF), HedHeaderSize - 1, HedCheck::NotHed},
        {Header(5).substr(0, HedHeaderSize - 1), HedHeaderSize + 5, HedCheck::NotHed},
        {"", 0, HedCheck::NotHed},
        {"{\\rtf1 abcde", 12, HedCheck::NotHed},
        {std::string("HED\x1A\x02\x00\x05\x00\x00\x00", 10), HedHeaderSize + 5, HedCheck::WrongVersion},
        {std::string("HED\x1A\x00\x00\x05\x00\x00\x00", 10), HedHeaderSize + 5, HedCheck::WrongVersion},
        {std::string("HEX\x1A\x01\x00\x05\x00\x00\x00", 10), HedHeaderSize + 5, HedCheck::NotHed},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::PrintToString(test.head) + " in " + std::to_string(test.fileSize));
        EXPECT_EQ(Check(test.head, test.fileSize), test.expected);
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
