// The calculation language on a real document: queries, calculations over
// all records with their write-back, the three modes, the names a binding
// defines, the fifteen built-in functions and the output delivered when a
// binding ends.
#include "CalcDocument.h"

#include "image/Bmp.h"
#include "tests/storage/documents/support.h"

#include "calc/BuiltIns.h"
#include "calc/CalcRun.h"
#include "calc/ClipboardHost.h"
#include "calc/QueryCache.h"
#include "calc/StatementOrder.h"
#include "calc/SymbolTable.h"
#include "storage/utils/Host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

using namespace calc_document;
using documents_test::Bytes;
using documents_test::RecordImage;
using documents_test::ReplaceWithImage;
using documents_test::StoredValue;

namespace {

const std::vector<Person>& People = SamplePeople();
// The names in index order (sorted by Name).
const std::vector<std::string> Sorted = {"Albers", "Huber", "Meier", "Zander"};

class RecordingClipboard : public QX_ClipboardHost {
public:
    RecordingClipboard() : previous_(SetClipboardHost(this)) {}
    ~RecordingClipboard() override { SetClipboardHost(previous_); }

    bool PutText(const char* text, std::size_t length) override
    {
        texts.emplace_back(text, length);
        terminated.push_back(text[length] == '\0');
        return true;
    }
    void Beep() override { ++beeps; }

    std::vector<std::string> texts;
    std::vector<bool> terminated;
    int beeps = 0;

private:
    QX_ClipboardHost* previous_;
};

TDate fixedToday;
TDate FixedToday() { return fixedToday; }

// A text literal of the language holding text.
std::string Literal(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CalcDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalSymbolTable();
        ASSERT_TRUE(MakeDocument(path, People));
        ASSERT_TRUE(OpenDocument());
    }
    void TearDown() override { SetTodayFunction(nullptr); }

    bool OpenDocument()
    {
        manager.reset();
        manager = std::make_unique<TKLXFileDataManager>(&owner);
        return manager->Open(nullptr);
    }

    // Saves, closes and opens the document again, so that what follows
    // reads what is on disk.
    void Reopen()
    {
        ASSERT_TRUE(manager->Save());
        manager.reset();
        ASSERT_TRUE(OpenDocument());
    }

    std::unique_ptr<QX_QueryCache> Bind(const char* statement)
    {
        auto cache = std::make_unique<QX_QueryCache>(manager.get());
        EXPECT_EQ(cache->Compile(statement), nullptr) << statement;
        return cache;
    }

    // A search: the names of the records the query selects.
    std::vector<std::string> Select(const char* query)
    {
        auto cache = Bind(query);
        cache->CacheOnly = 1;
        std::vector<std::string> hits;
        for (std::int32_t i = 0; i < manager->RecordCount(); ++i) {
            cache->Position = i;
            EXPECT_TRUE(cache->LoadRecord());
            cache->RecordChanged = 0;
            bool truth = false;
            EXPECT_EQ(cache->Evaluate(truth), nullptr) << query;
            if (truth)
                hits.push_back(manager->Values[Name].Text.str());
        }
        return hits;
    }

    // The text of a statement on every record in index order as a search
    // evaluates it, with the values read whole or as the statement asks for
    // them; an error gives its text.
    std::vector<std::string> Texts(const char* statement, bool onDemand)
    {
        auto cache = Bind(statement);
        cache->CacheOnly = 1;
        cache->ValuesOnDemand = onDemand;
        std::vector<std::string> texts;
        for (std::int32_t i = 0; i < manager->RecordCount(); ++i) {
            cache->Position = i;
            EXPECT_TRUE(cache->LoadRecord());
            std::unique_ptr<char[]> text;
            const char* error = cache->EvaluateText(text);
            texts.push_back(error ? error : text.get());
            cache->ClearCache();
        }
        return texts;
    }

    // A calculation over all records, its updates in one batch and its
    // values read as the statement asks for them, as the record view runs
    // it (or every record read whole); the first error, or null.
    const char* CalculateAll(const char* statement, bool onDemand = true)
    {
        auto cache = Bind(statement);
        cache->ValuesOnDemand = onDemand;
        manager->BeginUpdates();
        for (std::int32_t i = 0; i < manager->RecordCount(); ++i) {
            cache->Position = i;
            cache->LoadRecord();
            cache->RecordChanged = 0;
            bool truth = false;
            if (const char* error = cache->Evaluate(truth)) {
                EXPECT_TRUE(manager->EndUpdates());
                return error;
            }
            EXPECT_TRUE(cache->WriteBack());
            cache->ClearCache();
        }
        EXPECT_TRUE(manager->EndUpdates());
        if (cache->SortKeyChanged) {
            EXPECT_TRUE(manager->Reorganize());
        }
        return nullptr;
    }

    // The value of a statement on the record at position, in the given modes.
    std::string Value(const char* statement, std::int32_t position = 0, const char** error = nullptr)
    {
        auto cache = Bind(statement);
        cache->Position = position;
        cache->LoadRecord();
        std::unique_ptr<char[]> text;
        const char* failure = cache->EvaluateText(text);
        if (error)
            *error = failure;
        else
            EXPECT_EQ(failure, nullptr) << statement;
        return failure ? std::string() : std::string(text.get());
    }

    // Field f of every record, in index order.
    std::vector<std::string> Column(int field)
    {
        std::vector<std::string> texts;
        for (std::int32_t i = 0; i < manager->RecordCount(); ++i) {
            EXPECT_TRUE(manager->ReadRecord(i, false));
            texts.push_back(manager->Values[field].Text.str());
        }
        return texts;
    }

    Scratch scratch;
    std::string path = scratch.Path("Adressen.KLX");
    RecordingHost host;
    ScopedHost useHost{host};
    RecordingClipboard clipboard;
    TPlainDocumentOwner owner{path.c_str()};
    std::unique_ptr<TKLXFileDataManager> manager;
};

TEST_F(CalcDocumentTest, QueriesSelectTheirRecords)
{
    const struct {
        const char* query;
        std::vector<std::string> hits;
    } cases[] = {
        {"Name = \"Meier\";", {"Meier"}},
        {"Brief = \"brief3.txt\";", {"Zander"}},
        {"#Aktiv = 1;", {"Meier", "Zander"}},
        {"#Betrag > 3;", {"Albers", "Meier"}},
        {"#Betrag < 0;", {"Zander"}},
        {"Foto = \"meier.bmp\";", {"Meier"}},
        {"#Geboren >= 19991231;", {"Albers", "Zander"}},
        {"#Geboren = -1;", {"Huber"}},
        {"Farbe = \"rot\" und #Aktiv = 1;", {"Meier", "Zander"}},
        {"#AktSatzNr = 2 oder #AktSatzNr = #LetzteSatzNr;", {"Huber", "Zander"}},
        {"Name := \"Neu\"; Name = \"Neu\";", Sorted},
        {"@0 = Feld[0];", Sorted},
        {"0;", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Select(c.query), c.hits) << c.query;
}

// Values read only when the statement asks for them are those of the
// record it is on, however it names its fields and wherever it moves.
TEST_F(CalcDocumentTest, ValuesReadOnDemandAreThoseOfTheRecord)
{
    const char* const statements[] = {
        "Name & Brief & Aktiv & Betrag & Foto & Geboren & Farbe;",
        "Feld[1 + 2];",
        "Feld[#Aktiv * 5] & @6;",
        "Feld[#FeldNr(\"Betrag\") - 1];",
        "FeldInhalt(AktSatzNr, 4) & Betrag;",
        "Betrag; GeheZu(3); Betrag & Name;",
        // A record that does not exist leaves the values where they were.
        "Name; GeheZu(9); Name & Betrag & AktSatzNr;",
        "Name := \"neu\"; Feld[0] & Betrag;",
        "Feld[20];",
    };
    for (const char* statement : statements)
        EXPECT_EQ(Texts(statement, true), Texts(statement, false)) << statement;
    EXPECT_EQ(Texts("Feld[3];", true), (std::vector<std::string>{"12.00", "0", "3.50", "-0.13"}));
}

TEST_F(CalcDocumentTest, FieldsReadInTheirTypesForms)
{
    // Meier is at position 2.
    EXPECT_EQ(Value("Name & \"|\" & Brief & \"|\" & Aktiv & \"|\" & Betrag & \"|\" & Foto & \"|\" & "
                    "Geboren & \"|\" & Farbe;",
                    2),
              "Meier|brief1.txt|1|3.50|meier.bmp|19960307|rot");
    // Huber: no number is 0, no date -1.
    EXPECT_EQ(Value("Betrag & \"|\" & Geboren;", 1), "0|-1");
}

TEST_F(CalcDocumentTest, CalculationOverAllRecordsIsOnDiskAfterwards)
{
    ASSERT_EQ(CalculateAll("Betrag := #Betrag + 1; Aktiv := 1; Geboren := \"1.2.2003\"; Name := Name & \"X\";"),
              nullptr);
    Reopen();
    EXPECT_EQ(Column(Name), (std::vector<std::string>{"AlbersX", "HuberX", "MeierX", "ZanderX"}));
    EXPECT_EQ(Column(Amount), (std::vector<std::string>{"13.00", "1.00", "4.50", "0.87"}));
    EXPECT_EQ(Column(Active), (std::vector<std::string>{"1", "1", "1", "1"}));
    EXPECT_EQ(Column(Born), (std::vector<std::string>{"1.2.2003", "1.2.2003", "1.2.2003", "1.2.2003"}));
    EXPECT_EQ(manager->RecordCount(), 4);
}

// A calculation whose changes depend on each record alone visits the
// records in file order (the people were appended in another order than
// their names'); it changes the same records in the same way as the run in
// index order, which a declared variable forces, and stops at the same
// first failing record, also when a failure comes to light after records
// beyond it were written.
TEST_F(CalcDocumentTest, ACalculationInFileOrderChangesWhatTheRunInIndexOrderChanges)
{
    const std::vector<std::string> appended = {"Meier", "Albers", "Zander", "Huber"};
    const struct {
        const char* statement;
        std::int32_t errorRecord;
    } cases[] = {
        {"Betrag := #Betrag * 2; Aktiv := 1;", -1},
        {"Betrag := 1 / (#AktSatzNr - 2);", 1},  // found last
        {"Betrag := 1 / (#AktSatzNr - 3);", 2},  // found first
        {"Betrag := 1 / ((#AktSatzNr - 2) * (#AktSatzNr - 4));", 1},  // the second found comes first
        {"wenn Name = \"Huber\" dann Name := \"Aa\";", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        std::vector<std::string> outcomes[2];
        for (const bool inFileOrder : {true, false}) {
            const std::string document = scratch.Path(inFileOrder ? "Datei.KLX" : "Index.KLX");
            ASSERT_TRUE(MakeDocument(document, People));
            TPlainDocumentOwner other(document.c_str());
            manager = std::make_unique<TKLXFileDataManager>(&other);
            ASSERT_TRUE(manager->Open(nullptr));
            const std::string statement = (inFileOrder ? "" : "var v := 0; ") + std::string(c.statement);
            QX_QueryCache cache(manager.get());
            const TCalcResult result = RunCalculation(cache, statement.c_str());
            EXPECT_TRUE(result.Written);
            EXPECT_EQ(result.ErrorRecord, c.errorRecord);
            EXPECT_EQ(result.Error != nullptr, c.errorRecord >= 0);
            // The new versions lie in the file in the order they were made.
            if (c.errorRecord < 0 && !cache.SortKeyChanged) {
                std::vector<std::pair<std::int32_t, std::string>> made;
                KLXSortStruct element;
                for (std::int32_t p = 0; p < manager->RecordCount(); ++p) {
                    ASSERT_TRUE(manager->Index()->Read(p, element));
                    made.emplace_back(element.filePos, Sorted[std::size_t(p)]);
                }
                std::sort(made.begin(), made.end());
                std::vector<std::string> order;
                for (const auto& m : made)
                    order.push_back(m.second);
                EXPECT_EQ(order, inFileOrder ? appended : Sorted);
            }
            // Records taken back leave no version behind for a reorganisation.
            ASSERT_TRUE(manager->Reorganize());
            EXPECT_EQ(manager->RecordCount(), 4);
            std::vector<std::string>& outcome = outcomes[inFileOrder];
            for (const int field : {Name, Active, Amount})
                for (const std::string& text : Column(field))
                    outcome.push_back(text);
            outcome.push_back(result.Error ? result.Error : "");
            manager.reset();
            std::filesystem::remove(document);
            std::filesystem::remove(fs::path(document).replace_extension(".KLI"));
        }
        EXPECT_EQ(outcomes[true], outcomes[false]);
    }
}

// Which runs may visit the records in file order: a search whose answers,
// a calculation whose changes depend on each record alone.
TEST(StatementOrder, OnlyWhatDependsOnEachRecordAloneGoesInAnyOrder)
{
    const struct {
        const char* statement;
        bool answers, changes;
    } cases[] = {
        {"Name *= \"e\" und #Betrag > 3;", true, true},
        {"Betrag := #Betrag * 2; Notiz := Name & AktSatzNr & LetzteSatzNr;", false, true},
        {"var n := 0; n := n + 1;", false, false},
        {"global g := 1;", false, false},
        {"FeldInhalt(1, 4) = \"x\";", true, false},
        {"Betrag := feldinhalt(1, 4);", false, false},
        {"GeheZu(2);", false, false},
        {"Meldungsfenster(Name);", false, false},
        {"SchreibeInDatei(\"a.txt\", Name);", false, false},
        {"SchreibeInClipboard(Name);", false, false},
        {"AbbruchMitEscape(); Betrag := 1;", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnswersInAnyOrder(c.statement), c.answers) << c.statement;
        EXPECT_EQ(ChangesInAnyOrder(c.statement), c.changes) << c.statement;
    }
}

TEST_F(CalcDocumentTest, ASortKeyAssignedIsReportedAndTheIndexRebuilt)
{
    // Everyone's name reversed in order: Albers becomes the last.
    ASSERT_EQ(CalculateAll("wenn Name = \"Albers\" dann Name := \"Zz\";"), nullptr);
    Reopen();
    EXPECT_EQ(Column(Name), (std::vector<std::string>{"Huber", "Meier", "Zander", "Zz"}));
}

TEST_F(CalcDocumentTest, ModesDecideWhatAnAssignmentReaches)
{
    const struct {
        const char* name;
        std::uint16_t testMode, cacheOnly;
        const char* statement;
        const char* error;
        bool changed;
    } cases[] = {
        {"normal", 0, 0, "Betrag := 5; Betrag;", nullptr, true},
        {"normal, read-only", 0, 0, "Farbe := \"gelb\"; Farbe;", QX_ErrDefs::errReadOnlyField, false},
        {"test", 1, 0, "Betrag := 5; Betrag;", nullptr, false},
        {"test, read-only", 1, 0, "Farbe := \"gelb\"; Farbe;", QX_ErrDefs::errReadOnlyField, false},
        {"cache only", 0, 1, "Betrag := 5; Betrag;", nullptr, false},
        {"cache only, read-only", 0, 1, "Farbe := \"gelb\"; Farbe;", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(manager->ReadRecord(0, false));
        const std::string before = manager->Values[Amount].Text.str();
        auto cache = Bind(c.statement);
        cache->TestMode = c.testMode;
        cache->CacheOnly = c.cacheOnly;
        cache->Position = 0;
        ASSERT_TRUE(cache->LoadRecord());
        std::unique_ptr<char[]> text;
        EXPECT_EQ(cache->EvaluateText(text), c.error);
        if (!c.error) {  // a later read sees the assignment
            EXPECT_STREQ(text.get(), c.statement[0] == 'B' ? "5" : "gelb");
        }
        EXPECT_EQ(cache->RecordChanged != 0, c.changed);
        EXPECT_TRUE(cache->WriteBack());
        ASSERT_TRUE(manager->ReadRecord(0, false));
        EXPECT_EQ(manager->Values[Amount].Text.str(), c.changed ? "5.00" : before);
        EXPECT_EQ(manager->Values[Colour].Text.str(), "blau");
        if (c.changed) {  // put it back for the next case
            ASSERT_EQ(CalculateAll("wenn Name = \"Albers\" dann Betrag := 12;"), nullptr);
        }
    }
}

TEST_F(CalcDocumentTest, AQueryInCacheOnlyModeWritesNothing)
{
    const std::string work = manager->Path(TKLXFileDataManager::DataWorkPath).str();
    const std::string before = ReadFile(work);
    EXPECT_EQ(Select("Name := \"Neu\"; Betrag := 1; Farbe := \"x\"; Name = \"Neu\";"), Sorted);
    EXPECT_EQ(ReadFile(work), before);
    Reopen();
    EXPECT_EQ(Column(Name), Sorted);
}

TEST_F(CalcDocumentTest, GlobalVariablesOutliveTheBinding)
{
    EXPECT_EQ(Value("global var zaehler := 40; zaehler;"), "40");
    EXPECT_EQ(Value("zaehler := zaehler + 2; zaehler;"), "42");
    EXPECT_EQ(Value("var lokal := 1; lokal;"), "1");
    QX_QueryCache other(manager.get());
    EXPECT_EQ(other.Compile("lokal;"), QX_ErrDefs::errUnknownIdent);
}

// After GeheZu the values belong to the record it loaded: they are written
// back there, and what was assigned to the record left is kept.
TEST_F(CalcDocumentTest, GeheZuWritesBackToTheRecordItsValuesBelongTo)
{
    const struct {
        const char* statement;
        std::vector<std::string> amounts;
    } cases[] = {
        {"wenn #AktSatzNr = 1 dann { GeheZu(3); Betrag := 99; }", {"12", "", "99.00", "-0.126"}},
        {"wenn #AktSatzNr = 1 dann { Betrag := 50; GeheZu(3); Betrag := 99; }", {"50.00", "", "99.00", "-0.126"}},
        // Beyond the last record the values stay those of the record left.
        {"wenn #AktSatzNr = 1 dann { GeheZu(10); Betrag := #AktSatzNr; }", {"10.00", "", "3.5", "-0.126"}},
        {"wenn #AktSatzNr = 4 dann { GeheZu(2); Betrag := #AktSatzNr; }", {"12", "2.00", "3.5", "-0.126"}},
        // A record written back earlier in the run is read as written.
        {"wenn #AktSatzNr = 1 dann Betrag := 7; wenn #AktSatzNr = 3 dann { GeheZu(1); Betrag := Betrag + 1; }",
         {"8.00", "", "3.5", "-0.126"}},
        {"wenn #AktSatzNr = 1 dann Betrag := 7; wenn #AktSatzNr = 2 dann Betrag := FeldInhalt(1, 4) + 1;",
         {"7.00", "8.00", "3.5", "-0.126"}},
    };
    for (const auto& c : cases)
        for (const bool onDemand : {false, true}) {
            SCOPED_TRACE(c.statement + std::string(onDemand ? ", on demand" : ", read whole"));
            ASSERT_TRUE(MakeDocument(scratch.Path("GeheZu.KLX"), People));
            TPlainDocumentOwner other(scratch.Path("GeheZu.KLX").c_str());
            manager = std::make_unique<TKLXFileDataManager>(&other);
            ASSERT_TRUE(manager->Open(nullptr));
            ASSERT_EQ(CalculateAll(c.statement, onDemand), nullptr);
            EXPECT_EQ(Column(Amount), c.amounts);
            EXPECT_EQ(Column(Name), Sorted);
            manager.reset();
            std::filesystem::remove(scratch.Path("GeheZu.KLX"));
            std::filesystem::remove(scratch.Path("GeheZu.KLI"));
        }
}

// Records whose values a whole read gives back as they are stored, and
// records it reads otherwise: zero bytes inside a text, a picture flag on
// a text, a field not in use holding a value, room left after a value, a
// text reaching into the next value, a record of the previous version, one
// longer than the record buffer, linked files that a read loads, a picture
// inside the record.
struct Peculiar {
    const char* name;
    std::vector<Bytes> values;
};

std::vector<Peculiar> PeculiarRecords()
{
    const auto values = [](const char* name, std::size_t count = KLXFieldCount) {
        std::vector<Bytes> v(count, StoredValue("", ""));
        v[Name] = StoredValue("", name);
        v[Amount] = StoredValue("", "2");
        v[Colour] = StoredValue("", "rot");
        return v;
    };
    std::vector<Peculiar> records;
    const auto add = [&](const char* name, const std::function<void(std::vector<Bytes>&)>& change,
                         std::size_t count = KLXFieldCount) {
        records.push_back({name, values(name, count)});
        change(records.back().values);
    };
    add("Anna", [](auto&) {});
    add("Bert", [](auto& v) { v[Colour] = StoredValue("", std::string("ro\0t", 4)); });
    add("Cora", [](auto& v) {
        v[Active] = StoredValue("", "1");
        v[Active].back() = 1;
    });
    add("Dirk", [](auto& v) { v[Amount] = StoredValue("Name", "7.5"); });
    add("Emil", [](auto& v) { v[20] = StoredValue("", "nicht in Gebrauch"); });
    add("Frau", [](auto& v) {
        v[Born] = StoredValue("", "1.1.2001");
        v[Born].insert(v[Born].end(), {9, 9, 9});
    });
    add("Gerd", [](auto& v) { v[Amount] = {0, 0, 3, 0, '4', 0}; });
    add("Hans", [](auto&) {}, 32);
    add("Ilse", [](auto& v) { v[Born] = StoredValue("", std::string(40000, '1')); });
    add("Jana", [](auto& v) { v[Letter] = StoredValue("brief.txt", ""); });
    add("Karl", [](auto& v) { v[Photo] = StoredValue("bild.bmp", ""); });
    add("Lena", [](auto& v) { v[Photo] = StoredValue("fehlt.bmp", ""); });
    add("Mona", [](auto& v) { v[8] = StoredValue("", "Notiz"); });
    return records;
}

constexpr int Embedded = 7;  // a Bild whose pictures lie inside the records
constexpr int Notes = 8;     // a Text-Dokument held inside the records

// A picture of 2 x 2 pixels as a BMP file.
Bytes SmallBmp()
{
    Bytes b = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0};
    b.resize(70, 0x40);
    std::fill(b.begin() + 30, b.begin() + 54, 0);
    return b;
}

// The document at path with the sample people, a picture inside Meier's
// record and the peculiar records, saved.
void MakePeculiarDocument(const std::string& path)
{
    const fs::path folder = fs::path(path).parent_path();
    const std::string listFile = (folder / "farben.txt").string();
    std::ofstream(listFile, std::ios::binary) << "rot\r\nblau\r\ngelb\r\n";
    std::ofstream(folder / "brief.txt", std::ios::binary) << "Lieber Karl";
    const Bytes bmp = SmallBmp();
    std::ofstream(folder / "bild.bmp", std::ios::binary).write(reinterpret_cast<const char*>(bmp.data()),
                                                               std::streamsize(bmp.size()));
    TPlainDocumentOwner owner(path.c_str());
    TKLXFileDataManager m(&owner);
    ASSERT_TRUE(m.Open(nullptr));
    SetUpFields(m, listFile);
    for (const auto& [field, type, title, flags] :
         {std::tuple{Embedded, FieldPicture, "Bild", FieldFlag::Assignable},
          std::tuple{Notes, FieldTextDocument, "Notiz", FieldFlag::Assignable}}) {
        KLXFieldInfoStruct& layout = m.Head.Layouts[field];
        layout.InUse = 1;
        layout.Type = std::uint16_t(type);
        std::snprintf(layout.Title, sizeof layout.Title, "%s", title);
        layout.Flags = flags;
    }
    std::int32_t position = 0;
    const auto append = [&](const Person& p, std::unique_ptr<TDib> picture) {
        SetValues(m, p);
        m.Values[Embedded].Picture = std::move(picture);
        ASSERT_EQ(m.AppendRecordEx(position, false), TKLXFileDataManager::AppendResult::Appended);
    };
    for (const Person& p : People) {
        _TDIB packed(3, 2, 24);
        append(p, p.name == "Meier" ? std::make_unique<TDib>(packed.TakeDib()) : nullptr);
    }
    // Each peculiar record takes the place of a plain one of its name.
    for (const Peculiar& r : PeculiarRecords()) {
        append(Person{r.name, "", "", "", "", "", ""}, nullptr);
        const Bytes marker =
            r.values.size() == KLXFieldCount ? Bytes(KLXTag, KLXTag + 4) : Bytes{0x01, 0x5C, 0xBC, 0x00};
        ASSERT_NO_FATAL_FAILURE(ReplaceWithImage(m, position, RecordImage(marker, r.values)));
    }
    ASSERT_TRUE(m.Save());
}

// A calculation reading its values on demand writes the very files one
// reading every record whole writes: a value a whole read gives back as
// stored goes across as it is, every other record is read and written
// whole.
TEST_F(CalcDocumentTest, ValuesReadOnDemandWriteBackWhatAWholeReadWrites)
{
    const char* const statements[] = {
        "Aktiv := 1;",
        "Betrag := Betrag & \"1\"; Farbe;",
        "Brief := \"neu.txt\";",
        "Foto := \"neu.bmp\";",
        "Bild := \"bild.bmp\";",
        "Notiz := Notiz & \"!\";",
        "Geboren := \"2.2.2002\"; Aktiv := 0;",
        "wenn #AktSatzNr = 2 dann { Aktiv := 1; GeheZu(5); Betrag := 3; }",
        "wenn #AktSatzNr = 3 dann { GeheZu(40); Betrag := 4; }",
        "wenn #AktSatzNr = 3 dann { Aktiv := 0; GeheZu(40); Betrag := 4; }",
    };
    const std::string document = scratch.Path("Gleich.KLX");
    for (const char* statement : statements) {
        SCOPED_TRACE(statement);
        std::string files[2];
        for (const bool onDemand : {false, true}) {
            MakePeculiarDocument(document);
            TPlainDocumentOwner other(document.c_str());
            manager = std::make_unique<TKLXFileDataManager>(&other);
            ASSERT_TRUE(manager->Open(nullptr));
            ASSERT_EQ(CalculateAll(statement, onDemand), nullptr);
            ASSERT_TRUE(manager->Save());
            manager.reset();
            // The records and the index; the header's password key is new at every save.
            files[onDemand] = ReadFile(document).substr(KLXRecordStart) + ReadFile(scratch.Path("Gleich.KLI"));
            fs::remove(document);
            fs::remove(scratch.Path("Gleich.KLI"));
        }
        // Where they part, if anywhere.
        const auto parted = std::mismatch(files[0].begin(), files[0].end(), files[1].begin(), files[1].end());
        EXPECT_EQ(parted.first - files[0].begin(), std::ptrdiff_t(files[0].size()));
        EXPECT_EQ(files[0].size(), files[1].size());
    }
}


TEST_F(CalcDocumentTest, NamesOfTheBinding)
{
    EXPECT_EQ(Value("PI;"), "3.14159265358979312");
    EXPECT_EQ(Value("\"a\" & CR & TAB;"), "a\r\n\t");
    const char* error = nullptr;
    Value("@40;", 0, &error);
    EXPECT_EQ(error, QX_ErrDefs::errBadFieldIndex);
    auto cache = Bind("@40;");
    bool truth = false;
    EXPECT_EQ(cache->Evaluate(truth), QX_ErrDefs::errBadFieldIndex);
    EXPECT_EQ(cache->Evaluate(truth), QX_ErrDefs::errBadFieldIndex);
}

// Titles that make the same identifier, or one already taken: the first
// meaning stays, and @ still reaches every field.
TEST(CalcDocumentNames, TakenIdentifiersKeepTheirFirstMeaning)
{
    ResetGlobalSymbolTable();
    Scratch scratch;
    RecordingHost host;
    ScopedHost useHost{host};
    TPlainDocumentOwner owner(scratch.Path("Namen.KLX").c_str());
    TKLXFileDataManager m(&owner);
    ASSERT_TRUE(m.Open(nullptr));
    const char* const titles[] = {"Vor name", "Vorname", "PI", "AktDatum", "wenn"};
    for (int i = 0; i < 5; ++i) {
        m.Head.Layouts[i].InUse = 1;
        std::snprintf(m.Head.Layouts[i].Title, FieldTitleSize, "%s", titles[i]);
        m.Values[i].Text = (std::string("wert") + char('0' + i)).c_str();
    }
    std::int32_t position = 0;
    ASSERT_TRUE(m.AppendRecord(position, false));
    QX_QueryCache cache(&m);
    ASSERT_EQ(cache.Compile("Vorname & @1 & PI & AktDatum & @4;"), nullptr);
    ASSERT_TRUE(cache.LoadRecord());
    std::unique_ptr<char[]> text;
    ASSERT_EQ(cache.EvaluateText(text), nullptr);
    EXPECT_STREQ(text.get(), "wert0wert1wert2wert3wert4");
    EXPECT_NE(cache.Compile("wenn;"), nullptr);  // a keyword stays a keyword
}

TEST_F(CalcDocumentTest, BuiltInFunctions)
{
    fixedToday = TDate(24, 12, 1996);
    SetTodayFunction(FixedToday);
    SearchWord = "Suchtext";
    const struct {
        const char* statement;
        const char* value;
    } cases[] = {
        {"AktDatum;", "19961224"},
        {"TextZuDatum(\"24.12.1996\");", "19961224"},
        {"TextZuDatum(\"kein Datum\");", "-1"},
        {"DatumZuText(19961224);", "24.12.1996"},
        {"DatumZuText(\"19960105\");", "5.1.1996"},
        {"DatumZuText(\"abc\");", "0.0.0"},
        {"DatumZuText(TextZuDatum(\"24.12.1996\"));", "24.12.1996"},
        {"TextZuZahl(\"3.14159\");", "3.141590"},
        {"TextZuZahl(\"12,5\");", "12.000000"},
        {"TextZuZahl(\"abc\");", "0.000000"},
        {"TextZuZahl(\"  -2e3x\");", "-2000.000000"},
        {"TageBis(\"24.12.\");", "0"},
        {"TageBis(\"23.12.2050\");", "-1"},
        {"TageBis(\"25.12.1900\");", "1"},
        {"TageBis(\"1.1.\");", "-358"},
        {"TageBis(\"31.2.\");", "0"},
        {"TageBis(\"abc\");", "-1"},
        {"AktSatzNr;", "1"},
        {"LetzteSatzNr;", "4"},
        {"FeldNr(\"Name\");", "1"},
        {"FeldNr(\"bEtRaG\");", "4"},
        {"FeldNr(\"FARBE\");", "7"},
        {"FeldInhalt(3, 1);", "Meier"},
        {"FeldInhalt(3, 6);", "19960307"},
        {"FeldInhalt(AktSatzNr, 4);", "12.00"},
        {"GeheZu(3) & AktSatzNr & Name;", "13Meier"},
        {"SuchWort;", "Suchtext"},
        {"AbbruchMitEscape & Meldungsfenster(\"Hallo\") & SchreibeInClipboard(\"x\");", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Value(c.statement), c.value) << c.statement;
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text.str(), "Hallo");
    EXPECT_EQ(host.messages[0].style, MsgBox::Ok | MsgBox::IconInformation);
    SearchWord = "";
}

TEST_F(CalcDocumentTest, BuiltInFunctionFailures)
{
    const struct {
        const char* statement;
        const char* error;
    } cases[] = {
        {"GeheZu(0);", QX_ErrDefs::errBadFieldIndex},
        {"GeheZu(\"abc\");", QX_ErrDefs::errBadFieldIndex},
        {"FeldNr(\"Unbekannt\");", QX_ErrDefs::errBadFieldIndex},
        {"FeldInhalt(1, 0);", QX_ErrDefs::errBadFieldIndex},
        {"FeldInhalt(1, 65);", QX_ErrDefs::errBadFieldIndex},
        {"FeldInhalt(1, 65537);", QX_ErrDefs::errBadFieldIndex},  // not field 0 in 16 bits
        {"FeldInhalt(1, 8);", QX_ErrDefs::errBadFieldIndex},      // not in use
        {"FeldInhalt(5, 1);", QX_ErrDefs::errBadFieldIndex},
        {"FeldInhalt(99999999999, 1);", QX_ErrDefs::errBadFieldIndex},
    };
    for (const auto& c : cases) {
        const char* error = nullptr;
        Value(c.statement, 0, &error);
        EXPECT_EQ(error, c.error) << c.statement;
    }
}

TEST_F(CalcDocumentTest, TageBisCountsWithinTheCurrentYear)
{
    SetTodayFunction(FixedToday);
    const struct {
        TDate today;
        const char* date;
        const char* days;
    } cases[] = {
        {TDate(1, 1, 1997), "31.12.", "364"},
        {TDate(1, 1, 1996), "31.12.1850", "365"},  // a leap year
        {TDate(31, 12, 1997), "1.1.", "-364"},
        {TDate(1, 3, 1997), "29.2.", "0"},  // no such day this year
        {TDate(1, 3, 1996), "29.2.", "-1"},
    };
    for (const auto& c : cases) {
        fixedToday = c.today;
        EXPECT_EQ(Value((std::string("TageBis(\"") + c.date + "\");").c_str()), c.days) << c.date;
    }
}

TEST_F(CalcDocumentTest, FeldInhaltReadsTheStoredValueNotTheAssignedOne)
{
    EXPECT_EQ(Value("Betrag := 77; FeldInhalt(AktSatzNr, 4) & \"/\" & Betrag;"), "12.00/77");
}

TEST_F(CalcDocumentTest, AbbruchMitEscapeStopsTheRunAtThatRecord)
{
    host.stopAtCheck = 3;
    auto cache = Bind("AbbruchMitEscape; Betrag := 1;");
    std::int32_t stoppedAt = -1;
    for (std::int32_t i = 0; i < manager->RecordCount(); ++i) {
        cache->Position = i;
        cache->LoadRecord();
        cache->RecordChanged = 0;
        bool truth = false;
        if (const char* error = cache->Evaluate(truth)) {
            EXPECT_EQ(error, QX_ErrDefs::errUserAbort);
            stoppedAt = i;
            break;
        }
        EXPECT_TRUE(cache->WriteBack());
    }
    EXPECT_EQ(stoppedAt, 2);
    EXPECT_EQ(Column(Amount), (std::vector<std::string>{"1.00", "1.00", "3.5", "-0.126"}));
}

TEST_F(CalcDocumentTest, SchreibeInDateiWritesTheFirstFileNamed)
{
    const std::string first = scratch.Path("aus1.txt"), second = scratch.Path("aus2.txt");
    {
        auto cache = Bind(("SchreibeInDatei(" + Literal(first) + ", Name & TAB); SchreibeInDatei(" +
                           Literal(second) + ", 1/3);").c_str());
        bool truth = false;
        for (std::int32_t i = 0; i < 2; ++i) {
            cache->Position = i;
            cache->LoadRecord();
            ASSERT_EQ(cache->Evaluate(truth), nullptr);
        }
        EXPECT_FALSE(std::filesystem::exists(first));  // delivered when the binding ends
    }
    EXPECT_EQ(ReadFile(first), "Albers\t0.333333333333333333Huber\t0.333333333333333333");
    EXPECT_FALSE(std::filesystem::exists(second));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(clipboard.texts.empty());
}

TEST_F(CalcDocumentTest, SchreibeInDateiAsksBeforeReplacingAFile)
{
    const std::string file = scratch.Path("da.txt");
    host.buttons = {MsgBox::IdNo, MsgBox::IdYes};
    for (int answer : host.buttons) {
        std::ofstream(file, std::ios::binary) << "alt";
        host.messages.clear();
        Value(("SchreibeInDatei(" + Literal(file) + ", \"neu\");").c_str());
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text.str(),
                  "Die Datei " + file + " existiert bereits. Soll ich sie \xFC" "berschreiben?");
        EXPECT_EQ(host.messages[0].style, MsgBox::YesNo | MsgBox::IconQuestion);
        EXPECT_EQ(ReadFile(file), answer == MsgBox::IdYes ? "neu" : "alt");
    }
}

TEST_F(CalcDocumentTest, SchreibeInDateiReportsAFileItCannotWrite)
{
    // A directory that does not exist, and no name at all.
    for (const std::string file : {scratch.Path("fehlt/aus.txt"), std::string()}) {
        host.messages.clear();
        Value(("SchreibeInDatei(" + Literal(file) + ", \"x\");").c_str());
        ASSERT_EQ(host.messages.size(), 1u) << file;
        EXPECT_EQ(host.messages[0].text.str(), "Kann Datei nicht \xF6" "ffnen!:\n" + file);
        EXPECT_FALSE(!file.empty() && std::filesystem::exists(file));
    }
}

TEST_F(CalcDocumentTest, SchreibeInClipboardDeliversTerminatedText)
{
    Value("SchreibeInClipboard(1/3); SchreibeInClipboard(CR);");
    // Exactly the first block's 64000 bytes, and then more than it.
    Value("var i := 0; solange i < 6400 mache { SchreibeInClipboard(\"0123456789\"); i := i + 1; }");
    Value("var i := 0; solange i < 6401 mache { SchreibeInClipboard(\"0123456789\"); i := i + 1; }");
    Value("1;");  // no call: the clipboard is left alone
    ASSERT_EQ(clipboard.texts.size(), 3u);
    EXPECT_EQ(clipboard.texts[0], "0.333333333333333333\r\n");
    EXPECT_EQ(clipboard.texts[1].size(), 64000u);
    EXPECT_EQ(clipboard.texts[2].size(), 64010u);
    EXPECT_EQ(clipboard.texts[2].substr(63990), "01234567890123456789");
    for (bool terminated : clipboard.terminated)
        EXPECT_TRUE(terminated);
    EXPECT_EQ(clipboard.beeps, 0);
    EXPECT_TRUE(host.messages.empty());
}

TEST(CalcDocumentEmpty, AnEmptyDocumentHasNoRecords)
{
    ResetGlobalSymbolTable();
    Scratch scratch;
    RecordingHost host;
    ScopedHost useHost{host};
    ASSERT_TRUE(MakeDocument(scratch.Path("Leer.KLX"), {}));
    TPlainDocumentOwner owner(scratch.Path("Leer.KLX").c_str());
    TKLXFileDataManager m(&owner);
    ASSERT_TRUE(m.Open(nullptr));
    QX_QueryCache cache(&m);
    ASSERT_EQ(cache.Compile("LetzteSatzNr & \"/\" & FeldInhalt(1, 1);"), nullptr);
    EXPECT_FALSE(cache.LoadRecord());
    std::unique_ptr<char[]> text;
    EXPECT_EQ(cache.EvaluateText(text), QX_ErrDefs::errBadFieldIndex);
    ASSERT_EQ(cache.Compile("LetzteSatzNr;"), nullptr);
    ASSERT_EQ(cache.EvaluateText(text), nullptr);
    EXPECT_STREQ(text.get(), "0");
}

}  // namespace
