// The imports: dBase tables written by python-dbf and LibreOffice and the
// public ones, text files as other programs write them, the field lists
// and the link-list files.
#include "exchange/common/ExchangeTestFiles.h"
#include "exchange/dbase/ConnectList.h"
#include "exchange/import/Import.h"
#include "exchange/import/LinkListFile.h"
#include "exchange/import/TextLines.h"
#include "storage/utils/Host.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace exchange_test;
namespace fs = std::filesystem;

namespace {

// The third argument asks for the cp850 to Windows-1252 conversion: byte E1 becomes DF only where
// it is true, and stays E1 in the row after it. Padding blanks and trailing NULs are dropped, a
// blank date gives an empty text, and a date loses its leading zeros, so 19960305 becomes
// 5.3.1996. A number keeps the decimals it was written with.
TEST(DbaseImportValue, ByTheFieldsType)
{
    // The length 4 given with "ab\0\0" keeps the two NULs in the input; without it the string
    // would end at the first one. The literals are split after \xE1 and \xDF because a hex escape
    // would otherwise take the following "e" as one more digit.
    const struct { char type; std::string raw; bool convert; const char* out; } cases[] = {
        {'L', "T", false, "1"}, {'L', "t", false, "1"}, {'L', "J", false, "1"}, {'L', "j", false, "1"},
        {'L', "Y", false, "1"}, {'L', "1", false, "1"}, {'L', "F", false, "0"}, {'L', "N", false, "0"},
        {'L', "?", false, "0"}, {'D', "19960305", false, "5.3.1996"}, {'D', "        ", false, ""},
        {'C', "  Stra\xE1" "e  ", true, "Stra\xDF" "e"}, {'C', "  Stra\xE1" "e  ", false, "Stra\xE1" "e"},
        {'N', "   12.50", false, "12.50"}, {'C', std::string("ab\0\0", 4), false, "ab"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DbaseImportValue(c.type, c.raw, c.convert), c.out) << c.type << " " << c.raw;
}

TEST(TextLines, WholeLinesWithoutTheirEnds)
{
    // A line end closes a line and does not open another, so "a\n\n" gives "a" and one empty line,
    // not two. In the UTF-8 row the three-byte euro sign becomes the single byte 80, and U+4E00,
    // which Windows-1252 does not have, becomes "_". The flag reports that the input was UTF-8,
    // although the lines are already converted.
    const struct { const char* what; std::string bytes; std::vector<std::string> lines; bool utf8; } cases[] = {
        {"LF only", "a,b\nc,d\n", {"a,b", "c,d"}, false},
        {"CR LF", "a,b\r\nc,d\r\n", {"a,b", "c,d"}, false},
        {"no end on the last line", "a\nb", {"a", "b"}, false},
        {"a final empty line", "a\n\n", {"a", ""}, false},
        {"UTF-8 with BOM", "\xEF\xBB\xBFM\xC3\xBCller,\xE2\x82\xAC,\xE4\xB8\x80\n", {"M\xFCller,\x80,_"}, true},
        {"over 31999 characters", std::string(40000, 'x') + "\ny\n", {std::string(40000, 'x'), "y"}, false},
    };
    for (const auto& c : cases) {
        TextFileLines file = SplitTextLines(c.bytes);
        EXPECT_EQ(file.lines, c.lines) << c.what;
        EXPECT_EQ(file.utf8, c.utf8) << c.what;
    }
    // Quotes are removed but do not protect a separator, so "a;b" in quotes still gives two
    // columns. A separator at the end of the line adds an empty last column.
    EXPECT_EQ(SplitTextLine("\"a;b\";c;", ';'), (std::vector<std::string>{"a", "b", "c", ""}));
    EXPECT_EQ(SplitTextLine("eins", ';'), (std::vector<std::string>{"eins"}));
}

TEST(ConnectList, FindsAndLinksByNameIgnoringCase)
{
    // Three entries means the indexes 0 to 2, which is why SetEntry refuses index 3 further down.
    TDBASE::TConnectList source(3, 0);
    source.SetEntry(0, "NAME", 0);
    source.SetEntry(1, "m\xFCller", 1);
    source.SetEntry(2, "FeldNr2", 2);
    EXPECT_FALSE(source.SetEntry(3, "x", 3));
    EXPECT_EQ(source.FindName("name"), 0);
    // Ignoring case has to cover the Windows-1252 umlauts too: FC in the list is found by DC in
    // the search.
    EXPECT_EQ(source.FindName("M\xDCLLER"), 1);
    EXPECT_EQ(source.FindName("fehlt"), -1);
    EXPECT_EQ(source.FindKey(2), 2);
    // An index past the end gives a null name, so callers have to test for it.
    EXPECT_EQ(source.GetName(5), nullptr);
    TDBASE::TConnectList target(4, 1);
    target.SetEntry(0, "Name", 0);
    target.SetEntry(1, "feldnr2", 5);
    target.SetEntry(2, "Name", 7);
    target.SetEntry(3, "Ort", 9);
    // No source is called "Ort", so this link set by hand shows that LinkByName leaves a target
    // alone when it finds no name for it.
    target.LinkedKeys[3] = 1;
    source.LinkByName(target);
    // A link holds the key of the source, not its index or the key of the target. Both targets
    // called "Name" get source key 0, "feldnr2" gets 2 although its own key is 5, and "Ort" keeps
    // its 1.
    EXPECT_EQ(target.LinkedKeys, (std::vector<std::int32_t>{0, 2, 0, 1}));
    // Targets are counted, not different sources: key 0 is used twice and counts twice.
    EXPECT_EQ(target.CountLinks(), 4);
}

TEST(ConnectList, ShownNamesAreDerivedAndTheNamesStayAsRead)
{
    TDBASE::TConnectList source(1, 0);
    source.SetEntry(0, "GR\x99\xE1" "E", 0);  // cp850: Ö, ß
    // Switching back and forth must give the same two texts every time. If the conversion were
    // written back into Names, the second round would convert text that is already converted.
    for (int click = 0; click < 3; ++click) {
        EXPECT_EQ(ShownSourceNames(source, ImportModeDbase, true).front(), "GR\xD6\xDF" "E");
        EXPECT_EQ(ShownSourceNames(source, ImportModeDbase, false).front(), "GR\x99\xE1" "E");
    }
    EXPECT_EQ(source.Names.front(), "GR\x99\xE1" "E");
    // In this mode the conversion flag has no effect; the name is shown as it is stored even with
    // true.
    EXPECT_EQ(ShownSourceNames(source, ImportModeOwn, true).front(), "GR\x99\xE1" "E");
}

// Two sources and three targets, so that at least one target has no partner of its own. The target
// keys 0, 4 and 6 differ from the indexes 0, 1 and 2, which would expose a mix-up of the two.
class LinkListTest : public ::testing::Test {
protected:
    LinkListTest() : source_(2, 0), target_(3, 1)
    {
        source_.SetEntry(0, "KUNDE", 0);
        source_.SetEntry(1, "ORT", 1);
        target_.SetEntry(0, "Name", 0);
        target_.SetEntry(1, "Stadt", 4);
        target_.SetEntry(2, "Rest", 6);
    }
    std::string Path(const char* name) { return scratch_.Path(name); }
    kx_test::ScratchDirectory scratch_;
    TDBASE::TConnectList source_, target_;
};

TEST_F(LinkListTest, SavedPairsAreTheGoldenBytesAndLoadBack)
{
    // "Name" takes source key 1 (ORT), "Stadt" takes key 0 (KUNDE), and -1 leaves "Rest" without a
    // link. Only the two linked targets are saved.
    target_.LinkedKeys = {1, 0, -1};
    ASSERT_TRUE(SaveLinkList(Path("L.CDF").c_str(), source_, {}, target_));
    // After the four tag bytes comes the number of pairs as a 16-bit word, low byte first, then
    // for each pair the source name and the target name, each behind its own 16-bit length. The
    // pairs stand in target order. That is 6 + 5 + 6 + 7 + 7 = 31 bytes, and the length must be
    // given because the bytes contain NULs.
    EXPECT_EQ(ReadFile(Path("L.CDF")), std::string("\x45\x25\x07\x00\x02\x00"
                                                   "\x03\x00ORT\x04\x00Name"
                                                   "\x05\x00KUNDE\x05\x00Stadt", 31));
    // A second target list with the same names and keys but without the links of the saved one, so
    // any link found later comes from the file.
    TDBASE::TConnectList fresh(3, 1);
    fresh.Names = target_.Names;
    fresh.Keys = target_.Keys;
    // "Rest" is not in the file; its link has to survive the loading.
    fresh.LinkedKeys[2] = 1;
    // a list saved for dBase loads for a text import; names ignore case
    TDBASE::TConnectList columns(2, 0);
    // The keys 7 and 8 differ from those at saving. The file stores names only, so the loaded
    // links must carry the keys of the present sources: 8 for "Name" by way of "ort", 7 for
    // "Stadt" by way of "kunde".
    columns.SetEntry(0, "kunde", 7);
    columns.SetEntry(1, "ort", 8);
    ASSERT_TRUE(LoadLinkList(Path("L.CDF").c_str(), columns, {}, fresh));
    EXPECT_EQ(fresh.LinkedKeys, (std::vector<std::int32_t>{8, 7, 1}));
}

TEST_F(LinkListTest, BadFilesLinkNothingNewAndUnwritableIsReported)
{
    // Only a wrong tag makes the loading fail. After a good tag, data that ends too early, a count
    // of 65535 without pairs or a name length of 65535 with three bytes left just ends the list,
    // and the result is still true. The pair ORT/Land is skipped because no target is called
    // "Land".
    const struct { const char* what; std::string bytes; bool loads; } cases[] = {
        {"wrong tag", std::string("\x45\x25\x07\x01\x01\x00\x03\x00ORT\x04\x00Name", 17), false},
        {"cut inside a pair", std::string("\x45\x25\x07\x00\x02\x00\x03\x00ORT\x04\x00Na", 15), true},
        {"count beyond the pairs", std::string("\x45\x25\x07\x00\xFF\xFF", 6), true},
        {"names on one side only", std::string("\x45\x25\x07\x00\x01\x00\x03\x00ORT\x04\x00Land", 17), true},
        {"absurd length", std::string("\x45\x25\x07\x00\x01\x00\xFF\xFFORT", 11), true},
    };
    for (const auto& c : cases) {
        WriteFile(Path("BAD.CDT"), c.bytes);
        // Each case works on its own copy, so a link made by one could not show up in the next.
        TDBASE::TConnectList target = target_;
        EXPECT_EQ(LoadLinkList(Path("BAD.CDT").c_str(), source_, {}, target), c.loads) << c.what;
        EXPECT_EQ(target.LinkedKeys, (std::vector<std::int32_t>{-1, -1, -1})) << c.what;
    }
    // The directory does not exist, so the file cannot be created and the caller is told by the
    // result.
    EXPECT_FALSE(SaveLinkList(Path("missing/dir/L.CDT").c_str(), source_, {}, target_));
}

// A document to import into: Name (Text, key), Betrag (Zahl), Datum,
// Aktiv (Logisch), Notiz (Text).
class ImportIntoDocument : public ::testing::Test {
protected:
    ImportIntoDocument() : doc_(scratch_.Path("ZIEL.KLX")) {}
    std::string Path(const char* name) { return scratch_.Path(name); }
    TKLXFileDataManager& Dm() { return doc_.Manager(); }

    // Each record's fields 0..4 joined by "|", in index order.
    std::vector<std::string> Records()
    {
        std::vector<std::string> out;
        for (std::int32_t p = 0; p < Dm().RecordCount(); ++p) {
            // ReadRecord fills the one Values buffer of the manager, so the texts must be joined
            // before the next record is read.
            EXPECT_TRUE(Dm().ReadRecord(p, false));
            std::string r;
            for (int f = 0; f < 5; ++f)
                r += (f ? "|" : "") + Dm().Values[std::size_t(f)].Text.str();
            out.push_back(r);
        }
        return out;
    }

    // Links as given (target index -> source key) and confirms.
    static LinkDialogRun Links(std::vector<std::int32_t> keys, int* seenMode = nullptr,
                               std::vector<std::string>* seenSources = nullptr)
    {
        // The lambda copies the keys, but it copies only the pointers to the two results; the
        // caller's variables must outlive the import.
        return [=](int mode, TDBASE::TConnectList& source, TDBASE::TConnectList& target) {
            if (seenMode)
                *seenMode = mode;
            if (seenSources)
                *seenSources = source.Names;
            // Empty keys leave the target list as the import hands it over. The dBase tests rely
            // on that to check the links the import has already made by name.
            if (!keys.empty())
                target.LinkedKeys = keys;
            // True stands for a confirmed dialog; with false nothing is imported.
            return true;
        };
    }

    // Must stay declared before doc_: members are built in this order, and the constructor takes
    // the path of the document from scratch_.
    kx_test::ScratchDirectory scratch_;
    ExportDocument doc_;
};

TEST_F(ImportIntoDocument, DbaseTableOfPythonDbfWithMemosAndDeletedRecords)
{
    const std::string path = Path("kunden.dbf");
    std::string out;
    // The Python text passes through C++ and then through the shell's double quotes, each of which
    // halves the backslashes, so four of them here reach Python as one. The memo of 40000
    // characters and the one with a line break check that memos are neither cut nor split.
    ASSERT_TRUE(RunCommand(std::string(Python) + " -c \"import sys, dbf, datetime\n"
                           "t = dbf.Table(sys.argv[1], 'name C(20); betrag N(8,2); datum D; aktiv L; notiz M', "
                           "dbf_type='db3', codepage='cp850')\n"
                           "t.open(dbf.READ_WRITE)\n"
                           "t.append(('M\\\\xfcller', 12.5, datetime.date(1996, 3, 5), True, 'x' * 40000))\n"
                           "t.append(('Weg', 1, None, False, 'geloescht'))\n"
                           "t.append(('Zander', -3, None, False, 'Zeile 1\\\\r\\\\nZeile 2'))\n"
                           "dbf.delete(t[1])\n"
                           "t.close()\n\" '" + path + "'", out));
    // Starts with a value that is no mode, so the check below also proves that the dialog was
    // called.
    int mode = -1;
    ASSERT_EQ(ImportDbaseFile(Dm(), path.c_str(), Links({}, &mode)), ImportResult::Done);
    EXPECT_EQ(mode, ImportModeDbase);
    // linked by name; the deleted record is left out; memos come whole
    EXPECT_EQ(Records(), (std::vector<std::string>{"M\xFCller|12.50|5.3.1996|1|" + std::string(40000, 'x'),
                                                   "Zander|-3.00||0|Zeile 1\r\nZeile 2"}));
}

TEST_F(ImportIntoDocument, OemFieldNamesLinkToTheirAnsiTitles)
{
    // The title is in Windows-1252 and mixed case, the field name below in cp850 and capitals.
    // They match only if the name is converted before it is compared without regard to case.
    std::snprintf(Dm().Head.Layouts[4].Title, FieldTitleSize, "Gr\xF6\xDF" "e");
    const std::string path = Path("oem.dbf");
    TDBASE table(path.c_str(), 1, 1);
    table.SetField(0, "GR\x99\xE1" "E", TDBASE::CodeC, 4, 0);  // cp850
    ASSERT_TRUE(table.Create());
    table.PutField(0, 0, "gro\xE1", 4);
    ASSERT_TRUE(table.Finish(1));
    ASSERT_EQ(ImportDbaseFile(Dm(), path.c_str(), Links({})), ImportResult::Done);
    EXPECT_EQ(Records(), (std::vector<std::string>{"||||gro\xDF"}));
}

TEST_F(ImportIntoDocument, DbaseTableWrittenByLibreOfficeCalc)
{
    // Calc takes the field definitions from the header cells, such as "BETRAG,N,8,2" for a number
    // of width 8 with 2 decimals. The commas stay inside one cell because the filter options name
    // 59, the semicolon, as separator.
    WriteFile(Path("quelle.csv"), "NAME,C,20;BETRAG,N,8,2;AKTIV,L\nBrecht;7.25;TRUE\nAlbers;;FALSE\n");
    std::string out;
    ASSERT_TRUE(RunCommand("cd '" + Path("") + "' && " + Soffice(Path("")) +
                           "--infilter='Text - txt - csv (StarCalc):59,34,76,1' --convert-to dbf quelle.csv", out));
    ASSERT_EQ(ImportDbaseFile(Dm(), Path("quelle.dbf").c_str(), Links({})), ImportResult::Done);
    // The empty amount of Albers comes in as 0.00, not as an empty field. Albers stands first
    // because the records are read in index order, not in the order of the table.
    EXPECT_EQ(Records(), (std::vector<std::string>{"Albers|0.00||0|", "Brecht|7.25||1|"}));
}

TEST_F(ImportIntoDocument, PublicDbaseTablesImportEveryRecordThatIsNotDeleted)
{
    const struct { const char* file; std::int32_t records; } cases[] = {
        {"infused/dbase_03.dbf", 14}, {"infused/dbase_83.dbf", 67}, {"DbfDataReader/client.dbf", 8}};
    for (const auto& c : cases) {
        // A document for each table, named after its file, since the count at the end would
        // otherwise include the records of the tables before.
        ExportDocument doc(Path((fs::path(c.file).stem().string() + ".KLX").c_str()));
        // the first source field into Name: the records stay apart by it... or are refused as duplicates
        ASSERT_EQ(ImportDbaseFile(doc.Manager(), (std::string("/work/shared/testdata/dbf/") + c.file).c_str(),
                                  Links({-1, -1, -1, -1, 0})), ImportResult::Done) << c.file;
        EXPECT_EQ(doc.Manager().RecordCount(), c.records) << c.file;
    }
}

TEST_F(ImportIntoDocument, BadDbaseFilesImportNothing)
{
    // Six bytes cannot hold the 32-byte header of a dBase table. The second file has 101 bytes, so
    // it is refused for its content and not for its length.
    WriteFile(Path("kurz.dbf"), std::string("\x03\x01\x01\x01\x05\x00", 6));
    WriteFile(Path("fox.dbf"), std::string(1, '\x30') + std::string(100, '\0'));
    bool asked = false;
    // The assignment also supplies the result, so a dialog that was called by mistake would
    // confirm the import and show up in both checks at the end.
    LinkDialogRun links = [&](int, TDBASE::TConnectList&, TDBASE::TConnectList&) { return asked = true; };
    EXPECT_EQ(ImportDbaseFile(Dm(), Path("kurz.dbf").c_str(), links), ImportResult::Unreadable);
    EXPECT_EQ(ImportDbaseFile(Dm(), Path("fox.dbf").c_str(), links), ImportResult::Unreadable);
    EXPECT_EQ(ImportDbaseFile(Dm(), Path("fehlt.dbf").c_str(), links), ImportResult::Unreadable);
    EXPECT_FALSE(asked);
    EXPECT_EQ(Dm().RecordCount(), 0);
}

TEST_F(ImportIntoDocument, TextFilesAsOtherProgramsWriteThem)
{
    RecordingHost host;
    ScopedHost scoped(host);
    // The links give a source column for each of the five fields. With {0, 1, ...} the line
    // "Al;bers";1 splits into Al, bers and 1, so "bers" lands in the amount and the 1 is not used.
    // A header line is imported like any other, a column may feed two fields, and an empty last
    // line adds no record. Expected records are in index order, which puts "kurz" before the long
    // line of x.
    const struct { const char* what; std::string bytes; char separator; std::vector<std::int32_t> links;
                   std::vector<std::string> records; } cases[] = {
        {"CSV of LibreOffice with quotes", "\"Name\";\"Betrag\"\n\"Brecht\";7.5\n\"Al;bers\";1\n", ';', {0, 1, -1, -1, -1},
         {"Al|bers|||", "Brecht|7.5|||", "Name|Betrag|||"}},
        {"cp850 umlauts, CR LF", "M\x81ller,Stra\xE1" "e\r\nZorn,Weg\r\n", ',', {0, -1, -1, -1, 1},
         {"M\xFCller||||Stra\xDF" "e", "Zorn||||Weg"}},
        {"one column, a final empty line", "eins\nzwei\n\n", ',', {0, -1, -1, -1, 0},
         {"eins||||eins", "zwei||||zwei"}},
        {"missing columns leave their fields empty", "a,b,c\nd\n", ',', {0, -1, -1, -1, 2},
         {"a||||c", "d||||"}},
        {"UTF-8 with BOM", "\xEF\xBB\xBFM\xC3\xBCller\n", ',', {0, -1, -1, -1, -1}, {"M\xFCller||||"}},
        {"a line over 31999 characters", std::string(33000, 'x') + "\nkurz\n", ',', {0, -1, -1, -1, -1},
         {"kurz||||", std::string(33000, 'x') + "||||"}},
    };
    for (const auto& c : cases) {
        // The path is the same in every round, and the expected records belong to one case only,
        // so each round has to start with an empty document.
        ExportDocument doc(Path("TEXT.KLX"));
        WriteFile(Path("import.txt"), c.bytes);
        // The separator is asked for during the import, so the answer must be in place before the
        // call.
        host.inputs = {{true, string(std::string(1, c.separator))}};
        std::vector<std::string> sources;
        ASSERT_EQ(ImportTextFile(doc.Manager(), Path("import.txt").c_str(), Links(c.links, nullptr, &sources)),
                  ImportResult::Done) << c.what;
        std::vector<std::string> records;
        for (std::int32_t p = 0; p < doc.Manager().RecordCount(); ++p) {
            ASSERT_TRUE(doc.Manager().ReadRecord(p, false));
            std::string r;
            for (int f = 0; f < 5; ++f)
                r += (f ? "|" : "") + doc.Manager().Values[std::size_t(f)].Text.str();
            records.push_back(r);
        }
        EXPECT_EQ(records, c.records) << c.what;
        // Columns are named by their position, even when the first line looks like a header.
        EXPECT_EQ(sources.front(), "FeldNr0") << c.what;
    }
    EXPECT_EQ(host.prompts.back().prompt, "Geben Sie ein Datenfeldtrennzeichen ein!");
}

TEST_F(ImportIntoDocument, TextColumnsLinkToFieldsNamedLikeThem)
{
    RecordingHost host;
    ScopedHost scoped(host);
    host.inputs = {{true, ";"}};
    std::snprintf(Dm().Head.Layouts[4].Title, FieldTitleSize, "feldnr2");
    WriteFile(Path("drei.txt"), "a;b;c\n");
    TDBASE::TConnectList linked(0, 1);
    // The callback links by name itself, copies the target list out because it is only lent for
    // the call, and then declines.
    ImportTextFile(Dm(), Path("drei.txt").c_str(), [&](int, TDBASE::TConnectList& s, TDBASE::TConnectList& t) {
        s.LinkByName(t);
        linked = t;
        return false;
    });
    EXPECT_EQ(linked.Names.size(), 5u);
    // The generated name FeldNr2 belongs to the third column, key 2, and matches the title
    // "feldnr2" regardless of case. The other four titles match no column name.
    EXPECT_EQ(linked.LinkedKeys, (std::vector<std::int32_t>{-1, -1, -1, -1, 2}));
    EXPECT_EQ(Dm().RecordCount(), 0);  // not confirmed: nothing imported
}

TEST_F(ImportIntoDocument, MarkedRecordsOfAnotherDocumentInItsOrder)
{
    ExportDocument other(Path("ANDERE.KLX"));
    other.Add({"Zeta", "1", "", "1", "z"});
    other.Add({"Alpha", "2", "", "0", "a"});
    // Added with false, so it is not marked and must be missing from the result.
    other.Add({"Mitte", "3", "", "0", "m"}, false);
    int mode = -1;
    // Only the name and the amount are linked; the other three fields stay empty although the
    // source has values for them.
    ASSERT_EQ(ImportKlxRecords(Dm(), other.Manager(), Links({0, 1, -1, -1, -1}, &mode)), ImportResult::Done);
    EXPECT_EQ(mode, ImportModeOwn);
    EXPECT_EQ(Records(), (std::vector<std::string>{"Alpha|2.00|||", "Zeta|1.00|||"}));
}

}  // namespace
