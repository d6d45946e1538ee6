/*
 * Checks the writer and the reader of the merge file against each other and against bytes built by
 * hand. The file holds the template path, the number of fields and the fields, and for printing
 * also the number of records and their values. It has no index, so the reader's calls must follow
 * this order. Both sides collect their faults as flags: the writer cuts what is too long or too
 * many, while the reader cuts long texts but stops at short data or numbers out of range.
 */
#include "exchange/mergefile/KLXMergeFile.h"
#include "support/TempDir.h"
#include "tests/exchange/mergefile/MergeBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Expected = MergeBytes;

// Built from the iterators, so the NULs inside the bytes are kept and compared as well.
std::string AsText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

const std::string Template = "C:\\BRIEFE\\M\xC4RZ.HED";  // Windows-1252 umlaut
// The numbers have gaps on purpose: values must be written with the number of their field, not
// with their position. 63 is the highest number the reader accepts.
const std::vector<KLXMergeEntry> Fields = {{"Name", 0}, {"Stra\xDF" "e", 3}, {"Datum", 63}};

TEST(MergeWriter, WritesTheLayoutByteForByte)
{
    KLXMergeWriter names(Template, Fields, false);
    Expected nine;
    nine.Str(Template).U16(3).Entry("Name", 0).Entry("Stra\xDF" "e", 3).Entry("Datum", 63);
    EXPECT_EQ(AsText(names.Bytes()), nine.bytes);

    // With true the file goes on with a record count and the values; with false it ends after the
    // fields.
    KLXMergeWriter print(Template, Fields, true);
    print.AddRecord({"M\xFCller", "", "5.3.1996"});
    print.AddRecord({"\xC4rger"});  // missing values are written empty
    // The print file begins with exactly the bytes of the names file; only the records are added.
    Expected ten = nine;
    ten.U32(2)
        .Entry("M\xFCller", 0).Entry("", 3).Entry("5.3.1996", 63)
        .Entry("\xC4rger", 0).Entry("", 3).Entry("", 63);
    EXPECT_EQ(AsText(print.Bytes()), ten.bytes);
    EXPECT_EQ(print.RecordCount(), 2u);
    EXPECT_EQ(print.Faults(), 0u);
}

TEST(MergeWriter, EdgeShapes)
{
    // No record selected: R = 0 and nothing after it.
    KLXMergeWriter none(Template, Fields, true);
    // The count is written even when it is 0, which keeps this file different from a names file
    // with the same fields.
    Expected zero;
    zero.Str(Template).U16(3).Entry("Name", 0).Entry("Stra\xDF" "e", 3).Entry("Datum", 63).U32(0);
    EXPECT_EQ(AsText(none.Bytes()), zero.bytes);

    // No field in use: R empty blocks, which are no bytes at all.
    KLXMergeWriter empty("", {}, true);
    empty.AddRecord({});
    empty.AddRecord({});
    EXPECT_EQ(AsText(empty.Bytes()), Expected().Str("").U16(0).U32(2).bytes);

    // Records are ignored in a file of field names.
    KLXMergeWriter names("", {}, false);
    names.AddRecord({"x"});
    EXPECT_EQ(AsText(names.Bytes()), Expected().Str("").U16(0).bytes);
    EXPECT_EQ(names.RecordCount(), 0u);
}

TEST(MergeWriter, CutsWhatTheReaderCannotHold)
{
    // The same text serves as template path and as value, so both places are checked. Two cuts
    // still give the plain MergeTextCut, since a fault is a flag and not a counter.
    struct Case {
        std::size_t length;
        bool cut;
    };
    // 65536 would wrap the length word to 0, 65537 to 1.
    for (Case c : {Case{MergeStringMax, false}, Case{MergeStringMax + 1, true}, Case{65535, true},
                   Case{65536, true}, Case{65537, true}}) {
        SCOPED_TRACE(c.length);
        std::string text(c.length, 'a');
        KLXMergeWriter w(text, {{"F", 1}}, true);
        w.AddRecord({string(text)});
        std::string kept(c.cut ? MergeStringMax : c.length, 'a');
        EXPECT_EQ(AsText(w.Bytes()), Expected().Str(kept).U16(1).Entry("F", 1).U32(1).Entry(kept, 1).bytes);
        EXPECT_EQ(w.Faults(), c.cut ? unsigned(MergeTextCut) : 0u);
    }

    // Of the 70 fields the first 64 stay, numbers 0 to 63, and the written count must be 64 as
    // well, or the reader would look for six more.
    std::vector<KLXMergeEntry> many;
    for (unsigned i = 0; i < 70; ++i)
        many.push_back({"F" + std::to_string(i), std::uint16_t(i)});
    KLXMergeWriter w("", many, false);
    Expected e;
    e.Str("").U16(64);
    for (unsigned i = 0; i < 64; ++i)
        e.Entry("F" + std::to_string(i), i);
    EXPECT_EQ(AsText(w.Bytes()), e.bytes);
    EXPECT_EQ(w.Faults(), unsigned(MergeFieldsCut));
}

class MergeReader : public ::testing::Test {
protected:
    std::string Put(const std::string& bytes) { return dir.Write("merge.tmp", bytes); }
    TempDir dir;
    KLXMergeReader reader;
    string path;
    std::vector<KLXMergeEntry> fields, values;
    std::uint32_t count = 0;
};

TEST_F(MergeReader, ReadsWhatTheWriterSaved)
{
    KLXMergeWriter w(Template, Fields, true);
    // The writer cuts the 40000 characters to MergeStringMax, so the reader meets a text that fits
    // and reports no cut.
    w.AddRecord({"M\xFCller", std::string(40000, 'x'), "5.3.1996"});
    w.AddRecord({"", "B", ""});
    ASSERT_TRUE(w.Save(dir.File("merge.tmp").c_str()));

    ASSERT_TRUE(reader.Open(dir.File("merge.tmp").c_str()));
    ASSERT_TRUE(reader.ReadTemplatePath(path));
    EXPECT_EQ(path, Template.c_str());
    ASSERT_TRUE(reader.ReadFields(fields));
    EXPECT_EQ(fields, Fields);
    ASSERT_TRUE(reader.ReadRecordCount(count));
    EXPECT_EQ(count, 2u);
    ASSERT_TRUE(reader.ReadRecord(values));
    std::vector<KLXMergeEntry> first = {{"M\xFCller", 0}, {std::string(MergeStringMax, 'x'), 3}, {"5.3.1996", 63}};
    EXPECT_EQ(values, first);
    ASSERT_TRUE(reader.ReadRecord(values));
    std::vector<KLXMergeEntry> second = {{"", 0}, {"B", 3}, {"", 63}};
    EXPECT_EQ(values, second);
    // Only two records were written. A third call runs into the end of the file, which counts as
    // short data.
    EXPECT_FALSE(reader.ReadRecord(values));
    EXPECT_EQ(reader.Faults(), unsigned(MergeFileShort));
}

TEST_F(MergeReader, MissingFileDoesNotOpen)
{
    EXPECT_FALSE(reader.Open(dir.File("none.tmp").c_str()));
    // Nor does a file that could not be written.
    KLXMergeWriter w(Template, Fields, false);
    EXPECT_FALSE(w.Save(dir.File("kein Verzeichnis/merge.tmp").c_str()));
    EXPECT_FALSE(reader.Open(dir.File("kein Verzeichnis/merge.tmp").c_str()));
}

TEST_F(MergeReader, ShortFileStopsAsIfTheDataEnded)
{
    Expected full;
    full.Str("T.HED").U16(2).Entry("A", 1).Entry("B", 2).U32(2).Entry("a1", 1).Entry("b1", 2).Entry("a2", 1).Entry("b2", 2);
    // Offsets where each item of the file is complete.
    const std::size_t pathEnd = 7, fieldsEnd = pathEnd + 2 + 5 + 5, countEnd = fieldsEnd + 4,
                      firstEnd = countEnd + 12, secondEnd = firstEnd + 12;
    ASSERT_EQ(full.bytes.size(), secondEnd);
    // Cuts the file at every length. With 30 bytes, for example, path, fields and count are read,
    // but the first record lacks its end and both record calls fail.
    for (std::size_t length = 0; length <= secondEnd; ++length) {
        SCOPED_TRACE(length);
        Put(full.bytes.substr(0, length));
        ASSERT_TRUE(reader.Open(dir.File("merge.tmp").c_str()));
        EXPECT_EQ(reader.ReadTemplatePath(path), length >= pathEnd);
        EXPECT_EQ(reader.ReadFields(fields), length >= fieldsEnd);
        // A failed read leaves the list empty, even if the first field was complete.
        EXPECT_EQ(fields.size(), length >= fieldsEnd ? 2u : 0u);
        EXPECT_EQ(reader.ReadRecordCount(count), length >= countEnd);
        EXPECT_EQ(reader.ReadRecord(values), length >= firstEnd);
        EXPECT_EQ(reader.ReadRecord(values), length >= secondEnd);
        // From 35 to 46 bytes the first record was read, yet the failed second call must not leave
        // its values behind.
        EXPECT_EQ(values.size(), length >= secondEnd ? 2u : 0u);
        // The reader is used again for every length, so the faults of the round before must not
        // carry over; the full file at the end has to report 0.
        EXPECT_EQ(reader.Faults(), length < secondEnd ? unsigned(MergeFileShort) : 0u);
        reader.Close();
    }
}

TEST_F(MergeReader, RefusesCountsOutOfRange)
{
    struct Case {
        const char* what;
        std::string bytes;
        bool fieldsRead, recordRead;
    };
    // A count may be 64 at most and a field number 63 at most, both for the fields and for the
    // values of a record.
    std::vector<Case> cases = {
        {"N over 64", Expected().Str("").U16(65).bytes, false, false},
        {"field number 64", Expected().Str("").U16(1).Entry("A", 64).bytes, false, false},
        {"record number 64", Expected().Str("").U16(1).Entry("A", 63).U32(1).Entry("a", 64).bytes, true, false},
        {"numbers 63 and 64 fields", Expected().Str("").U16(1).Entry("A", 63).U32(1).Entry("a", 63).bytes, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(c.bytes);
        ASSERT_TRUE(reader.Open(dir.File("merge.tmp").c_str()));
        ASSERT_TRUE(reader.ReadTemplatePath(path));
        EXPECT_EQ(reader.ReadFields(fields), c.fieldsRead);
        if (c.fieldsRead) {
            EXPECT_TRUE(reader.ReadRecordCount(count));
        }
        // Called even when the fields were refused. It must then fail too, and the fault must stay
        // MergeBadCount without MergeFileShort being added.
        EXPECT_EQ(reader.ReadRecord(values), c.recordRead);
        EXPECT_EQ(reader.Faults(), c.recordRead ? 0u : unsigned(MergeBadCount));
        reader.Close();
    }
}

TEST_F(MergeReader, CutsLongTextsOfOtherWriters)
{
    // 40000 fits into the 16-bit length but is more than MergeStringMax, so the reader itself has
    // to cut here.
    Put(Expected().Str(std::string(40000, 'p')).U16(0).bytes);
    ASSERT_TRUE(reader.Open(dir.File("merge.tmp").c_str()));
    ASSERT_TRUE(reader.ReadTemplatePath(path));
    EXPECT_EQ(path.length(), MergeStringMax);
    // The rest of the long text is passed over: the count after it still reads.
    EXPECT_TRUE(reader.ReadFields(fields));
    // A cut text is only noted as a fault; the calls still succeed.
    EXPECT_EQ(reader.Faults(), unsigned(MergeTextCut));
}

} // namespace
