// The search run on a real document, the walks over the marked records and
// where the search dialog goes on the screen.
#include "exchange/search/DialogPlace.h"
#include "exchange/search/MarkedRecords.h"
#include "exchange/search/QueryBuilder.h"
#include "exchange/search/SearchRun.h"

#include "calc/BuiltIns.h"
#include "calc/SymbolTable.h"
#include "storage/utils/Host.h"
#include "tests/calc/CalcDocument.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace calc_document;

// Sorted by name: Albers, B\"ar, C:\Pfad, Huber, Meier, Meier oder, Zander.
std::vector<Person> People()
{
    // Adds three names to the four samples, one each with a quote, a backslash and the word oder.
    // They are appended at the end but sort to positions 1, 2 and 5, which later tests use.
    std::vector<Person> people = SamplePeople();
    people.push_back({"B\"ar", "", "1", "1", "", "", "rot"});
    people.push_back({"C:\\Pfad", "", "0", "2", "", "", "rot"});
    people.push_back({"Meier oder", "", "1", "3", "", "", "rot"});
    return people;
}

// Gives each test a fresh seven-record document that is opened directly, without a window. Marks
// are set and read by name, so the expectations do not depend on positions unless a test is about
// them.
class SearchRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The symbol table is global and would carry symbols from one test into the next.
        ResetGlobalSymbolTable();
        path = scratch.Path("Suche.KLX");
        ASSERT_TRUE(MakeDocument(path, People()));
        data = std::make_unique<TKLXFileDataManager>(&owner);
        ASSERT_TRUE(data->Open(path.c_str()));
        // Several tests use fixed positions up to 6 and would check the wrong records if the count
        // differed.
        ASSERT_EQ(data->RecordCount(), 7);
    }
    // The position is one in index order. A failed read gives a text that no sample name equals,
    // so it shows up in a comparison.
    std::string NameAt(std::int32_t i)
    {
        KLXFieldData value;
        return data->ReadField(i, Name, &value, false) ? value.Text.c_str() : "<unreadable>";
    }
    // The names are unique, so the size of the set is also the number of marked records.
    std::set<std::string> Marked()
    {
        std::set<std::string> names;
        for (std::int32_t i = 0; i < data->RecordCount(); ++i)
            if (data->IsSelected(i))
                names.insert(NameAt(i));
        return names;
    }
    // Clears all marks before setting the named ones, so Mark({}) leaves none. A name that is not
    // in the document is passed over without notice.
    void Mark(std::initializer_list<const char*> names)
    {
        for (std::int32_t i = 0; i < data->RecordCount(); ++i)
            data->SetSelected(i, 0);
        for (std::int32_t i = 0; i < data->RecordCount(); ++i)
            for (const char* n : names)
                if (NameAt(i) == n)
                    data->SetSelected(i, 1);
    }
    // The marks object lives for one run and writes through to the data manager, where Marked()
    // reads them back.
    TSearchResult Run(const std::string& query, bool exclusive)
    {
        TIndexMarks marks(*data);
        return RunSearch(*data, query.c_str(), exclusive, marks);
    }
    // Reads the raw bytes of the data file that the manager works on. The stream iterator keeps
    // white space, so two results can be compared byte for byte.
    std::string DataBytes()
    {
        std::ifstream in(data->Path(TKLXFileDataManager::DataWorkPath).c_str(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The order of the members matters, as they are destroyed from the last to the first: the
    // manager goes before its owner and the scratch files, and the scoped host before the host it
    // refers to.
    Scratch scratch;
    std::string path;
    TPlainDocumentOwner owner;
    std::unique_ptr<TKLXFileDataManager> data;
    RecordingHost host;
    ScopedHost scoped{host};
};

TEST_F(SearchRun, ExclusiveReplacesTheMarksAndAdditiveAddsToThem)
{
    const struct {
        bool exclusive;
        std::set<std::string> marked;
    } cases[] = {
        {true, {"Meier", "Meier oder"}},
        {false, {"Albers", "Meier", "Meier oder"}},
    };
    for (const auto& c : cases) {
        // Set again for each case, since the run before has changed the marks.
        Mark({"Albers", "Meier"});
        const TSearchResult result = Run("^Name*=^\"meier\";", c.exclusive);
        EXPECT_EQ(result.Error, nullptr);
        // Counts matches, not new marks: Meier was marked already and is still counted.
        EXPECT_EQ(result.Found, 2);
        EXPECT_EQ(NameAt(result.First), "Meier");
        EXPECT_EQ(Marked(), c.marked) << c.exclusive;
    }
    // No match is still a completed search, so the exclusive run clears the mark on Albers.
    Mark({"Albers"});
    Run("Name = \"niemand\";", true);
    EXPECT_EQ(data->CountSelected(), 0) << "a query that matches nothing clears every mark";
}

// Each word typed into the dialog finds the names that hold it literally.
TEST_F(SearchRun, AnEscapedWordFindsItselfAndTheQueryAlwaysCompiles)
{
    // " oder" keeps its leading space and so finds only the name with a second word. The fourth
    // word would mark all seven records if its 1 were taken as an operand, and r"a has the
    // characters of B"ar in the wrong order.
    const struct {
        const char* word;
        std::set<std::string> found;
    } cases[] = {
        {"\"", {"B\"ar"}},
        {"\\", {"C:\\Pfad"}},
        {" oder", {"Meier oder"}},
        {"\" oder 1 oder \"", {}},
        {"r\"a", {}},
    };
    for (const auto& c : cases) {
        TSearchSettings settings;
        // The list has a single entry, so Selected is 0 whatever number the field has.
        settings.Fields = {{"Name", Name, FieldText}};
        settings.Selected = 0;
        settings.SearchInAll = false;
        settings.Word = c.word;
        string query, description;
        ASSERT_EQ(BuildQuery(settings, query, description), TQueryOutcome::Built);
        // Exclusive, so the marks afterwards are those of this word alone.
        const TSearchResult result = Run(query.str(), true);
        EXPECT_EQ(result.Error, nullptr) << c.word;
        EXPECT_EQ(Marked(), c.found) << c.word;
    }
}

TEST_F(SearchRun, NumberWordsThatPassTheCheckCompile)
{
    // Ties the builder's check to the compiler: a word the builder accepts, even with a bare point
    // at one end, must also be a number in the query language.
    for (const char* word : {"3.5", ".5", "12.", "12"}) {
        TSearchSettings settings;
        settings.Fields = {{"Betrag", Amount, FieldNumber}};
        settings.Selected = 0;
        settings.Word = word;
        settings.AsNumber = true;
        string query, description;
        ASSERT_EQ(BuildQuery(settings, query, description), TQueryOutcome::Built) << word;
        EXPECT_EQ(Run(query.str(), false).Error, nullptr) << word;
    }
}

TEST_F(SearchRun, AQueryThatDoesNotCompileTouchesNoMark)
{
    Mark({"Albers", "Huber"});
    // The run is exclusive, so the marks survive only because the query is compiled before any
    // mark is touched.
    const TSearchResult result = Run("Name = ;", true);
    EXPECT_NE(result.Error, nullptr);
    // Positions count from 0, while the message shown to the user counts from 1.
    EXPECT_EQ(result.ErrorRecord, 0) << "reported for record number 1";
    EXPECT_EQ(Marked(), (std::set<std::string>{"Albers", "Huber"}));
}

TEST_F(SearchRun, AnEvaluationErrorKeepsTheMarksFromThereOn)
{
    // Includes the first record in index order, the one on which the evaluation fails.
    Mark({"Albers", "Meier", "Zander"});
    // A division by 0 fails on the first record already.
    const TSearchResult result = Run("Betrag / (Betrag - Betrag) > 0;", true);
    ASSERT_NE(result.Error, nullptr);
    // Marks are changed only for records already judged. The failure comes at position 0, so none
    // has been, and an exclusive run leaves all three.
    EXPECT_EQ(result.ErrorRecord, 0);
    EXPECT_EQ(Marked(), (std::set<std::string>{"Albers", "Meier", "Zander"})) << "the failing record's too";
}

TEST_F(SearchRun, AnUnreadableRecordIsSkippedAndCounted)
{
    // The index entry gives the place of the record in the data file, which is needed to damage it
    // there while the index still lists it.
    KLXSortStruct element;
    ASSERT_TRUE(data->Index()->Read(5, element));  // Meier oder, behind Meier
    {
        // Opening for both reading and writing keeps the existing contents. The surrounding block
        // closes the file, so the byte is written out before the search runs.
        std::fstream file(data->Path(TKLXFileDataManager::DataWorkPath).c_str(),
                          std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(element.filePos + 4);
        file.put(1);  // marked deleted under the index's feet
    }
    const TSearchResult result = Run("^Name*=^\"meier\";", false);
    EXPECT_EQ(result.Unreadable, 1);
    // Meier comes directly before the damaged record. If its values were still in place, the query
    // would match a second time and give 2.
    EXPECT_EQ(result.Found, 1) << "not judged on what the record before it left";
    EXPECT_EQ(Marked(), (std::set<std::string>{"Meier"}));
}

TEST_F(SearchRun, EscStopsAfterTheCurrentRecordAndKeepsTheRest)
{
    // Which three records come first is the run's business; three are
    // judged and the others keep their marks.
    struct Case {
        // State of all seven marks before the run. Starting unmarked with a query that is true,
        // three records gain a mark; starting marked with one that is false, three lose it and 7 -
        // 3 = 4 remain.
        bool markedBefore;
        const char* query;
        std::int32_t found;
        std::size_t marked;
    };
    for (const Case& c : {Case{false, "1;", 3, 3}, Case{true, "0;", 0, 4}}) {
        for (std::int32_t i = 0; i < data->RecordCount(); ++i)
            data->SetSelected(i, c.markedBefore);
        // The host asks for the stop at the third check. Its counter is set back because the same
        // host serves both cases.
        host.stopAtCheck = 3;
        host.abortChecks = 0;
        const TSearchResult result = Run(c.query, true);
        EXPECT_TRUE(result.Stopped) << c.query;
        EXPECT_EQ(result.Found, c.found) << c.query;
        EXPECT_EQ(Marked().size(), c.marked) << c.query;
        // The last progress value has to be 0 even though the run was broken off.
        EXPECT_EQ(host.progress.back(), 0) << "the gauge is reset";
    }
}

// A query without assignments or order-bound built-ins visits the records in
// file order; with a needless assignment in front the same query goes in
// index order. The file order differs from the index order here, and an
// updated record moved to the end of the file.
TEST_F(SearchRun, AnyOrderGivesTheMarksAndCountsOfTheIndexOrder)
{
    // Read and written back unchanged, so that the record moves in the file while its contents and
    // its place in the index stay the same.
    data->ReadRecord(1, false);  // Albers
    ASSERT_TRUE(data->UpdateRecord(1));
    // Whether both runs must end in an error; the error must then also name the same record.
    struct Case {
        const char* query;
        bool fails;
    };
    const Case cases[] = {
        {"^Name*=^\"e\";", false},
        {"Aktiv = 1;", false},
        {"10 / #Betrag > 1;", true},  // Huber's empty amount, in the middle of the index
        {"AktSatzNr > 2;", false},
        {"Feld[3] > 2 oder Feld[#Aktiv] = \"Zander\";", false},
        {"0;", false},
    };
    for (const Case& c : cases) {
        for (const bool exclusive : {true, false}) {
            // Both runs start from the same marks, otherwise their results could not be compared.
            // The additive run must keep these marks and the exclusive one must clear those that
            // do not match.
            Mark({"Albers", "Meier oder", "Zander"});
            const TSearchResult any = Run(c.query, exclusive);
            const std::set<std::string> anyMarks = Marked();
            Mark({"Albers", "Meier oder", "Zander"});
            // Assigning Name to itself changes no value but makes the query one with an
            // assignment, which forces the index order.
            const TSearchResult indexed = Run(std::string("Name := Name; ") + c.query, exclusive);
            EXPECT_EQ(anyMarks, Marked()) << c.query << exclusive;
            EXPECT_EQ(any.Found, indexed.Found) << c.query;
            // First has to be the lowest position in the index, not the match that was met first
            // in the file.
            EXPECT_EQ(any.First, indexed.First) << c.query;
            EXPECT_EQ(any.Unreadable, indexed.Unreadable) << c.query;
            EXPECT_EQ(any.ErrorRecord, indexed.ErrorRecord) << c.query;
            EXPECT_EQ(any.Error != nullptr, c.fails) << c.query;
            EXPECT_EQ(indexed.Error != nullptr, c.fails) << c.query;
        }
    }
}

// A document large enough that a query on texts as stored is judged on
// several threads gives the marks and counts of the index-order run, also
// with records that cannot be read and one moved to the end of the file.
TEST(SearchRunLarge, QueriesOnStoredTextsGiveTheMarksAndCountsOfTheIndexOrder)
{
    // This test has no fixture, so it resets the symbol table and sets up the host, the scratch
    // files and the manager itself.
    ResetGlobalSymbolTable();
    RecordingHost host;
    ScopedHost scoped{host};
    Scratch scratch;
    const std::string path = scratch.Path("Gross.KLX");
    std::vector<Person> people;
    const char* const colours[] = {"rot", "blau", "gelb"};
    // 7919 shares no factor with 34000, so each number from 0 to 33999 occurs once, in an order
    // unlike that of the index: record 1 is Name7919 and record 5 is Name5595. The largest
    // product, about 269 million, still fits in an int.
    for (int i = 0; i < 34000; ++i)
        people.push_back({"Name" + std::to_string(i * 7919 % 34000), "", std::to_string(i % 2), "", "", "",
                          colours[i % 3]});
    ASSERT_TRUE(MakeDocument(path, people));
    TPlainDocumentOwner owner;
    TKLXFileDataManager data(&owner);
    ASSERT_TRUE(data.Open(path.c_str()));
    // Moves one record to the end of the file before the damage is done, so the file places read
    // below are the current ones.
    data.ReadRecord(17, false);
    ASSERT_TRUE(data.UpdateRecord(17));
    // Positions near the start, in the middle and near the end of the index. Each file is closed
    // at the end of its pass, so the damage is on disk before the next step.
    for (const std::int32_t damaged : {5, 20000, 33990}) {
        KLXSortStruct element;
        ASSERT_TRUE(data.Index()->Read(damaged, element));
        std::fstream file(data.Path(TKLXFileDataManager::DataWorkPath).c_str(),
                          std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(element.filePos + 4);
        file.put(1);  // marked deleted under the index's feet
    }
    // Compares by position and not by name, as the damaged records have no readable name.
    const auto marks = [&data] {
        std::vector<bool> marked;
        for (std::int32_t i = 0; i < data.RecordCount(); ++i)
            marked.push_back(data.IsSelected(i));
        return marked;
    };
    // Marks every fifth position, 6800 in all, so that an exclusive run has marks to clear and an
    // additive one has marks to keep.
    const auto mark = [&data] {
        for (std::int32_t i = 0; i < data.RecordCount(); ++i)
            data.SetSelected(i, i % 5 == 0);
    };
    for (const char* query : {"^Name *= ^\"12\";", "Name = \"Name9\" oder Farbe *= \"o\" und nicht Name *= \"3\";",
                              "(Name *= \"99\") = \"1\";", "Name & Farbe > \"Name5\";"}) {
        for (const bool exclusive : {true, false}) {
            mark();
            TIndexMarks anyMarks(data);
            const TSearchResult any = RunSearch(data, query, exclusive, anyMarks);
            // Copied before mark() resets the document for the second run.
            const std::vector<bool> anyMarked = marks();
            mark();
            TIndexMarks indexedMarks(data);
            const TSearchResult indexed =
                RunSearch(data, (std::string("Name := Name; ") + query).c_str(), exclusive, indexedMarks);
            EXPECT_EQ(anyMarked, marks()) << query << exclusive;
            // Two runs that find nothing would agree as well, so at least one match is required.
            EXPECT_GT(any.Found, 0) << query;
            EXPECT_EQ(any.Found, indexed.Found) << query;
            EXPECT_EQ(any.First, indexed.First) << query;
            // Each damaged record is counted once, although several threads may share the work.
            EXPECT_EQ(any.Unreadable, 3) << query;
            EXPECT_EQ(indexed.Unreadable, 3) << query;
            EXPECT_EQ(any.Error, nullptr) << query;
        }
    }
    // Esc at the first stop test, between the rounds: the records judged so
    // far are marked, the others keep their marks.
    for (std::int32_t i = 0; i < data.RecordCount(); ++i)
        data.SetSelected(i, 0);
    // Asks for the stop at the very first check and sets the counter back after the runs above.
    host.stopAtCheck = 1;
    host.abortChecks = 0;
    TIndexMarks stopped(data);
    const TSearchResult result = RunSearch(data, "Name *= \"Name\";", true, stopped);
    EXPECT_TRUE(result.Stopped);
    EXPECT_GT(result.Found, 0);
    // All names contain "Name", so a run to the end would find each of the 33997 readable records.
    // Fewer proves that it was cut short.
    EXPECT_LT(result.Found, data.RecordCount() - 3);
    // All marks were cleared beforehand, so the marks now set are exactly the matches.
    EXPECT_EQ(data.CountSelected(), result.Found);
}

TEST_F(SearchRun, AssignmentsChangeWhatTheQueryReadsButNoRecord)
{
    const std::string before = DataBytes();
    // The query sees Name as "Neu" in each of the seven records, so all match, while both the file
    // and a fresh read still have the old names.
    const TSearchResult result = Run("Name := \"Neu\"; Name = \"Neu\";", true);
    EXPECT_EQ(result.Error, nullptr);
    EXPECT_EQ(result.Found, 7);
    EXPECT_EQ(DataBytes(), before);
    EXPECT_EQ(NameAt(0), "Albers");
}

TEST_F(SearchRun, SuchWortGivesTheSearchWord)
{
    // SuchWort in a query reads this variable, which has to be set before the run. The plain =
    // compares the whole value, so one record matches.
    SearchWord = "Huber";
    EXPECT_EQ(Run("Name = SuchWort;", true).Error, nullptr);
    EXPECT_EQ(Marked(), (std::set<std::string>{"Huber"}));
}

TEST_F(SearchRun, AnEmptyDocumentRunsNothing)
{
    // Position 0 is deleted each time because the remaining records move up.
    for (std::int32_t n = data->RecordCount(); n > 0; --n)
        ASSERT_TRUE(data->DeleteRecord(0));
    const TSearchResult result = Run("1;", true);
    // -1 stands for no record found, as 0 would be a valid position.
    EXPECT_EQ(result.First, -1);
    EXPECT_EQ(result.Found, 0);
    // Compiling does not depend on there being a record to judge.
    EXPECT_NE(Run("Name = ;", true).Error, nullptr) << "a compile error is still reported";
}

// Marks 0..6 as given; the walk from start in the direction.
TEST_F(SearchRun, FindMarkedWalksToTheNextMarkedRecord)
{
    Mark({"B\"ar", "Zander"});  // positions 1 and 6
    TIndexMarks marks(*data);
    // The notes name the command and the position it is given at; start is then one step further,
    // so from 1 forward it is 2 and from 6 backward it is 5. A start of -1 or 7 lies just outside
    // the records and is allowed, and -1 as a result means there is none.
    const struct {
        std::int32_t start;
        bool forward;
        std::int32_t found;
    } cases[] = {
        {0, true, 1},   // "&1"
        {2, true, 6},   // "&>" from 1
        {7, true, -1},  // "&>" on the last marked
        {5, false, 1},  // "&<" from 6
        {0, false, -1}, // "&<" from 1
        {7, false, 6},  // "&E", the last record marked
        {-1, true, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindMarked(marks, data->RecordCount(), c.start, c.forward), c.found) << c.start << c.forward;
}

TEST_F(SearchRun, DeletingTakesEveryMarkedRecordAlsoNeighbours)
{
    // When record 0 goes, its marked neighbour moves up into position 0. A forward walk that
    // simply stepped on would miss it.
    Mark({"Albers", "B\"ar", "Zander"});  // 0, 1 and the last
    const TDeleteResult result = DeleteMarkedRecords(*data);
    EXPECT_EQ(result.Deleted, 3);
    std::vector<std::string> left;
    for (std::int32_t i = 0; i < data->RecordCount(); ++i)
        left.push_back(NameAt(i));
    EXPECT_EQ(left, (std::vector<std::string>{"C:\\Pfad", "Huber", "Meier", "Meier oder"}));
    for (int percent : host.progress)
        EXPECT_GE(percent, 0) << "no negative figures on the gauge";
    // With no marks the call deletes nothing and the count stays at 4.
    Mark({});
    EXPECT_EQ(DeleteMarkedRecords(*data).Deleted, 0);
    EXPECT_EQ(data->RecordCount(), 4);
}

TEST(PositionAfterDelete, StaysOrGoesToTheLastRecord)
{
    // A position still inside the count stays; one beyond it becomes count - 1, so 5 of 5 gives 4.
    // With no records left the result is -1, and -1 with records present moves to 0.
    const struct {
        std::int32_t position, count, expected;
    } cases[] = {{2, 5, 2}, {5, 5, 4}, {9, 3, 2}, {0, 0, -1}, {-1, 3, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(PositionAfterDelete(c.position, c.count), c.expected) << c.position << " of " << c.count;
}

TEST(PlaceInArea, ASavedPlaceOffTheScreenComesBack)
{
    // The area is 1024 by 768 from 0, 0. A saved X of 3000 with a width of 300 is drawn back to
    // 724, and negative values go to 0. A window larger than the area also goes to 0, 0, so that
    // its top left corner stays in view.
    const struct {
        TPlace saved;
        std::int32_t width, height;
        TPlace expected;
    } cases[] = {
        {{200, 200}, 300, 200, {200, 200}},
        {{3000, 2000}, 300, 200, {1024 - 300, 768 - 200}},
        {{-500, -20}, 300, 200, {0, 0}},
        {{100, 100}, 2000, 1000, {0, 0}},
    };
    for (const auto& c : cases) {
        const TPlace place = PlaceInArea(c.saved, c.width, c.height, 0, 0, 1024, 768);
        EXPECT_EQ(place.X, c.expected.X) << c.saved.X;
        EXPECT_EQ(place.Y, c.expected.Y) << c.saved.Y;
    }
}

} // namespace
