// Record operations on an open document: duplicates, delete, update,
// reading records and fields, selection marks, clearing a field, and
// reorganising.
#include "support.h"

#include <fstream>
#include <functional>

using namespace documents_test;

namespace {

class Records : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m.Open(nullptr));
        SetUpAllTypes(m, scratch.Path("liste.txt"));
        m.Head.Layouts[FieldList].Type = FieldText;
    }
    std::int32_t Append(const std::string& name, const std::string& number = "1")
    {
        SetValues(m, Person{name, "", "", "0", number, "", "", ""});
        std::int32_t position = -5;
        EXPECT_TRUE(m.AppendRecord(position, false));
        return position;
    }
    void AppendNames(std::initializer_list<const char*> names)
    {
        for (const char* n : names)
            Append(n);
    }
    std::int32_t OffsetAt(std::int32_t position)
    {
        KLXSortStruct e;
        EXPECT_TRUE(m.Index()->Read(position, e));
        return e.filePos;
    }
    Bytes WorkCopy() { return ReadBytes(m.Path(TKLXFileDataManager::DataWorkPath).str()); }
    // Opens r on a new document and appends records of these names.
    static void Fill(TKLXFileDataManager& r, const std::vector<std::string>& names)
    {
        ASSERT_TRUE(r.Open(nullptr));
        SetUpAllTypes(r, "");
        r.Head.Layouts[FieldList].Type = FieldText;
        for (const std::string& n : names) {
            SetValues(r, Person{n, "", "", "", "", "", "", ""});
            std::int32_t p;
            ASSERT_TRUE(r.AppendRecord(p, false));
        }
    }

    // Saves r at its path; its record area (the header differs by its
    // password key, chosen anew for each document) and its index file.
    static std::vector<Bytes> SavedFiles(TKLXFileDataManager& r)
    {
        EXPECT_TRUE(r.Save());
        const std::string path = r.Path(TKLXFileDataManager::DataFilePath).str();
        const Bytes data = ReadBytes(path);
        return {Bytes(data.begin() + std::min<std::size_t>(data.size(), KLXRecordStart), data.end()),
                ReadBytes(Companion(path, ".KLI"))};
    }

    Scratch scratch;
    RecordingHost host;
    ScopedHost useHost{host};
    TestDocumentHost documentHost;
    TestOwner owner{scratch.Path("Satz.KLX").c_str()};
    TKLXFileDataManager m{&owner};
};

TEST_F(Records, ANewDocumentHoldsOnlyItsHeaderPart)
{
    EXPECT_EQ(m.DataFile()->Length(), KLXRecordStart);
    EXPECT_EQ(m.RecordCount(), 0);
}

TEST_F(Records, EqualKeysAreRefusedOnlyWhenDuplicatesAreForbidden)
{
    AppendNames({"Anton", "Berta"});
    m.Head.Header.AllowDuplicates = 0;
    const std::int64_t length = m.DataFile()->Length();
    SetValues(m, Person{"Berta", "", "", "", "9", "", "", ""});
    std::int32_t position = 42;
    EXPECT_TRUE(m.AppendRecord(position, false));  // as callers expect
    EXPECT_EQ(position, 42);
    EXPECT_EQ(m.AppendRecordEx(position, false), TKLXFileDataManager::AppendResult::Duplicate);
    EXPECT_EQ(m.DataFile()->Length(), length);
    EXPECT_EQ(m.RecordCount(), 2);
    ASSERT_FALSE(host.statusTexts.empty());
    EXPECT_EQ(host.statusTexts.back().str(), "Doppelter Datensatz!");

    // An edit of Berta itself is no duplicate; one of Anton into Berta is.
    EXPECT_FALSE(m.WouldRefuseDuplicate(1));
    EXPECT_TRUE(m.WouldRefuseDuplicate(0));
    m.Head.Header.AllowDuplicates = 1;
    EXPECT_EQ(m.AppendRecordEx(position, false), TKLXFileDataManager::AppendResult::Appended);
    EXPECT_EQ(position, 2);  // after the equal one
}

TEST_F(Records, AKeyThereTwiceIsADuplicateOfEachOfThem)
{
    m.Head.Header.AllowDuplicates = 1;
    AppendNames({"Anton", "Berta", "Berta", "Cäsar"});
    m.Head.Header.AllowDuplicates = 0;
    SetValues(m, Person{"Berta", "", "", "", "9", "", "", ""});
    // An edit of either Berta still meets the other one.
    EXPECT_TRUE(m.WouldRefuseDuplicate());
    EXPECT_TRUE(m.WouldRefuseDuplicate(1));
    EXPECT_TRUE(m.WouldRefuseDuplicate(2));
    EXPECT_TRUE(m.WouldRefuseDuplicate(0));
    SetValues(m, Person{"Anton", "", "", "", "9", "", "", ""});
    EXPECT_FALSE(m.WouldRefuseDuplicate(0));
}

TEST_F(Records, DeleteMarksTheRecordAndDropsItsElement)
{
    AppendNames({"Anton", "Berta", "Cäsar"});
    const std::int32_t offset = OffsetAt(1);
    const std::int64_t length = m.DataFile()->Length();
    ASSERT_TRUE(m.DeleteRecord(1));
    EXPECT_EQ(m.DataFile()->Length(), length);
    EXPECT_EQ(U16(WorkCopy(), std::size_t(offset) + 4), 1);
    EXPECT_EQ(m.RecordCount(), 2);
    EXPECT_EQ(NamesInOrder(m), (std::vector<std::string>{"Anton", "Cäsar"}));
    EXPECT_EQ(m.RecordsRemoved, 1);
    EXPECT_FALSE(m.ReadRecord(offset, true));  // deleted
    EXPECT_FALSE(m.DeleteRecord(5));
    EXPECT_FALSE(m.DeleteRecord(-1));
}

TEST_F(Records, UpdateKeepsThePositionEvenWhenTheKeyChanges)
{
    AppendNames({"Anton", "Berta", "Cäsar"});
    const std::int32_t old = OffsetAt(0);
    ASSERT_TRUE(m.ReadRecord(0, false));
    m.Values[FieldText].Text = "Zacharias";
    ASSERT_TRUE(m.UpdateRecord(0));
    EXPECT_NE(OffsetAt(0), old);
    EXPECT_EQ(U16(WorkCopy(), std::size_t(old) + 4), 1);
    EXPECT_EQ(NamesInOrder(m), (std::vector<std::string>{"Zacharias", "Berta", "Cäsar"}));
    EXPECT_EQ(m.RecordsRemoved, 0);
    // The keys come from the record only when reorganised.
    ASSERT_TRUE(m.Reorganize());
    EXPECT_EQ(NamesInOrder(m), (std::vector<std::string>{"Berta", "Cäsar", "Zacharias"}));
}

// Updates in a batch go out together, and every read of a record the batch
// holds sees its new version.
TEST_F(Records, UpdatesOfABatchAreSeenByEveryRead)
{
    const struct {
        const char* what;
        std::function<std::string(TKLXFileDataManager&, std::int32_t position, std::int32_t old)> read;
    } cases[] = {
        {"the record", [](auto& r, std::int32_t p, std::int32_t) {
             return r.ReadRecord(p, false) ? r.Values[FieldNumber].Text.str() : "?";
         }},
        {"one field", [](auto& r, std::int32_t p, std::int32_t) {
             KLXFieldData value;
             return r.ReadField(p, FieldNumber, &value, false) ? value.Text.str() : "?";
         }},
        {"the text lengths", [](auto& r, std::int32_t p, std::int32_t) {
             std::int32_t lengths[KLXFieldCount];
             return r.GetFieldTextLengths(p, false, lengths) ? std::to_string(lengths[FieldNumber]) : "?";
         }},
        {"the old version by offset", [](auto& r, std::int32_t, std::int32_t old) {
             return r.ReadRecord(old, true) ? "still there" : "deleted";
         }},
    };
    // Each round one digit longer; "777.00", with the field's decimals.
    const char* const expected[] = {"7", "77", "6", "deleted"};
    AppendNames({"Anton", "Berta", "Cäsar"});
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].what);
        const std::int32_t old = OffsetAt(1);
        const std::int64_t length = m.DataFile()->Length();
        m.BeginUpdates();
        // Updates in position order complete in one walk over the index, others one by one.
        for (std::int32_t p : k % 2 ? std::vector<std::int32_t>{2, 0, 1} : std::vector<std::int32_t>{0, 1, 2}) {
            ASSERT_TRUE(m.ReadRecord(p, false));
            m.Values[FieldNumber].Text = std::string(k + 1, '7').c_str();
            ASSERT_TRUE(m.UpdateRecord(p));
        }
        EXPECT_EQ(m.DataFile()->Length(), length);  // nothing written yet
        EXPECT_EQ(cases[k].read(m, 1, old), expected[k]);
        EXPECT_TRUE(m.EndUpdates());
        EXPECT_GT(m.DataFile()->Length(), length);
        EXPECT_EQ(U16(WorkCopy(), std::size_t(old) + 4), 1);
    }
    EXPECT_EQ(NamesInOrder(m), (std::vector<std::string>{"Anton", "Berta", "Cäsar"}));
    for (std::int32_t p : {0, 1, 2}) {
        ASSERT_TRUE(m.ReadRecord(p, false));
        EXPECT_EQ(m.Values[FieldNumber].Text.str(), "7777");
    }
}

// Any other change sends the batch out first; a record updated twice in one
// batch ends with its second version, the first one deleted.
TEST_F(Records, ABatchGoesOutBeforeOtherChanges)
{
    AppendNames({"Anton", "Berta", "Cäsar", "Dora"});
    m.BeginUpdates();
    ASSERT_TRUE(m.ReadRecord(0, false));
    m.Values[FieldNumber].Text = "5";
    ASSERT_TRUE(m.UpdateRecord(0));
    const std::int64_t length = m.DataFile()->Length();
    ASSERT_TRUE(m.SetSelected(0, 1));
    EXPECT_GT(m.DataFile()->Length(), length);
    const std::int32_t first = OffsetAt(0);
    m.Values[FieldNumber].Text = "6";
    ASSERT_TRUE(m.UpdateRecord(0));
    m.Values[FieldNumber].Text = "7";
    ASSERT_TRUE(m.UpdateRecord(0));
    ASSERT_TRUE(m.ReadRecord(2, false));
    m.Values[FieldNumber].Text = "8";
    ASSERT_TRUE(m.UpdateRecord(2));
    ASSERT_TRUE(m.DeleteRecord(1));
    Append("Emil");
    EXPECT_TRUE(m.EndUpdates());
    EXPECT_EQ(U16(WorkCopy(), std::size_t(first) + 4), 1);
    EXPECT_TRUE(m.IsSelected(0));
    EXPECT_EQ(NamesInOrder(m), (std::vector<std::string>{"Anton", "Cäsar", "Dora", "Emil"}));
    const char* const numbers[] = {"7", "8", "1", "1"};
    for (std::int32_t p = 0; p < 4; ++p) {
        ASSERT_TRUE(m.ReadRecord(p, false));
        EXPECT_EQ(m.Values[FieldNumber].Text.str(), numbers[p]) << p;
    }
    ASSERT_TRUE(m.Reorganize());
    EXPECT_EQ(m.RecordCount(), 4);
}

// Records appended in a batch have no position until they go out, and
// every read of a record or the index sends them out first.
TEST_F(Records, AppendsOfABatchAreSeenByEveryRead)
{
    // Whether the read finds the record of that name at the position.
    const struct {
        const char* what;
        std::function<bool(TKLXFileDataManager&, std::int32_t position, const std::string& name)> read;
    } cases[] = {
        {"the record", [](auto& r, std::int32_t p, const std::string& name) {
             return r.ReadRecord(p, false) && r.Values[FieldText].Text.str() == name;
         }},
        {"one field", [](auto& r, std::int32_t p, const std::string& name) {
             KLXFieldData value;
             return r.ReadField(p, FieldText, &value, false) && value.Text.str() == name;
         }},
        {"the text lengths", [](auto& r, std::int32_t p, const std::string& name) {
             std::int32_t lengths[KLXFieldCount];
             return r.GetFieldTextLengths(p, false, lengths) && lengths[FieldText] == std::int32_t(name.size());
         }},
        {"its mark", [](auto& r, std::int32_t p, const std::string&) {
             return r.SetSelected(p, 1) && r.IsSelected(p) && r.SetSelected(p, 0);
         }},
        {"a deletion", [](auto& r, std::int32_t, const std::string&) {
             return r.DeleteRecord(r.RecordCount() - 1);
         }},
    };
    AppendNames({"Berta", "Cäsar"});
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].what);
        const std::int32_t count = m.RecordCount();
        const std::int64_t length = m.DataFile()->Length();
        m.BeginAppends();
        // Record k sorts after those of the rounds before and before the others.
        const std::string name = "A" + std::to_string(k);
        EXPECT_EQ(Append(name), -1);
        EXPECT_EQ(Append("Zeno"), -1);
        EXPECT_EQ(m.DataFile()->Length(), length);  // nothing written yet
        EXPECT_EQ(m.RecordCount(), count + 2);
        EXPECT_EQ(m.Index()->Count(), count);
        EXPECT_TRUE(cases[k].read(m, std::int32_t(k), name));
        EXPECT_GT(m.DataFile()->Length(), length);
        EXPECT_TRUE(m.EndAppends());
    }
    EXPECT_EQ(NamesInOrder(m), (std::vector<std::string>{"A0", "A1", "A2", "A3", "A4", "Berta", "Cäsar", "Zeno",
                                                          "Zeno", "Zeno", "Zeno"}));
    ASSERT_TRUE(m.Reorganize());
    EXPECT_EQ(m.RecordCount(), 11);
}

// A duplicate is refused at once, against the index and against what the
// batch holds, and the batch goes out before any other change.
TEST_F(Records, ABatchOfAppendsRefusesDuplicatesAtOnceAndGoesOutBeforeOtherChanges)
{
    AppendNames({"Berta", "Dora"});
    m.Head.Header.AllowDuplicates = 0;
    m.BeginAppends();
    EXPECT_EQ(Append("Cäsar"), -1);
    const std::int64_t length = m.DataFile()->Length();
    for (const char* name : {"Berta", "Cäsar"}) {
        SCOPED_TRACE(name);
        host.statusTexts.clear();
        SetValues(m, Person{name, "", "", "", "9", "", "", ""});
        std::int32_t position = 42;
        EXPECT_TRUE(m.WouldRefuseDuplicate());
        EXPECT_EQ(m.AppendRecordEx(position, false), TKLXFileDataManager::AppendResult::Duplicate);
        EXPECT_EQ(position, 42);
        ASSERT_FALSE(host.statusTexts.empty());
        EXPECT_EQ(host.statusTexts.back().str(), "Doppelter Datensatz!");
    }
    EXPECT_EQ(m.RecordCount(), 3);
    EXPECT_EQ(m.DataFile()->Length(), length);
    EXPECT_EQ(Append("Anton"), -1);
    // An update goes out after the records the batch held.
    m.BeginUpdates();
    ASSERT_TRUE(m.ReadRecord(3, false));
    EXPECT_EQ(m.Values[FieldText].Text.str(), "Dora");
    m.Values[FieldNumber].Text = "5";
    ASSERT_TRUE(m.UpdateRecord(3));
    EXPECT_EQ(Append("Emil"), -1);
    EXPECT_TRUE(m.EndUpdates());
    ASSERT_TRUE(m.ReadRecord(3, false));
    EXPECT_EQ(m.Values[FieldNumber].Text.str(), "5");
    EXPECT_EQ(Append("Friedrich"), -1);
    ASSERT_TRUE(m.Reorganize());
    EXPECT_TRUE(m.EndAppends());
    EXPECT_EQ(NamesInOrder(m),
              (std::vector<std::string>{"Anton", "Berta", "Cäsar", "Dora", "Emil", "Friedrich"}));
}

// Whatever goes through a batch, and however it is cut into blocks, the
// data file is the one the same appends one by one give, and so is the
// index element for element; begun on records already there, byte for
// byte. Into an empty index the batch builds it in bulk, its nodes filled
// in key order.
TEST_F(Records, AppendsOfABatchWriteTheFilesPlainAppendsWrite)
{
    struct Files {
        std::vector<Bytes> saved;
        std::vector<std::pair<std::int32_t, std::string>> elements;  // offset and first key, in order
    };
    const auto make = [this](const std::string& path, bool batched, const std::vector<std::string>& before) {
        TestOwner o(path.c_str());
        TKLXFileDataManager r(&o);
        Fill(r, before);
        UseSmallestBlocks(r);
        if (batched)
            r.BeginAppends();
        std::mt19937 random(11);
        for (int i = 0; i < 600; ++i) {
            // Equal keys, records of every size, one longer than the block.
            const std::size_t size = random() % 4 == 0 ? random() % 3000 : 0;
            SetValues(r, Person{"N" + std::to_string(random() % 400), "", std::string(size, 'x'), "1",
                                std::to_string(i), "", "", ""});
            if (i == 300)
                AddLongNames(r);
            std::int32_t position = 0;
            EXPECT_EQ(r.AppendRecordEx(position, false), TKLXFileDataManager::AppendResult::Appended);
        }
        EXPECT_TRUE(!batched || r.EndAppends());
        EXPECT_EQ(r.RecordCount(), std::int32_t(600 + before.size()));
        Files files{SavedFiles(r), {}};
        std::string why;
        EXPECT_TRUE(r.Index()->CheckTree(why, [&files](const KLXSortStruct& e) {
            files.elements.emplace_back(e.filePos, e.key[0]);
        })) << why;
        return files;
    };
    for (const std::vector<std::string>& before : {std::vector<std::string>{}, {"N17", "M"}}) {
        SCOPED_TRACE(before.size());
        const std::string suffix = std::to_string(before.size()) + ".KLX";
        const Files plain = make(scratch.Path("Einzeln" + suffix), false, before);
        const Files batched = make(scratch.Path("Stapel" + suffix), true, before);
        ASSERT_GT(plain.saved[0].size(), 600u * 300u + 325000u);
        ASSERT_GT(plain.saved[1].size(), 10000u);
        EXPECT_TRUE(plain.saved[0] == batched.saved[0]) << "record areas differ";
        EXPECT_EQ(plain.elements, batched.elements);
        EXPECT_EQ(before.empty(), plain.saved[1] != batched.saved[1]) << "index files";
    }
}

// A calculation's updates through a batch, however it is cut into blocks,
// leave the files the same updates one by one leave: every old version,
// and only those, marked deleted. The records went in out of key order, so
// the old versions lie all over the file.
TEST_F(Records, UpdatesOfABatchWriteTheFilesPlainUpdatesWrite)
{
    std::mt19937 random(5);
    std::vector<std::string> names;
    for (int i = 0; i < 400; ++i)
        names.push_back("N" + std::to_string(random() % 1000));
    // In position order (one walk over the index), then some backwards
    // (one by one), one of them twice.
    std::vector<std::int32_t> order;
    for (std::int32_t p = 0; p < 400; ++p)
        order.push_back(p);
    for (std::int32_t p : {390, 211, 211, 17, 3})
        order.push_back(p);
    const auto make = [&](const std::string& path, bool batched) {
        TestOwner o(path.c_str());
        TKLXFileDataManager r(&o);
        Fill(r, names);
        if (batched)
            r.BeginUpdates();
        std::mt19937 sizes(7);
        std::int32_t firstOld = -1;
        for (std::size_t k = 0; k < order.size(); ++k) {
            const std::int32_t p = order[k];
            KLXSortStruct element;
            EXPECT_TRUE(r.Index()->Read(p, element));
            firstOld = k == 0 ? element.filePos : firstOld;
            EXPECT_TRUE(r.ReadRecord(p, false));
            // Records of every size, one longer than the block.
            const std::size_t size = k == 250 ? 70000 : sizes() % 3 == 0 ? sizes() % 3000 : 0;
            r.Values[FieldTextDocument].Text = std::string(size, 'x').c_str();
            r.Values[FieldNumber].Text = std::to_string(k).c_str();
            EXPECT_TRUE(r.UpdateRecord(p));
            // Long after its update went out, the first old version reads
            // as deleted, from the view alone too, and its new one as live.
            if (k == 200) {
                KLXSortStruct now;
                KLXRecordHead head;
                EXPECT_TRUE(r.HoldRecords());
                EXPECT_TRUE(r.Index()->Read(order[0], now));
                EXPECT_TRUE(r.LocateHeldRecord(now.filePos, r.UsedFieldSet(), head));
                EXPECT_FALSE(r.LocateHeldRecord(firstOld, r.UsedFieldSet(), head));
            }
            if (k == 300) {
                EXPECT_FALSE(r.ReadRecord(firstOld, true));
            }
        }
        EXPECT_TRUE(!batched || r.EndUpdates());
        return SavedFiles(r);
    };
    const std::vector<Bytes> plain = make(scratch.Path("Einzeln.KLX"), false);
    const std::vector<Bytes> batched = make(scratch.Path("Stapel.KLX"), true);
    ASSERT_GT(plain[0].size(), 800u * 300u);
    EXPECT_TRUE(plain[0] == batched[0]) << "record areas differ";
    EXPECT_TRUE(plain[1] == batched[1]) << "index files differ";
}

TEST_F(Records, AFailedReadLeavesTheCurrentValues)
{
    AppendNames({"Anton"});
    SetValues(m, Person{"Bleibt", "", "", "", "", "", "", ""});
    const std::int32_t cases[] = {OffsetAt(0) + 1, KLXRecordStart - 10, 1 << 30, -1};
    for (std::int32_t offset : cases) {
        EXPECT_FALSE(m.ReadRecord(offset, true)) << offset;
        EXPECT_EQ(m.Values[FieldText].Text.str(), "Bleibt");
    }
    EXPECT_FALSE(m.ReadRecord(3, false));
    EXPECT_EQ(m.Values[FieldText].Text.str(), "Bleibt");
}

TEST_F(Records, ReadFieldReadsOneValue)
{
    Append("Anton", "2.5");
    KLXFieldData value;
    ASSERT_TRUE(m.ReadField(0, FieldNumber, &value, false));
    EXPECT_EQ(value.Text.str(), "2.5");
    EXPECT_FALSE(m.ReadField(0, 20, &value, false));  // not in use
    EXPECT_FALSE(m.ReadField(0, 64, &value, false));
    EXPECT_FALSE(m.ReadField(0, FieldNumber, nullptr, false));
    std::int32_t lengths[KLXFieldCount];
    ASSERT_TRUE(m.GetFieldTextLengths(0, false, lengths));
    EXPECT_EQ(lengths[FieldText], 5);
    EXPECT_EQ(lengths[FieldLogical], 1);
    EXPECT_EQ(lengths[FieldNumber], 4);  // "2.50", with the field's decimals
    EXPECT_EQ(lengths[20], 0);
}

// A record of the previous version: marker 01 5C BC 00, a table of 33
// entries and 32 values.
TEST_F(Records, ARecordOfThePreviousVersionReadsItsThirtyTwoValues)
{
    std::vector<Bytes> values(32, StoredValue("", ""));
    values[FieldText] = StoredValue("", "Alt");
    values[FieldNumber] = StoredValue("", "4");
    const Bytes record = RecordImage({0x01, 0x5C, 0xBC, 0x00}, values);
    TFile& file = *m.DataFile();
    ASSERT_TRUE(file.Seek(0, TFile::End));
    const std::int32_t offset = std::int32_t(file.Position());
    ASSERT_EQ(file.Write(record.data(), record.size()), record.size());

    m.Values[40].Text = "unberührt";
    ASSERT_TRUE(m.ReadRecord(offset, true));
    EXPECT_EQ(m.Values[FieldText].Text.str(), "Alt");
    EXPECT_EQ(m.Values[FieldNumber].Text.str(), "4");
    EXPECT_EQ(m.Values[40].Text.str(), "unberührt");
    KLXFieldData value;
    EXPECT_FALSE(m.ReadField(offset, FieldText, &value, true));
}

// Reading a record's values a few at a time gives what reading it whole
// gives, and is refused, with nothing read, where the whole read goes
// another way or fails.
TEST_F(Records, ValuesReadOnDemandAreThoseOfAWholeRead)
{
    const Bytes current = {'K', 'L', 'X', 0}, previous = {0x01, 0x5C, 0xBC, 0x00};
    const auto values = [](std::size_t count) {
        std::vector<Bytes> v(count, StoredValue("", ""));
        v[FieldText] = StoredValue("", "Anna");
        v[FieldNumber] = StoredValue("", "4");
        v[FieldPicture] = StoredValue("anna.bmp", "");
        v[20] = StoredValue("", "nicht in Gebrauch");
        return v;
    };
    std::vector<Bytes> intoNext = values(64);  // the text reaches into the next value's bytes
    intoNext[FieldNumber] = {0, 0, 3, 0, '4', 0};
    std::vector<Bytes> pastEnd = values(64), unusedPastEnd = values(64);  // a text reaching past the record
    pastEnd[FieldList] = {0, 0, 0xff, 0xff, 'x', 0};
    unusedPastEnd[63] = {0, 0, 9, 0, 'x', 0};
    std::vector<Bytes> cutText = values(64);  // a text cut at a zero byte, a list entry into the next value
    cutText[FieldText] = StoredValue("name", std::string("An\0na", 5));
    cutText[FieldList] = {0, 0, 4, 0, 'x', 0};
    std::vector<Bytes> longText = values(64);  // longer than the record buffer
    longText[FieldDate] = StoredValue("", std::string(65000, '1'));
    Bytes deleted = RecordImage(current, values(64));
    deleted[4] = 1;
    const struct {
        const char* what;
        Bytes record;
        bool whole;     // ReadRecord reads it
        bool onDemand;  // LocateRecord takes it
    } cases[] = {
        {"current", RecordImage(current, values(64)), true, true},
        {"previous version", RecordImage(previous, values(32)), true, true},
        {"text into the next value", RecordImage(current, intoNext), true, true},
        {"texts cut and into the next value", RecordImage(current, cutText), true, true},
        {"text past the end", RecordImage(current, pastEnd), false, false},
        {"text past the end, field not in use", RecordImage(current, unusedPastEnd), true, true},
        {"longer than the buffer", RecordImage(current, longText), true, false},
        {"deleted", deleted, false, false},
    };
    const auto texts = [this] {
        std::vector<std::string> t;
        for (const KLXFieldData& v : m.Values)
            t.push_back(v.Name.str() + "|" + v.Text.str());
        return t;
    };
    const auto before = [this] {
        for (KLXFieldData& v : m.Values)
            v.Name = v.Text = "vorher";
    };
    for (const auto& c : cases) {
        TFile& file = *m.DataFile();
        ASSERT_TRUE(file.Seek(0, TFile::End));
        const auto offset = std::int32_t(file.Position());
        ASSERT_EQ(file.Write(c.record.data(), c.record.size()), c.record.size());
        before();
        const std::vector<std::string> untouched = texts();
        EXPECT_EQ(m.ReadRecord(offset, true), c.whole) << c.what;
        const std::vector<std::string> whole = texts();
        std::vector<std::string> wholeTexts;
        for (const KLXFieldData& v : m.Values)
            wholeTexts.push_back(v.Text.str());
        before();
        KLXRecordHead head;
        ASSERT_EQ(m.LocateRecord(offset, true, m.UsedFieldSet(), head), c.onDemand) << c.what;
        EXPECT_EQ(texts(), untouched) << c.what;
        // From what the view holds alone, the same.
        KLXRecordHead held;
        ASSERT_TRUE(m.HoldRecords());
        ASSERT_EQ(m.LocateHeldRecord(offset, m.UsedFieldSet(), held), c.onDemand) << c.what;
        if (c.onDemand) {
            EXPECT_TRUE(std::equal(std::begin(held.Table), std::end(held.Table), std::begin(head.Table))) << c.what;
        }
        if (!c.onDemand)
            continue;
        // A text as stored, taken straight from the record, is the whole read's.
        for (int f = 0; f < KLXFieldCount; ++f) {
            std::string_view text;
            const bool stored = m.StoredFieldText(head, f, text);
            EXPECT_EQ(stored, f < head.FieldCount && KLXFieldData::TextAsStored(m.Head.Layouts[f])) << c.what << f;
            if (stored) {
                EXPECT_EQ(std::string(text), wholeTexts[std::size_t(f)]) << c.what << f;
            }
        }
        EXPECT_EQ(texts(), untouched) << c.what;
        ASSERT_TRUE(m.ReadRecordValues(head, std::uint64_t(1) << FieldNumber)) << c.what;
        std::vector<std::string> one = untouched;
        one[FieldNumber] = whole[FieldNumber];
        EXPECT_EQ(texts(), one) << c.what;
        ASSERT_TRUE(m.ReadRecordValues(head, TKLXFileDataManager::AllFields)) << c.what;
        EXPECT_EQ(texts(), whole) << c.what;
    }
}

TEST_F(Records, SelectionMarks)
{
    AppendNames({"Anton", "Berta", "Cäsar"});
    EXPECT_FALSE(m.SetSelected(-1, 1));
    EXPECT_FALSE(m.SetSelected(3, 1));
    EXPECT_FALSE(m.SetSelected(0, 0));  // already so
    EXPECT_TRUE(m.SetSelected(0, 1));
    EXPECT_TRUE(m.SetSelected(2, 1));
    EXPECT_FALSE(m.SetSelected(2, 1));
    EXPECT_TRUE(m.IsSelected(2));
    EXPECT_FALSE(m.IsSelected(1));
    EXPECT_FALSE(m.IsSelected(-1));
    EXPECT_EQ(m.CountSelected(), 2);
    ASSERT_TRUE(m.Reorganize());
    EXPECT_EQ(m.CountSelected(), 0);
}

TEST_F(Records, ClearingAFieldWorksInPlace)
{
    Append("Anton", "1");
    Append("Berta", "123456");
    const std::int64_t length = m.DataFile()->Length();
    ASSERT_TRUE(m.ClearFieldInAllRecords(FieldNumber));
    EXPECT_EQ(m.DataFile()->Length(), length);
    for (std::int32_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(m.ReadRecord(i, false));
        EXPECT_EQ(m.Values[FieldNumber].Text.str(), "");
        EXPECT_FALSE(m.Values[FieldText].Text.is_null());
    }
    EXPECT_FALSE(m.ClearFieldInAllRecords(64));
    EXPECT_FALSE(m.ClearFieldInAllRecords(-1));
}

// The new index is built in bulk from the keys the records hold now, a key
// changed since the last reorganisation wherever it stands; it is whole
// and takes inserts afterwards.
TEST_F(Records, ReorganizingSortsByTheKeysTheRecordsHoldNow)
{
    constexpr int Count = 300;  // several leaves
    std::vector<std::string> names;
    for (int i = 0; i < Count; ++i)
        names.push_back("Satz" + std::to_string(1000 + i));
    const struct {
        const char* what;
        int changed;  // the position whose key becomes "Aaron"; -1 none
    } cases[] = {{"no key changed", -1}, {"the first", 0}, {"one in the middle", 150}, {"the last", Count - 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestOwner o(scratch.Path("Keys.KLX").c_str());
        TKLXFileDataManager r(&o);
        Fill(r, names);
        std::vector<std::string> expected = names;
        if (c.changed >= 0) {
            ASSERT_TRUE(r.ReadRecord(c.changed, false));
            r.Values[FieldText].Text = "Aaron";
            ASSERT_TRUE(r.UpdateRecord(c.changed));
            expected[std::size_t(c.changed)] = "Aaron";
            std::sort(expected.begin(), expected.end());
        }
        ASSERT_TRUE(r.Reorganize());
        EXPECT_EQ(NamesInOrder(r), expected);
        std::string why;
        EXPECT_TRUE(r.Index()->CheckTree(why, {}, true)) << why;
        SetValues(r, Person{"Satz1100a", "", "", "", "", "", "", ""});
        std::int32_t position = -1;
        ASSERT_TRUE(r.AppendRecord(position, false));
        EXPECT_EQ(position, std::upper_bound(expected.begin(), expected.end(), "Satz1100a") - expected.begin());
        // No record was left twice in the file by a copy started over.
        ASSERT_TRUE(r.Reorganize());
        EXPECT_EQ(r.RecordCount(), Count + 1);
    }
}

TEST_F(Records, ReorganizingDropsDeletedRecords)
{
    struct Case {
        const char* what;
        std::vector<std::string> names;
        std::vector<int> deleted;  // positions, deleted from the last down
        std::vector<std::string> left;
    } cases[] = {
        {"no records", {}, {}, {}},
        {"all deleted", {"Anton", "Berta"}, {1, 0}, {}},
        {"some deleted", {"Anton", "Berta", "Cäsar"}, {1}, {"Anton", "Cäsar"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestOwner o(scratch.Path("Reorg.KLX").c_str());
        TKLXFileDataManager r(&o);
        Fill(r, c.names);
        for (int p : c.deleted)
            ASSERT_TRUE(r.DeleteRecord(p));
        ASSERT_TRUE(r.Reorganize());
        EXPECT_EQ(NamesInOrder(r), c.left);
        if (c.left.empty()) {
            EXPECT_EQ(r.DataFile()->Length(), KLXRecordStart);
        }
        EXPECT_EQ(r.RecordsRemoved, 1);
        EXPECT_TRUE(o.IsDirty());
    }
}

TEST_F(Records, ReorganizingKeepsRecordsWithEqualKeys)
{
    AppendNames({"Anton", "Anton", "Berta"});
    m.Head.Header.AllowDuplicates = 0;
    ASSERT_TRUE(m.Reorganize());
    EXPECT_EQ(NamesInOrder(m), (std::vector<std::string>{"Anton", "Anton", "Berta"}));
}

// Damaged records are counted and the user told; with none carried over
// the old files stay.
TEST_F(Records, ReorganizingTellsHowManyRecordsCouldNotBeCarriedOver)
{
    // A record of Dora whose embedded picture claims more bytes than the file has.
    std::vector<Bytes> values(KLXFieldCount, StoredValue("", ""));
    values[FieldText] = StoredValue("", "Dora");
    values[FieldPicture] = StoredValue("", "");
    values[FieldPicture].back() = 1;
    values[FieldPicture].insert(values[FieldPicture].end(), {'B', 'M', 0xF0, 0xFF, 0xFF, 0x7F});
    values[FieldPicture].resize(values[FieldPicture].size() + 8 + 40, 0);
    const Bytes dora = RecordImage(Bytes(KLXTag, KLXTag + 4), values);
    struct Case {
        const char* what;
        std::vector<int> flagged;  // positions whose deleted flag becomes 2
        bool withDora;
        bool reorganized;
        std::vector<std::string> left;
        const char* count;
    } cases[] = {
        {"a deleted flag of 2", {1}, false, true, {"Anton", "Cäsar"}, "1"},
        {"a picture of impossible size", {}, true, true, {"Anton", "Berta", "Cäsar", "Dora"}, "1"},
        {"both", {0, 2}, true, true, {"Berta", "Dora"}, "3"},
        {"nothing left", {0, 1, 2}, false, false, {"Anton", "Berta", "Cäsar"}, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.messages.clear();
        TestOwner o(scratch.Path("Schaden.KLX").c_str());
        TKLXFileDataManager r(&o);
        ASSERT_TRUE(r.Open(nullptr));
        SetUpAllTypes(r, "");
        r.Head.Layouts[FieldList].Type = FieldText;
        r.Head.Layouts[FieldPicture].Flags &= ~FieldFlag::Linked;  // pictures inside the records
        for (const char* n : {"Anton", "Berta", "Cäsar"}) {
            SetValues(r, Person{n, "", "", "", "", "", "", ""});
            std::int32_t p;
            ASSERT_TRUE(r.AppendRecord(p, false));
        }
        TFile& file = *r.DataFile();
        for (int p : c.flagged) {
            KLXSortStruct e;
            ASSERT_TRUE(r.Index()->Read(p, e));
            ASSERT_TRUE(file.Seek(e.filePos + 4));
            ASSERT_EQ(file.Write("\x02\x00", 2), 2u);
        }
        if (c.withDora) {
            ASSERT_TRUE(file.Seek(0, TFile::End));
            ASSERT_EQ(file.Write(dora.data(), dora.size()), dora.size());
        }
        const std::string dataWork = r.Path(TKLXFileDataManager::DataWorkPath).str();
        EXPECT_EQ(r.Reorganize(), c.reorganized);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text.str(),
                  std::string("Besch\xE4\x64igte Datens\xE4tze, die nicht vollst\xE4ndig \xFC\x62\x65rnommen werden "
                              "konnten: ") + c.count);
        if (c.reorganized) {
            EXPECT_EQ(NamesInOrder(r), c.left);
        } else {
            EXPECT_EQ(r.Path(TKLXFileDataManager::DataWorkPath).str(), dataWork);
            EXPECT_EQ(r.RecordCount(), 3);
        }
    }
}

TEST_F(Records, AReorganizationThatFailsKeepsTheOldFiles)
{
    AppendNames({"Anton", "Berta", "Cäsar"});
    // Damage the last record's marker: the reorganisation cannot get past it.
    const std::int32_t last = OffsetAt(2);
    TFile& file = *m.DataFile();
    ASSERT_TRUE(file.Seek(last));
    ASSERT_EQ(file.Write("XXXX", 4), 4u);
    const std::string dataWork = m.Path(TKLXFileDataManager::DataWorkPath).str();
    const std::size_t workFiles = scratch.WorkFiles().size();
    EXPECT_FALSE(m.Reorganize());
    EXPECT_EQ(m.Path(TKLXFileDataManager::DataWorkPath).str(), dataWork);
    EXPECT_EQ(scratch.WorkFiles().size(), workFiles);  // the new files went again
    EXPECT_EQ(m.RecordCount(), 3);
    EXPECT_TRUE(m.ReadRecord(0, false));
    EXPECT_TRUE(m.ReadRecord(1, false));
    EXPECT_FALSE(owner.IsDirty());
}

// The new file goes out in blocks: records larger than the record buffer,
// than half the block and than the block itself go across whole, between
// small ones, and an updated record and a deleted one are seen as changed.
TEST_F(Records, ReorganizingCarriesRecordsOfEverySizeAcross)
{
    UseSmallestBlocks(m);
    const std::size_t sizes[] = {10, 17000, 3, 40000, 65000, 1, 20000, 0};
    std::vector<Person> people;
    for (std::size_t i = 0; i < 60; ++i) {
        const std::size_t size = sizes[i % std::size(sizes)];
        people.push_back(Person{"Satz" + std::to_string(1000 + i), "", std::string(size, 'x'), "1",
                                std::to_string(i), "", "", std::string(size, char('a' + i % 26))});
        SetValues(m, people.back());
        if (size == 0)
            AddLongNames(m);
        std::int32_t position;
        ASSERT_TRUE(m.AppendRecord(position, false));
    }
    people[5].colour = "geändert";
    ASSERT_TRUE(m.ReadRecord(5, false));
    SetValues(m, people[5]);
    ASSERT_TRUE(m.UpdateRecord(5));
    ASSERT_TRUE(m.DeleteRecord(7));
    people.erase(people.begin() + 7);
    const std::string oldData = m.Path(TKLXFileDataManager::DataWorkPath).str();
    const std::string oldIndex = m.Path(TKLXFileDataManager::IndexWorkPath).str();
    ASSERT_TRUE(m.Reorganize());
    // The old work copies are gone at once.
    EXPECT_FALSE(FileExists(oldData.c_str()));
    EXPECT_FALSE(FileExists(oldIndex.c_str()));
    ASSERT_EQ(m.RecordCount(), std::int32_t(people.size()));
    for (std::size_t i = 0; i < people.size(); ++i) {
        ASSERT_TRUE(m.ReadRecord(std::int32_t(i), false)) << i;
        ExpectValues(m, people[i]);
    }
}

// Which records go across is the file's to say: each live record exactly
// once, whatever the elements point at.
TEST_F(Records, ReorganizingCarriesEveryLiveRecordOnceWhateverTheIndexSays)
{
    struct Case {
        const char* what;
        std::function<void(KLXSortIndex&, const std::vector<std::int32_t>&)> change;
    } cases[] = {
        {"an element lost", [](KLXSortIndex& index, const auto&) { ASSERT_TRUE(index.Remove(2, nullptr)); }},
        {"an element inside a record",
         [](KLXSortIndex& index, const auto& offsets) {
             KLXSortStruct e;
             ASSERT_TRUE(index.Read(0, e));
             e.filePos = offsets[0] + 10;
             ASSERT_TRUE(index.Replace(0, e));
         }},
        {"two elements on one record",
         [](KLXSortIndex& index, const auto& offsets) {
             KLXSortStruct e;
             ASSERT_TRUE(index.Read(3, e));
             e.filePos = offsets[1];
             ASSERT_TRUE(index.Replace(3, e));
         }},
    };
    const std::vector<std::string> names = {"Emil", "Anton", "Dora", "Berta", "Cäsar"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestOwner o(scratch.Path("Reorg.KLX").c_str());
        TKLXFileDataManager r(&o);
        Fill(r, names);
        std::vector<std::int32_t> offsets;
        for (std::int32_t p = 0; p < r.RecordCount(); ++p) {
            KLXSortStruct e;
            ASSERT_TRUE(r.Index()->Read(p, e));
            offsets.push_back(e.filePos);
        }
        c.change(*r.Index(), offsets);
        ASSERT_TRUE(r.Reorganize());
        EXPECT_EQ(NamesInOrder(r), (std::vector<std::string>{"Anton", "Berta", "Cäsar", "Dora", "Emil"}));
    }
}

// A record whose values a whole read gives back as stored goes across as
// it is stored: the new file holds the very bytes that reading each record
// whole and appending it give, and the keys are the values' own. The
// records: of every type, and those read otherwise (a zero byte inside a
// text, a picture flag on a text, a field not in use holding a value, room
// after a value, a text into the next value, the previous version, a text
// too long to be stored again, linked files a read loads, pictures inside
// the record, whole or damaged, a damaged deleted flag), and a record as
// stored but longer than the record buffer.
TEST_F(Records, ReorganizingWritesWhatReadingWholeAndAppendingWrite)
{
    static constexpr int Unused = 20, Embedded = 7, Notes = 8;
    std::ofstream(scratch.Path("brief.txt"), std::ios::binary) << "Lieber Karl";
    const auto setUp = [](TKLXFileDataManager& d) {
        SetUpAllTypes(d, "");
        d.Head.Layouts[FieldList].Type = FieldText;
        for (const auto& [field, type] : {std::pair{Embedded, std::uint16_t(FieldPicture)}, std::pair{Notes, std::uint16_t(FieldTextDocument)}}) {
            d.Head.Layouts[field].InUse = 1;
            d.Head.Layouts[field].Type = type;
            d.Head.Layouts[field].Flags &= ~FieldFlag::Linked;
        }
        d.Head.Header.SortOrder.field[1] = FieldNumber;
        d.Head.Header.SortOrder.field[2] = FieldDate;
        d.Head.Header.SortOrder.field[3] = Unused;
        d.Head.Header.SortOrder.descending[1] = 1;
    };
    setUp(m);
    const auto values = [](const char* name, std::size_t count = KLXFieldCount) {
        std::vector<Bytes> v(count, StoredValue("", ""));
        v[FieldText] = StoredValue("", name);
        v[FieldNumber] = StoredValue("", "2");
        v[FieldDate] = StoredValue("", "3.4.1999");
        v[FieldList] = StoredValue("", "rot");
        return v;
    };
    Bytes damagedPicture = StoredValue("", "");
    damagedPicture.back() = 1;
    damagedPicture.insert(damagedPicture.end(), {'B', 'M', 0xF0, 0xFF, 0xFF, 0x7F});
    damagedPicture.resize(damagedPicture.size() + 8 + 40, 0);
    const struct {
        const char* name;
        std::function<void(std::vector<Bytes>&)> change;
        std::size_t count = KLXFieldCount;
        std::uint8_t deleted = 0;
    } peculiar[] = {
        {"Anna", [](auto&) {}},
        {"Bert", [](auto& v) { v[FieldList] = StoredValue("", std::string("ro\0t", 4)); }},
        {"Cora", [](auto& v) { v[FieldLogical] = StoredValue("", "1"), v[FieldLogical].back() = 1; }},
        {"Dirk", [](auto& v) { v[FieldNumber] = StoredValue("Name", "7.5"); }},
        {"Emil", [](auto& v) { v[Unused] = StoredValue("", "nicht in Gebrauch"); }},
        {"Frau", [](auto& v) { v[FieldDate].insert(v[FieldDate].end(), {9, 9, 9}); }},
        {"Gerd", [](auto& v) { v[FieldNumber] = {0, 0, 3, 0, '4', 0}; }},
        {"Hans", [](auto&) {}, 32},
        {"Ilse", [](auto& v) { v[Notes] = StoredValue("", std::string(70000, 'i')); }},
        {"Ines", [](auto& v) { v[Notes] = v[FieldList] = StoredValue("", std::string(40000, 'i')); }},
        {"Jana", [](auto& v) { v[FieldTextDocument] = StoredValue("brief.txt", ""); }},
        {"Karl", [](auto& v) { v[FieldPicture] = StoredValue("fehlt.bmp", ""); }},
        {"Lena", [&](auto& v) { v[Embedded] = damagedPicture; }},
        {"Mona", [](auto& v) { v[Notes] = StoredValue("notiz", "Notiz"); }},
        {"Nora", [](auto&) {}, KLXFieldCount, 2},
        {"Otto", [](auto& v) { v[FieldNumber] = StoredValue("", "19"), v[FieldDate] = StoredValue("", "1.1.2001"); }},
    };
    for (const char* name : {"Zeno", "Paul", "Rita"}) {
        SetValues(m, Person{name, "brief.txt", "", "1", "5", "", "24.12.1996", "blau"});
        m.Values[Embedded].Picture = std::string(name) == "Paul" ? SmallPicture() : nullptr;
        m.Values[Notes].Text = "Text im Satz";
        std::int32_t position;
        ASSERT_TRUE(m.AppendRecord(position, false));
    }
    // Each peculiar record takes the place of a plain one of its name.
    for (const auto& r : peculiar) {
        const std::int32_t position = Append(r.name);
        std::vector<Bytes> v = values(r.name, r.count);
        r.change(v);
        Bytes record = RecordImage(r.count == KLXFieldCount ? Bytes(KLXTag, KLXTag + 4) : Bytes{0x01, 0x5C, 0xBC, 0},
                                   v);
        record[4] = r.deleted;
        ASSERT_NO_FATAL_FAILURE(ReplaceWithImage(m, position, record));
    }
    ASSERT_TRUE(m.DeleteRecord(m.RecordCount() - 1));
    // What reading each record whole and appending it writes, in the order
    // of the file.
    TestOwner o(scratch.Path("Ganz.KLX").c_str());
    TKLXFileDataManager whole(&o);
    ASSERT_TRUE(whole.Open(nullptr));
    setUp(whole);
    std::vector<std::uint64_t> places;
    ASSERT_TRUE(m.PlacesInFileOrder(places, [](std::int32_t, std::int32_t, std::uint8_t) {}));
    for (const std::uint64_t place : places) {
        const auto p = std::int32_t(place & 0xffffffffu);
        for (KLXFieldData& value : m.Values)
            value.Clear();
        if (!m.ReadRecord(p, false))
            continue;
        whole.Values = std::move(m.Values);
        std::int32_t position;
        ASSERT_EQ(whole.AppendRecordEx(position, false), TKLXFileDataManager::AppendResult::Appended) << p;
    }
    // A key field's stale value is no record's: the first record goes across as stored.
    m.Values[Unused].Text = "alt";
    m.Values[FieldNumber].Text = "99";
    ASSERT_TRUE(m.Reorganize());
    const auto records = [](const TKLXFileDataManager& d) {
        const Bytes data = ReadBytes(d.Path(TKLXFileDataManager::DataWorkPath).str());
        return Bytes(data.begin() + KLXRecordStart, data.end());
    };
    const Bytes expected = records(whole), written = records(m);
    EXPECT_EQ(written.size(), expected.size());
    EXPECT_EQ(std::mismatch(written.begin(), written.end(), expected.begin(), expected.end()).first - written.begin(),
              std::ptrdiff_t(std::min(written.size(), expected.size())));
    ASSERT_EQ(m.RecordCount(), whole.RecordCount());
    for (std::int32_t p = 0; p < m.RecordCount(); ++p) {
        KLXSortStruct a, b;
        ASSERT_TRUE(m.Index()->Read(p, a));
        ASSERT_TRUE(whole.Index()->Read(p, b));
        EXPECT_EQ(a.filePos, b.filePos) << p;
        for (int k = 0; k < KLXSortStruct::kKeys; ++k) {
            EXPECT_STREQ(a.key[k], b.key[k]) << p << " " << k;
            EXPECT_EQ(a.numeric[k], b.numeric[k]) << p << " " << k;
        }
    }
    // The damaged deleted flag and the damaged picture.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.str().find(": 2"), std::string::npos) << host.messages[0].text.str();
}

} // namespace
