// dBase tables: what the writer puts in each byte, what the reader accepts
// and refuses, and agreement with dbfread on public tables and on ours.
#include "exchange/dbase/DBase.h"
#include "exchange/common/ExchangeTestFiles.h"
#include "support/ByteOrder.h"
#include "support/TDate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace exchange_test;
namespace fs = std::filesystem;

namespace {

// A table of one C field "NAME" width 5 and records of the given texts,
// built byte by byte as dBase III writes it.
std::string SmallTable(std::uint8_t version, const std::vector<std::string>& records, char type = 'C',
                       std::uint8_t width = 5)
{
    std::string t(32, '\0');
    // The offsets used here are the same ones the tests below patch: record count at 4, header
    // length at 8, record length at 10.
    t[0] = char(version);
    PutU32(reinterpret_cast<std::uint8_t*>(&t[4]), std::uint32_t(records.size()));
    // 65 is the 32-byte header, one 32-byte descriptor and the 0x0D that closes it, so the first
    // record starts at offset 65.
    PutU16(reinterpret_cast<std::uint8_t*>(&t[8]), 65);
    // The extra byte is the deletion flag in front of a record. Callers put it into their texts
    // themselves, as in " defgh", which is 1 + 5 = 6 bytes.
    PutU16(reinterpret_cast<std::uint8_t*>(&t[10]), std::uint16_t(1 + width));
    std::string d(32, '\0');
    d.replace(0, 4, "NAME");
    d[11] = type;
    d[16] = char(width);
    t += d + '\x0D';
    // Records go in as given, without padding or a length check, so a test can hold bytes that
    // disagree with the header.
    for (const std::string& r : records)
        t += r;
    return t + '\x1A';
}

std::string Field(TDBASE& table, std::uint32_t r, std::size_t n)
{
    std::string out;
    return table.GetField(r, n, out) ? out : "<none>";
}

class DBaseTest : public ::testing::Test {
protected:
    std::string Path(const char* name) { return scratch_.Path(name); }
    // GoogleTest builds a new fixture for each test, so files of one test are not seen by the
    // next.
    kx_test::ScratchDirectory scratch_;
};

TEST_F(DBaseTest, WriterPutsEveryTypeWhereDbaseThreeKeepsIt)
{
    const std::string path = Path("OUT.DBF");
    // Two records of five fields. The fields must all be set before Create, because header and
    // record length follow from them.
    TDBASE table(path.c_str(), 2, 5);
    ASSERT_TRUE(table.SetField(0, "NAME_IS_LONGER", TDBASE::CodeC, 6, 3));
    ASSERT_TRUE(table.SetField(1, "BETRAG", TDBASE::CodeN, 1, 2));
    ASSERT_TRUE(table.SetField(2, "DATUM", TDBASE::CodeD, 0, 0));
    ASSERT_TRUE(table.SetField(3, "AKTIV", TDBASE::CodeL, 0, 0));
    // A width of 600 does not fit the descriptor's single width byte. The field is expected to
    // turn into a memo of width 10, checked below at descriptor offset 160.
    ASSERT_TRUE(table.SetField(4, "NOTIZ", TDBASE::CodeC, 600, 0));
    ASSERT_TRUE(table.Create());
    const std::string memo(600, 'x');
    // The first row has a name of 8 characters for a width of 6 and a date to be reordered. The
    // second has a number of 6 characters for a width of 4 and an empty date.
    const struct { const char* name; const char* value; const char* date; const char* yes; } rows[] = {
        {"M\xFCllerin", "9.5", "5.3.1996", "1"}, {"Ab", "123.45", "", "0"}};
    for (std::uint32_t r = 0; r < 2; ++r) {
        EXPECT_TRUE(table.PutField(r, 0, rows[r].name, std::strlen(rows[r].name)));
        EXPECT_TRUE(table.PutField(r, 1, rows[r].value, std::strlen(rows[r].value)));
        EXPECT_TRUE(table.PutField(r, 2, rows[r].date, std::strlen(rows[r].date)));
        EXPECT_TRUE(table.PutField(r, 3, rows[r].yes, 1));
    }
    // Only record 0 gets a memo, so the memo field of record 1 must stay ten blanks.
    EXPECT_TRUE(table.PutField(0, 4, memo.data(), memo.size()));
    ASSERT_TRUE(table.Finish(2));

    const std::string dbf = ReadFile(path);
    const auto* b = reinterpret_cast<const std::uint8_t*>(dbf.data());
    // 0x83 is the dBase III version byte 0x03 with the memo bit 0x80 set.
    EXPECT_EQ(b[0], 0x83);
    EXPECT_EQ(b[1], TDate().Year() - 1900);
    EXPECT_EQ(GetU32(b + 4), 2u);
    // 32 * 5 + 33 = 193: five descriptors, the 32-byte header and the closing 0x0D.
    EXPECT_EQ(GetU16(b + 8), 32 * 5 + 33);
    // The deletion flag, then the widths as adjusted by the writer: 1 + 6 + 4 + 8 + 1 + 10 = 30.
    // Date and logical were declared with width 0 and get their fixed 8 and 1.
    EXPECT_EQ(GetU16(b + 10), 1 + 6 + 4 + 8 + 1 + 10);
    // name cut to 10, decimals for N only, N at least decimals + 2 wide
    EXPECT_EQ(dbf.substr(32, 11), std::string("NAME_IS_LO\0", 11));
    // Type letter and decimals are joined into one text. The 3 decimals asked for a C field must
    // be gone, hence "C0".
    EXPECT_EQ(std::string(1, dbf[32 + 11]) + char('0' + b[32 + 17]), "C0");
    EXPECT_EQ(b[64 + 16], 4);  // width 1 raised to 2 decimals + 2
    EXPECT_EQ(b[64 + 17], 2);
    EXPECT_EQ(dbf[128 + 11], 'L');
    EXPECT_EQ(dbf[160 + 11], 'M');
    EXPECT_EQ(b[160 + 16], 10);
    EXPECT_EQ(dbf[192], '\x0D');
    const std::size_t record = 193;
    // The name is cut to 6, the number stands at the right of its 4 places, the date is turned to
    // year, month, day, and the memo field holds block number 1.
    EXPECT_EQ(dbf.substr(record, 30), " M\xFCller" " 9.5" "19960305" "Y" "         1");
    // a value too wide for its N field shows stars, never its neighbours
    EXPECT_EQ(dbf.substr(record + 30, 30), " Ab    " "****" "        " "N" "          ");
    EXPECT_EQ(dbf.size(), record + 60 + 1);
    EXPECT_EQ(dbf.back(), '\x1A');

    const std::string dbt = ReadFile(Path("OUT.DBT"));
    // Block 0 is the memo file's header. The memo needs 600 + 2 = 602 bytes and so takes blocks 1
    // and 2.
    ASSERT_EQ(dbt.size(), 3 * 512u);
    // The header names the next free block, here 3.
    EXPECT_EQ(GetU32(reinterpret_cast<const std::uint8_t*>(dbt.data())), 3u);
    EXPECT_EQ(dbt.substr(512, 600), memo);
    // 1112 is 512 + 600, the first byte after the text. Two 0x1A end the memo and zeros fill the
    // block.
    EXPECT_EQ(dbt.substr(1112, 3), std::string("\x1A\x1A\0", 3));
}

TEST_F(DBaseTest, MemoOfWholeBlocksGetsItsEndInAFurtherBlock)
{
    const std::string path = Path("BLOCK.DBF");
    TDBASE table(path.c_str(), 1, 1);
    table.SetField(0, "M", TDBASE::CodeM, 10, 0);
    ASSERT_TRUE(table.Create());
    // The text fills block 1 to its last byte, so the end mark falls into block 2. With the header
    // that makes three blocks; a size worked out from the text alone would give two and leave no
    // end mark.
    const std::string memo(512, 'a');
    table.PutField(0, 0, memo.data(), memo.size());
    ASSERT_TRUE(table.Finish(1));
    EXPECT_EQ(ReadFile(Path("BLOCK.DBT")).size(), 3 * 512u);
    TDBASE reader(path.c_str());
    EXPECT_EQ(Field(reader, 0, 0), memo);
}

TEST_F(DBaseTest, StoppedWriterLeavesOnlyTheRecordsWritten)
{
    const std::string path = Path("STOP.DBF");
    // Room for five records is declared but Finish is told two. The count in the header and the
    // file length must follow Finish, not the constructor.
    TDBASE table(path.c_str(), 5, 1);
    table.SetField(0, "NAME", TDBASE::CodeC, 3, 0);
    ASSERT_TRUE(table.Create());
    table.PutField(0, 0, "abc", 3);
    table.PutField(1, 0, "def", 3);
    ASSERT_TRUE(table.Finish(2));
    TDBASE reader(path.c_str());
    ASSERT_EQ(reader.Status(), TDBASE::StatusOk);
    EXPECT_EQ(reader.RecordCount(), 2u);
    // 65 + 2 * 4 + 1 = 74 bytes; five records would give 86.
    EXPECT_EQ(ReadFile(path).size(), 65u + 2 * 4 + 1);
    EXPECT_EQ(Field(reader, 1, 0), "def");
}

TEST_F(DBaseTest, ReaderAcceptsItsVersionsAndRefusesOthers)
{
    // No memo file is written here, so 0x83 and 0x8B also show that a table opens without one.
    const struct { std::uint8_t version; std::uint16_t status; } cases[] = {
        {0x03, TDBASE::StatusOk}, {0x83, TDBASE::StatusOk}, {0x8B, TDBASE::StatusOk},
        {0x04, TDBASE::StatusVersion}, {0x30, TDBASE::StatusVersion}, {0xF5, TDBASE::StatusVersion}};
    for (const auto& c : cases) {
        WriteFile(Path("V.DBF"), SmallTable(c.version, {" abc "}));
        TDBASE reader(Path("V.DBF").c_str());
        EXPECT_EQ(reader.Status(), c.status) << int(c.version);
    }
    // A file that is not there must be told apart from one whose version is refused.
    TDBASE missing(Path("NONE.DBF").c_str());
    EXPECT_EQ(missing.Status(), TDBASE::StatusOpen);
}

TEST_F(DBaseTest, BadTablesAreRefusedOrCutNeverReadOutside)
{
    // 65 + 2 * 6 + 1 = 78 bytes in all. The broken tables below are made from this one by a single
    // change each.
    std::string good = SmallTable(0x03, {" abc  ", " defgh"});
    // Works on a copy, so the changes do not add up from case to case.
    auto withU16 = [&](std::size_t at, std::uint16_t v) {
        std::string t = good;
        PutU16(reinterpret_cast<std::uint8_t*>(&t[at]), v);
        return t;
    };
    std::string wide = good;
    // The width byte of the only descriptor: 200 in a record of 6 bytes.
    wide[32 + 16] = char(200);
    // A broken header refuses the table and leaves 0 records. Missing record data only lowers the
    // count: 74 bytes hold one whole record and 3 bytes of the next, and 900 declared records
    // shrink to the two present.
    const struct { const char* what; std::string bytes; std::uint16_t status; std::uint32_t records; } cases[] = {
        {"truncated in the header", good.substr(0, 20), TDBASE::StatusVersion, 0},
        {"header length below 65", withU16(8, 64), TDBASE::StatusVersion, 0},
        {"header length past the end", withU16(8, 4000), TDBASE::StatusVersion, 0},
        {"record length 0", withU16(10, 0), TDBASE::StatusVersion, 0},
        {"field wider than the record", wide, TDBASE::StatusVersion, 0},
        {"records cut off", good.substr(0, 65 + 6 + 3), TDBASE::StatusOk, 1},
        {"more records declared than held", withU16(4, 900), TDBASE::StatusOk, 2},
    };
    for (const auto& c : cases) {
        WriteFile(Path("BAD.DBF"), c.bytes);
        TDBASE reader(Path("BAD.DBF").c_str());
        EXPECT_EQ(reader.Status(), c.status) << c.what;
        EXPECT_EQ(reader.RecordCount(), c.records) << c.what;
        std::string out;
        // The count is also the first index past the last record, so this read must fail for
        // refused and shortened tables alike.
        EXPECT_FALSE(reader.GetField(c.records, 0, out)) << c.what;
    }
    // the descriptors end at their 0x0D even when the header length says more
    std::string longer = good;
    PutU16(reinterpret_cast<std::uint8_t*>(&longer[8]), 97);
    // 32 blanks after the 0x0D move the records to offset 97. Read as a descriptor they would make
    // a second field, and records sought right after the 0x0D would come out as blanks.
    longer.insert(65, 32, ' ');
    WriteFile(Path("LONG.DBF"), longer);
    TDBASE reader(Path("LONG.DBF").c_str());
    EXPECT_EQ(reader.FieldCount(), 1u);
    EXPECT_EQ(Field(reader, 1, 0), "defgh");
}

TEST_F(DBaseTest, MemosAreReadInBothFormsWithinTheirFile)
{
    // field "NAME" as M width 10 holding block numbers
    auto table = [&](std::uint8_t version, const std::vector<std::string>& blocks) {
        std::vector<std::string> records;
        for (const std::string& b : blocks)
            records.push_back(" " + b + std::string(10 - b.size(), ' '));
        // The block number stands at the left of its field here, while the writer puts it at the
        // right; the reader has to take both.
        WriteFile(Path("MEMO.DBF"), SmallTable(version, records, 'M', 10));
    };
    std::string three(1024, '\0');
    three.replace(512, 6, "hallo\x1A");
    std::string four(2048, '\0');
    // Offset 20 of the memo header holds the block size, so block 1 starts at 1024 and not at 512.
    PutU16(reinterpret_cast<std::uint8_t*>(&four[20]), 1024);
    // The length 0x0D counts this 8-byte block header too: 13 - 8 leaves the 5 characters of
    // "Welt!".
    four.replace(1024, 8, std::string("\xFF\xFF\x08\x00\x0D\x00\x00\x00", 8));
    four.replace(1032, 5, "Welt!");
    std::string noEnd(1024, 'x');
    noEnd.replace(0, 512, 512, '\0');
    std::string fakeFour = three;
    // The mark overwrites "hall". Read as a dBase IV length, the next bytes 'o', 0x1A, 0, 0 give
    // 6767, far past the 1024 bytes of the file.
    fakeFour.replace(512, 4, std::string("\xFF\xFF\x08\x00", 4));
    std::string badLength = four;
    // Changes the third length byte, which makes the length 0x7F000D.
    badLength[1030] = char(0x7F);
    const struct { const char* what; std::uint8_t version; std::string dbt; std::string block; std::string value; } cases[] = {
        {"III+", 0x83, three, "1", "hallo"},
        {"IV with 1024-byte blocks", 0x8B, four, "1", "Welt!"},
        {"block 0", 0x83, three, "0", "<none>"},
        {"no 0x1A", 0x83, noEnd, "1", "<none>"},
        {"block past the file", 0x83, three, "99999999", "<none>"},
        {"IV length past the file", 0x8B, badLength, "1", "<none>"},
        {"III+ file whose block 1 starts like IV", 0x83, fakeFour, "1", "<none>"},
        {"no memo file", 0x83, "", "1", "<none>"},
    };
    for (const auto& c : cases) {
        // The memo file of the pass before would otherwise still be found, above all in the last
        // case, which has to run without one.
        fs::remove(Path("MEMO.DBT"));
        if (!c.dbt.empty())
            WriteFile(Path("MEMO.DBT"), c.dbt);
        table(c.version, {c.block});
        TDBASE reader(Path("MEMO.DBF").c_str());
        // Trouble with a memo concerns that field alone; the table itself must still open.
        ASSERT_EQ(reader.Status(), TDBASE::StatusOk) << c.what;
        EXPECT_EQ(Field(reader, 0, 0), c.value) << c.what;
    }
}

// dbfread's view of a table: per record (deleted ones left out) the values
// of the non-memo fields joined by "|", one record a line.
std::string DbfreadRecords(const std::string& path, const char* encoding)
{
    // Backslashes pass through C++ and then the shell's double quotes, each halving them, so four
    // here reach Python as one. raw=True gives the field bytes undecoded, and the trimming matches
    // that in OurRecords.
    std::string script = std::string(Python) + " -c \"import sys, dbfread\n"
                         "t = dbfread.DBF(sys.argv[1], encoding='" + encoding + "', raw=True, recfactory=list, ignore_missing_memofile=True)\n"
                         "keep = [f.type not in 'MBGP' for f in t.fields]\n"
                         "for r in t:\n"
                         "    sys.stdout.buffer.write(b'|'.join(v.rstrip(b' \\\\0').lstrip(b' ') for (n, v), k in zip(r, keep) if k) + b'\\\\n')\n"
                         "\" '" + path + "'";
    std::string out;
    // EXPECT, because ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(RunCommand(script, out)) << path;
    return out;
}

std::string OurRecords(TDBASE& table)
{
    std::string out;
    for (std::uint32_t r = 0; r < table.RecordCount(); ++r) {
        if (table.IsDeleted(r))
            continue;
        bool first = true;
        for (std::size_t n = 0; n < table.FieldCount(); ++n) {
            if (std::strchr("MBGP", table.FieldType(n)))
                continue;
            std::string v = Field(table, r, n);
            // The length 2 keeps the zero byte in the set. For a value of blanks only, npos + 1
            // wraps to 0 and the whole text goes.
            v.erase(v.find_last_not_of(std::string(" \0", 2)) + 1);
            // An empty text gives npos here, which min brings down to its size, so erase removes
            // nothing.
            v.erase(0, std::min(v.size(), v.find_first_not_of(' ')));
            out += (first ? "" : "|") + v;
            first = false;
        }
        out += '\n';
    }
    return out;
}

TEST_F(DBaseTest, PublicTablesReadAsDbfreadReadsThem)
{
    int read = 0;
    for (const auto& entry : fs::recursive_directory_iterator("/work/shared/testdata/dbf")) {
        std::string ext = entry.path().extension().string();
        if (ext != ".dbf" && ext != ".DBF")
            continue;
        TDBASE table(entry.path().string().c_str());
        if (table.Status() != TDBASE::StatusOk)
            continue;  // FoxPro and other versions we do not take
        EXPECT_EQ(OurRecords(table), DbfreadRecords(entry.path().string(), "latin-1")) << entry.path();
        ++read;
    }
    // Refused tables are skipped silently above, so without this the test would pass even if no
    // table were taken.
    EXPECT_GT(read, 5);
}

TEST_F(DBaseTest, PublicMemosReadAsDbfreadReadsThem)
{
    // dBase III+ only: dbfread reads dBase IV memos in 512-byte blocks
    // whatever the file says and 8 bytes past their length
    for (const char* name : {"infused/dbase_83.dbf"}) {
        const std::string path = std::string("/work/shared/testdata/dbf/") + name;
        std::string expected;
        // latin-1 maps each byte to one character and back, so the memo bytes arrive unchanged. A
        // record without a memo gives None, which is written as empty text.
        ASSERT_TRUE(RunCommand(std::string(Python) + " -c \"import sys, dbfread\n"
                               "t = dbfread.DBF(sys.argv[1], encoding='latin-1')\n"
                               "memos = [f.name for f in t.fields if f.type == 'M']\n"
                               "for r in t: sys.stdout.buffer.write(b'|'.join((r[m] or '').encode('latin-1') for m in memos) + b'\\\\n')\n"
                               "\" '" + path + "'", expected)) << name;
        TDBASE table(path.c_str());
        ASSERT_EQ(table.Status(), TDBASE::StatusOk) << name;
        std::string ours;
        for (std::uint32_t r = 0; r < table.RecordCount(); ++r) {
            if (table.IsDeleted(r))
                continue;
            bool first = true;
            for (std::size_t n = 0; n < table.FieldCount(); ++n) {
                if (table.FieldType(n) != 'M')
                    continue;
                // Declared inside the loop so that the text of an earlier field can't carry over.
                std::string memo;
                table.GetField(r, n, memo);
                ours += (first ? "" : "|") + memo;
                first = false;
            }
            ours += '\n';
        }
        // a memo of zero bytes only is an empty text to us
        std::erase(expected, '\0');
        EXPECT_EQ(ours, expected) << name;
    }
}

}  // namespace
