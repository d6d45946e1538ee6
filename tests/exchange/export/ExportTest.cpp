// The exports of marked records: the value texts, the RTF, text and
// clipboard forms, the dBase export read back by dbfread and LibreOffice,
// the RTF table converted by unrtf and LibreOffice Writer, and the export
// into a new document.
#include "exchange/common/ExchangeTestFiles.h"
#include "exchange/dbase/DBase.h"
#include "exchange/export/DbaseExport.h"
#include "exchange/export/ExportValues.h"
#include "exchange/export/Exports.h"
#include "exchange/export/KlxExport.h"
#include "storage/lists/PrintData.h"
#include "storage/utils/Host.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace exchange_test;
namespace fs = std::filesystem;

namespace {

// Checks the exports in two layers. The first tests call the functions that form one value, row,
// line or field name, with no document involved. The DocumentExportTest cases then export a whole
// document by a layout and read the result back as bytes, through TDBASE or a second data manager,
// or with outside programs, which must be installed. Records leave in the order of the name index,
// Albrecht, Müller, Zander, not in the order they were added.
TEST(ExportValueText, FollowsTheFieldType)
{
    const struct { std::uint16_t type; bool used; const char* text; bool oem; const char* out; } cases[] = {
        {FieldLogical, true, "5", false, "1"},
        {FieldLogical, true, "", false, "0"},
        {FieldNumber, true, "", false, "0"},
        {FieldDate, true, "5.3.1996", false, "5.3.1996"},
        {FieldDate, true, "", false, ""},
        {FieldText, true, "Stra\xDF" "e", true, "Stra\xE1" "e"},  // cp850 sharp s
        {FieldText, true, "Stra\xDF" "e", false, "Stra\xDF" "e"},
        {FieldText, false, "weg", false, ""},
    };
    for (const auto& c : cases) {
        KLXFieldInfoStruct layout;
        layout.Type = c.type;
        layout.InUse = c.used;
        // The two decimals do not reach an empty number, which still gives a bare 0.
        layout.Decimals = 2;
        KLXFieldData value;
        value.Text = c.text;
        EXPECT_EQ(ExportValueText(value, layout, c.oem), c.out) << c.type << " " << c.text;
    }
}

TEST(RtfTable, HeadRowsAndEscapesAreWrittenByteForByte)
{
    EXPECT_EQ(RtfHead(false),
              "{\\rtf1\\ansi\\deff0\\deflang1024{\\fonttbl{\\f0\\froman Courier New; }}\r\n \r\n"
              "{\\stylesheet{\\fs10 \\lang1031 \\snext0 Normal;}}\r\n"
              "{\\info{\\author Kartolix Version 3.21 }} \r\n"
              "\\margt0\r\n\\margb0\r\n\\margl0\r\n\\margr0\r\n\\deftab240\r\n");
    // The nine characters reach just past the character set word, which is \pc for OEM and \ansi
    // otherwise.
    EXPECT_EQ(RtfHead(true).substr(0, 9), "{\\rtf1\\pc");
    // Each boundary is the right edge of its cell, so the widths add up: 1120, 2240, 3360.
    std::string row = RtfRow({"a", "b", "c"}, false);
    for (const char* boundary : {"\\cellx1120\r\n", "\\cellx2240\r\n", "\\cellx3360\r\n"})
        EXPECT_NE(row.find(boundary), std::string::npos) << boundary;
    // The last 15 characters close the row and reset the table settings for the next one.
    EXPECT_EQ(row.substr(row.size() - 15), "\r\n\\row \\trowd\r\n");
    EXPECT_NE(RtfRow({"T"}, true).find("\\ql\\b \\f0\\fs20 T\\cell \\pard \\intbl\r\n"), std::string::npos);
    // A tab becomes \tab and a line feed \par, while a carriage return passes unchanged. CR LF
    // thus gives one paragraph, not two.
    EXPECT_EQ(RtfEscape("a\tb\nc\rd\\e{f}g"), "a\\tab b\\par c\rd\\\\e\\{f\\}g");
    // beyond 29 columns every boundary still fits in 16 bits
    EXPECT_EQ(RtfColumnWidth(29), 1120);
    // 29 columns of 1120 end at 32480, but 30 would end at 33600, beyond 32767. The width
    // therefore drops to 1092 for 30 columns and to 511 for 64, whose last boundary is 64 * 511 =
    // 32704.
    EXPECT_EQ(RtfColumnWidth(30), 32767 / 30);
    EXPECT_NE(RtfRow(std::vector<std::string>(64, "x"), false).find("\\cellx32704\r\n"), std::string::npos);
}

TEST(TextExport, CutsEachValueAtItsFirstSeparatorOrLineEnd)
{
    // Values are not quoted, so the rest of a value behind the separator is lost: "a,b" gives "a".
    // A value that starts with the separator becomes empty but keeps its column.
    const struct { std::vector<std::string> values; char separator; const char* line; } cases[] = {
        {{"a,b", "c"}, ',', "a,c\r\n"},
        {{"x\ny", "z"}, ';', "x;z\r\n"},
        {{"x\r\ny", "z"}, ';', "x;z\r\n"},
        {{",lead", "z"}, ',', ",z\r\n"},
        {{"one"}, ',', "one\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextExportLine(c.values, c.separator), c.line);
}

TEST(ClipboardExport, SeparatorsByTheirCodes)
{
    // Code 5 means no separator at all. Codes outside the range, such as 6 and -1, fall back to
    // the line feed of code 0.
    const struct { int code; const char* text; } cases[] = {
        {0, "\n"}, {1, "\t"}, {2, " "}, {3, ";"}, {4, ","}, {5, ""}, {6, "\n"}, {-1, "\n"}};
    for (const auto& c : cases)
        EXPECT_EQ(ClipboardSeparator(c.code), c.text) << c.code;
    std::string text;
    // Each call adds to the text that is already there. As code 5 puts nothing between the
    // records, "b" and "c" meet.
    AppendClipboardRecord(text, {"a", "b"}, ClipboardSeparator(1), ClipboardSeparator(5));
    AppendClipboardRecord(text, {"c", "d"}, ClipboardSeparator(1), ClipboardSeparator(5));
    EXPECT_EQ(text, "a\tbc\td");
}

// A document of four records, three marked, with an umlaut, a memo-long
// note and each field type; the layout exports all five fields.
class DocumentExportTest : public ::testing::Test {
protected:
    DocumentExportTest() : doc_(scratch_.Path("QUELLE.KLX"))
    {
        doc_.Add({"M\xFCller", "12.5", "5.3.1996", "1", std::string(300, 'n')});
        doc_.Add({"Zander", "", "", "0", "Zeile 1\r\nZeile 2"});
        doc_.Add({"Albrecht", "-3", "31.12.2001", "1", "Tab\there {x}"});
        doc_.Add({"Ungew\xE4hlt", "1", "1.1.2000", "0", ""}, false);
        layout_.ActiveCount = 5;
        // The field numbers equal their places: 0 Name, 1 Betrag, 2 Datum, 3 Aktiv, 4 Notiz.
        for (int i = 0; i < 5; ++i)
            layout_.ActiveFields[i] = std::uint8_t(i);
    }
    TKLXFileDataManager& Dm() { return doc_.Manager(); }
    std::string Path(const char* name) { return scratch_.Path(name); }

    // Must stay declared ahead of doc_, whose constructor takes its path from here. Members are
    // destroyed in reverse, so the document also goes first.
    kx_test::ScratchDirectory scratch_;
    ExportDocument doc_;
    TPrintData layout_;
};

TEST_F(DocumentExportTest, DbaseExportReadsBackInDbfreadWithEveryValue)
{
    // Both code pages must give the same text once dbfread decodes with the matching encoding.
    for (bool oem : {false, true}) {
        layout_.ExportFlags = TPrintData::ExportDbase | (oem ? TPrintData::ExportOem : 0);
        const std::string path = Path(oem ? "OEM.DBF" : "ANSI.DBF");
        ASSERT_EQ(ExportDbaseFile(Dm(), layout_, path.c_str()), DbaseExportResult::Written);
        std::string out;
        ASSERT_TRUE(RunCommand(std::string(Python) + " -c \"import sys, dbfread\n"
                               "t = dbfread.DBF(sys.argv[1], encoding=sys.argv[2])\n"
                               "print([(f.name, f.type, f.length, f.decimal_count) for f in t.fields])\n"
                               "for r in t: print(repr(list(r.values())))\n\" '" + path + "' " +
                               (oem ? "cp850" : "cp1252"), out));
        // The lengths come from the marked records alone: Name is 8 wide for "Albrecht", although
        // the unmarked "Ungewählt" has nine letters. Betrag needs 5 for "12.50" or "-3.00". The
        // empty date reads back as None and the empty amount as 0.
        EXPECT_EQ(out,
                  "[('Name', 'C', 8, 0), ('Betrag', 'N', 5, 2), ('Datum', 'D', 8, 0), ('Aktiv', 'L', 1, 0), "
                  "('Notiz', 'M', 10, 0)]\n"
                  "['Albrecht', -3.0, datetime.date(2001, 12, 31), True, 'Tab\\there {x}']\n"
                  "['Müller', 12.5, datetime.date(1996, 3, 5), True, '" + std::string(300, 'n') + "']\n"
                  "['Zander', 0, None, False, 'Zeile 1\\r\\nZeile 2']\n")
            << (oem ? "OEM" : "ANSI");
    }
}

TEST_F(DocumentExportTest, DbaseExportOpensInLibreOfficeCalc)
{
    // OEM: the code page LibreOffice takes for a table that names none
    layout_.ExportFlags = TPrintData::ExportDbase | TPrintData::ExportDatesAsText | TPrintData::ExportOem;
    // LibreOffice looks for the memo file by a lower-case ".dbt"
    const std::string path = Path("calc.dbf");
    ASSERT_EQ(ExportDbaseFile(Dm(), layout_, path.c_str()), DbaseExportResult::Written);
    std::string out;
    ASSERT_TRUE(RunCommand(Soffice(Path("")) + "--convert-to 'csv:Text - txt - csv (StarCalc):59,34,76' --outdir '" +
                           Path("") + "' '" + path + "'", out));
    std::string csv = ReadFile(Path("calc.csv"));
    // With dates as text, Datum is a character field of 10, the length of "31.12.2001", and the
    // dates keep their own form.
    EXPECT_NE(csv.find("Name,C,8;Betrag,N,5,2;Datum,C,10;Aktiv,L;Notiz,M"), std::string::npos) << csv;
    EXPECT_NE(csv.find("Albrecht;-3.00;31.12.2001;TRUE;Tab\there {x}"), std::string::npos) << csv;
    EXPECT_NE(csv.find("Müller;12.50;5.3.1996;TRUE;" + std::string(300, 'n')), std::string::npos) << csv;
    EXPECT_NE(csv.find("Zander;0.00;;FALSE;\"Zeile 1\nZeile 2\""), std::string::npos) << csv;
}

TEST_F(DocumentExportTest, StoppedDbaseExportHoldsOnlyTheRecordsWritten)
{
    RecordingHost host;
    ScopedHost scoped(host);
    host.stopAtCheck = 5;  // the first pass takes 4 checks; Esc in the second, at the first record
    layout_.ExportFlags = TPrintData::ExportDbase;
    const std::string path = Path("STOP.DBF");
    // Stopping is not reported as a failure. The table is still finished, with a record count that
    // matches the one record it holds.
    ASSERT_EQ(ExportDbaseFile(Dm(), layout_, path.c_str()), DbaseExportResult::Written);
    TDBASE table(path.c_str());
    ASSERT_EQ(table.RecordCount(), 1u);
    std::string name;
    table.GetField(0, 0, name);
    EXPECT_EQ(name, "Albrecht");
}

TEST_F(DocumentExportTest, DbaseExportWithoutMarkedRecordsWritesNothing)
{
    for (std::int32_t p = 0; p < Dm().RecordCount(); ++p)
        Dm().SetSelected(p, 0);
    EXPECT_EQ(ExportDbaseFile(Dm(), layout_, Path("NONE.DBF").c_str()), DbaseExportResult::NoRecords);
    // The lack of records must be noticed before the file is created, or an empty table would stay
    // behind.
    EXPECT_FALSE(fs::exists(Path("NONE.DBF")));
}

TEST(DbaseNames, AreUniqueInTenCharactersAndNeverEmpty)
{
    // Names are cut to ten characters. "Kundennummer2" then collides with the first and becomes
    // "Kundennu_2", its number taking the last two places. Case does not tell names apart, so
    // "kundennumm" gets _3. The empty name is built from field number 7 of the second list, not
    // from its position 2.
    EXPECT_EQ(DbaseFieldNames({"Kundennummer1", "Kundennummer2", "", "kundennumm"}, {0, 1, 7, 9}),
              (std::vector<std::string>{"Kundennumm", "Kundennu_2", "FELD7", "kundennu_3"}));
}

// The table's cells as a reader gives them, one row a line, cells by "|".
TEST_F(DocumentExportTest, RtfTableConvertsWithItsRowsAndCells)
{
    layout_.ExportFlags = TPrintData::ExportRtf;
    const std::string path = Path("TABELLE.RTF");
    ASSERT_TRUE(ExportRtfFile(Dm(), layout_, path.c_str()));
    std::string text;
    ASSERT_TRUE(RunCommand("unrtf --text '" + path + "'", text));
    // Only the presence of the texts is checked here; rows and cells are counted in the HTML
    // below.
    for (const char* cell : {"Name", "Betrag", "Albrecht", "Zander", "12.5", "31.12.2001", "Tab", "{x}", "Zeile 2"})
        EXPECT_NE(text.find(cell), std::string::npos) << cell << "\n" << text;
    std::string out;
    ASSERT_TRUE(RunCommand(Soffice(Path("")) + "--convert-to html --outdir '" + Path("") + "' '" + path + "'", out));
    std::string html = ReadFile(Path("TABELLE.html"));
    // title row + three records, five cells each
    std::size_t rows = 0, cells = 0;
    // Each search starts one character behind the last hit, so every opening tag counts once.
    for (std::size_t at = html.find("<tr"); at != std::string::npos; at = html.find("<tr", at + 1))
        ++rows;
    for (std::size_t at = html.find("<td"); at != std::string::npos; at = html.find("<td", at + 1))
        ++cells;
    EXPECT_EQ(rows, 4u) << html;
    EXPECT_EQ(cells, 20u);
    // The angle brackets on both sides make sure that the text fills its cell alone.
    for (const char* cell : {">Name<", ">Aktiv<", ">Albrecht<", ">Müller<"})
        EXPECT_NE(html.find(cell), std::string::npos) << cell;
}

TEST_F(DocumentExportTest, OemRtfTableConvertsTitlesAndValues)
{
    // The literal is split before the "e", which would otherwise be read as another digit of the
    // hex escape. The title is changed only in the loaded header, so the export must take it from
    // there.
    std::snprintf(Dm().Head.Layouts[0].Title, FieldTitleSize, "Gr\xF6\xDF" "e");
    layout_.ActiveCount = 1;
    layout_.ExportFlags = TPrintData::ExportRtf | TPrintData::ExportOem;
    const std::string path = Path("OEM.RTF");
    ASSERT_TRUE(ExportRtfFile(Dm(), layout_, path.c_str()));
    const std::string rtf = ReadFile(path);
    EXPECT_EQ(rtf.rfind("{\\rtf1\\pc\\deff0", 0), 0u);
    // In cp850 the ö is 0x94, the ß 0xE1 and the ü 0x81. They are written as plain bytes, not as
    // RTF escapes.
    EXPECT_NE(rtf.find("\\b \\f0\\fs20 Gr\x94\xE1" "e\\cell"), std::string::npos);
    EXPECT_NE(rtf.find("\\f0\\fs20 M\x81ller\\cell"), std::string::npos);
    EXPECT_EQ(rtf.find_first_of("\xF6\xDF\xFC"), std::string::npos) << "nothing left in ANSI";
}

TEST_F(DocumentExportTest, TextExportHasOneLinePerMarkedRecord)
{
    layout_.ExportFlags = TPrintData::ExportText | TPrintData::ExportOem;
    const std::string path = Path("LISTE.TXT");
    ASSERT_TRUE(ExportTextFile(Dm(), layout_, path.c_str(), ';'));
    // Zander's note ends at its first line end, so the record stays on one line. His missing
    // amount becomes 0, while his missing date stays empty between its semicolons.
    EXPECT_EQ(ReadFile(path), "Albrecht;-3.00;31.12.2001;1;Tab\there {x}\r\n"
                              "M\x81ller;12.50;5.3.1996;1;" + std::string(300, 'n') + "\r\n"
                              "Zander;0;;0;Zeile 1\r\n");
}

TEST_F(DocumentExportTest, ClipboardTextTakesTheLayoutsSeparators)
{
    layout_.ActiveCount = 2;
    // Code 3 is the semicolon and code 0 the line feed.
    layout_.FieldSeparator = 3;
    layout_.RecordSeparator = 0;
    // The last record gets its separator too, and the umlaut stays in ANSI.
    EXPECT_EQ(ExportClipboardText(Dm(), layout_), "Albrecht;-3.00\nM\xFCller;12.50\nZander;0\n");
}

TEST_F(DocumentExportTest, NewDocumentTakesTheMarkedRecordsAndTheActiveFields)
{
    layout_.ActiveCount = 2;
    layout_.ActiveFields[0] = 3;  // Aktiv, Betrag: the sort key Name is left out
    layout_.ActiveFields[1] = 1;
    const std::string path = Path("NEU.KLX");
    ASSERT_EQ(ExportKlxDocument(Dm(), layout_, path.c_str()), KlxExportResult::Written);
    TPlainDocumentOwner owner(path.c_str());
    TKLXFileDataManager copy(&owner);
    ASSERT_TRUE(copy.Open(path.c_str()));
    EXPECT_EQ(copy.RecordCount(), 3);
    EXPECT_FALSE(copy.Head.Layouts[0].IsUsed());
    EXPECT_TRUE(copy.Head.Layouts[1].IsUsed() && copy.Head.Layouts[3].IsUsed());
    // The new document cannot sort by Name, which it does not have, so it sorts by Betrag, field
    // 1, although Aktiv comes first in the layout.
    EXPECT_EQ(copy.Head.Header.SortOrder.field[0], 1);  // the lowest active field number
    std::vector<std::string> amounts;
    for (std::int32_t p = 0; p < copy.RecordCount(); ++p) {
        ASSERT_TRUE(copy.ReadRecord(p, false));
        amounts.push_back(copy.Values[1].Text.str());
    }
    // The order is numeric, with the empty amount sorted as 0 between -3.00 and 12.50. Unlike in
    // the text export, it stays empty.
    EXPECT_EQ(amounts, (std::vector<std::string>{"-3.00", "", "12.50"}));
    // No file whose name starts with "~KX" may remain. Searching backwards from position 0 tests
    // only the start of the name.
    for (const auto& entry : fs::directory_iterator(Path("")))
        EXPECT_EQ(entry.path().filename().string().rfind("~KX", 0), std::string::npos) << entry.path();
}

TEST_F(DocumentExportTest, NewDocumentKeepsAnExistingFileWhenNothingIsWritten)
{
    // The contents are no real document, so any write to either file would show in the comparison
    // below.
    WriteFile(Path("ALT.KLX"), "alt");
    WriteFile(Path("ALT.KLI"), "index");
    for (std::int32_t p = 0; p < Dm().RecordCount(); ++p)
        Dm().SetSelected(p, 0);
    EXPECT_EQ(ExportKlxDocument(Dm(), layout_, Path("ALT.KLX").c_str()), KlxExportResult::Nothing);
    EXPECT_EQ(ReadFile(Path("ALT.KLX")), "alt");
    EXPECT_EQ(ReadFile(Path("ALT.KLI")), "index");
    // QUELLE.KLX is the document the fixture holds open. No record is marked here either, so this
    // result shows that the open target is noticed before the lack of records.
    EXPECT_EQ(ExportKlxDocument(Dm(), layout_, Path("QUELLE.KLX").c_str()), KlxExportResult::AlreadyOpen);
}

}  // namespace
