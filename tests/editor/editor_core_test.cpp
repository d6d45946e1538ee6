// What the editor reads from its command line, the order of the handed-over
// fields, and which records of a form-letter run print.
#include "editor/CommandLine.h"
#include "editor/FieldList.h"
#include "editor/LetterRange.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Only the number of words decides. With two words the second is taken as the mode, whether or not
// it is a number, so {"a.hed", "b.hed"} counts as file and mode just like {"...KLX1.TMP", "10"}.
TEST(CommandLine, OnlyTwoWordsAreAFileAndAMode)
{
    const std::vector<std::vector<std::string>> other = {{}, {"a.hed"}, {"a", "b", "c"}};
    for (const auto& words : other)
        EXPECT_FALSE(IsFileAndMode(words)) << words.size();
    EXPECT_TRUE(IsFileAndMode({"C:\\TEMP\\KLX1.TMP", "10"}));
    EXPECT_TRUE(IsFileAndMode({"a.hed", "b.hed"}));
}

// Leading blanks and a sign are accepted and reading stops at the first character that is no
// digit, so "10x" gives 10. Without a digit at the front the result is 0, as for "x10" or an empty
// word. A number too large for 32 bits keeps its low 32 bits: 4294967297 is 2^32 + 1 and reads as
// 1.
TEST(CommandLine, TheModeReadsAsFarAsItIsANumber)
{
    const struct {
        const char* word;
        std::int32_t mode;
    } cases[] = {
        {"1", 1},   {"4", 4},         {"9", 9},         {"10", 10},        {"b.hed", 0},
        {"", 0},    {"  3", 3},       {"+2", 2},        {"-1", -1},        {"10x", 10},
        {"x10", 0}, {"2147483647", 2147483647}, {"4294967297", 1}, {"-2147483648", std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModeNumber(c.word), c.mode) << c.word;
}

// The separator stays with the directory, so Directory + FileName gives the word back unchanged.
// Whichever separator comes last decides: in "D:\a:b\c" the backslash before c wins over the later
// colon, and in "C:ANGEBOT.HED" the colon is the only one there is.
TEST(CommandLine, AWordSplitsAtItsLastBackslashOrColon)
{
    const struct {
        const char* word;
        const char* directory;
        const char* name;
    } cases[] = {
        {"C:\\BRIEFE\\ANGEBOT.HED", "C:\\BRIEFE\\", "ANGEBOT.HED"},
        {"C:ANGEBOT.HED", "C:", "ANGEBOT.HED"},
        {"ANGEBOT.HED", "", "ANGEBOT.HED"},
        {"C:\\BRIEFE\\", "C:\\BRIEFE\\", ""},
        {"\\\\server\\share\\x.hed", "\\\\server\\share\\", "x.hed"},
        {"D:\\a:b\\c", "D:\\a:b\\", "c"},
    };
    for (const auto& c : cases) {
        const TDocumentPath path = SplitDocumentPath(c.word);
        EXPECT_EQ(path.Directory, c.directory) << c.word;
        EXPECT_EQ(path.FileName, c.name) << c.word;
    }
}

// An id is the field number plus 110, so Anrede with number 63 becomes 173. Bytes compare as
// unsigned values: "Ort" (0x4F) stands before "ort" (0x6F), and 0xC4 comes last, where a signed
// comparison would put it first. The three Name entries keep the order 0, 2, 1 in which they were
// added, hence 110, 112, 111.
TEST(FieldList, SortsByBytesAndKeepsEqualNamesInTheirOrder)
{
    TSortedFields fields;
    const struct {
        const char* name;
        std::uint16_t number;
    } added[] = {{"Ort", 3}, {"Name", 0}, {"ort", 5}, {"\xC4rger", 7}, {"Name", 2}, {"Anrede", 63}, {"Name", 1}};
    for (const auto& each : added)
        fields.AddField(each.name, each.number);
    const struct {
        const char* name;
        std::uint16_t id;
    } expected[] = {{"Anrede", 173}, {"Name", 110}, {"Name", 112}, {"Name", 111},
                    {"Ort", 113},    {"ort", 115},  {"\xC4rger", 117}};
    // The loop reads one entry per expected row, so a wrong count has to end the test here.
    ASSERT_EQ(fields.GetFieldCount(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(fields.GetFieldName(i), expected[i].name) << i;
        EXPECT_EQ(fields.GetFieldId(i), expected[i].id) << i;
    }
    fields.ClearFields();
    EXPECT_EQ(fields.GetFieldCount(), 0u);
}

// The bounds count records from 1, while Contains takes an index from 0: 2 to 3 of four records
// prints the indexes 1 and 2. Each bound is judged by itself, so 3 to 1 has no upper end and
// prints the third and fourth records. It follows that 1 to 1 prints everything and not just the
// first record.
TEST(LetterRange, ABoundOfOneOrLessIsNoBound)
{
    const struct {
        unsigned from, to;
        std::uint32_t records;
        std::vector<bool> printed;
    } cases[] = {
        {1, 32767, 3, {true, true, true}},
        {2, 3, 4, {false, true, true, false}},
        {1, 1, 3, {true, true, true}},
        {3, 1, 4, {false, false, true, true}},
        {0, 0, 2, {true, true}},
        {2, 2, 3, {false, true, false}},
        {5, 9, 3, {false, false, false}},
        {2, 32767, 3, {false, true, true}},
    };
    for (const auto& c : cases) {
        const TLetterRange range = LetterRange(c.from, c.to, c.records);
        for (std::uint32_t i = 0; i < c.records; ++i)
            EXPECT_EQ(range.Contains(i), c.printed[i]) << c.from << "-" << c.to << " record " << i;
    }
}

} // namespace
