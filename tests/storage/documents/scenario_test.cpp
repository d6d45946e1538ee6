// A document's whole life: create it with a field of every type, append,
// save, close, reopen, read in index order, update, delete, mark,
// reorganise, save under another name, and reopen both file sets.
#include "support.h"

#include "support/TTime.h"

using namespace documents_test;

namespace {

const Person People[] = {
    {"Meier", "brief1.txt", "Sehr geehrte", "1", "3.5", "meier.bmp", "7.3.1996", "rot"},
    {"Albers", "", "", "0", "12", "", "1.1.2000", "blau"},
    {"Zander", "brief3.txt", "", "1", "-0.126", "z.bmp", "31.12.1999", "rot"},
    {"Huber", "", "kurz", "0", "", "", "", "gelb"},
};

// People as they come back: Zahl printed with the field's 2 decimals.
Person Stored(Person p)
{
    if (p.number == "3.5") p.number = "3.50";
    if (p.number == "12") p.number = "12.00";
    if (p.number == "-0.126") p.number = "-0.13";
    return p;
}

// The record of p as it lies in the file: marker, deleted flag, the table
// of value starts and the 64 values, fields 7 .. 63 empty.
Bytes ExpectedRecord(const Person& p)
{
    std::vector<Bytes> values(KLXFieldCount, StoredValue("", ""));
    values[FieldText] = StoredValue("", p.name);
    values[FieldTextDocument] = StoredValue(p.letter, p.letterText);
    values[FieldLogical] = StoredValue("", p.yes);
    values[FieldNumber] = StoredValue("", p.number);
    values[FieldPicture] = StoredValue(p.picture, "");
    values[FieldDate] = StoredValue("", p.date);
    values[FieldList] = StoredValue("", p.colour);
    return RecordImage({'K', 'L', 'X', 0}, values);
}

class DocumentScenario : public ::testing::Test {
protected:
    std::string Doc(const std::string& name) const { return scratch.Path(name); }
    std::string Companion(const std::string& name, const std::string& ext) const
    {
        return Doc(name + ext);
    }

    Scratch scratch;
    RecordingHost host;
    ScopedHost useHost{host};
    TestDocumentHost documentHost;
};

TEST_F(DocumentScenario, LivesOnDiskWithAllItsFiles)
{
    const std::string listFile = scratch.Path("farben.txt");
    WriteBytes(listFile, Bytes{'r', 'o', 't', '\r', '\n'});
    const std::string path = Doc("Adressen.KLX");

    // Create and fill.
    {
        TestOwner owner(path.c_str());
        TKLXFileDataManager m(&owner);
        ASSERT_TRUE(m.Open(nullptr));
        EXPECT_EQ(m.OpenStatus, 0);
        EXPECT_EQ(m.NewDocument, 0);
        EXPECT_TRUE(TKLXFileDataManager::IsPathOpen(path.c_str()));
        SetUpAllTypes(m, listFile);
        for (const Person& p : People) {
            SetValues(m, p);
            std::int32_t position = -7;
            ASSERT_TRUE(m.AppendRecord(position, true));
            EXPECT_GE(position, 0);
        }
        EXPECT_EQ(m.RecordCount(), 4);
        owner.SetDirty(true);
        ASSERT_TRUE(m.SaveIfModified());
        EXPECT_FALSE(owner.IsDirty());
        EXPECT_EQ(owner.stores, 1);
        for (const std::string& ext : DocumentExtensions)
            EXPECT_TRUE(Exists(Companion("Adressen", ext))) << ext;
        EXPECT_EQ(scratch.WorkFiles().size(), 7u);  // data, index, five lists
    }
    EXPECT_TRUE(scratch.WorkFiles().empty());
    EXPECT_FALSE(TKLXFileDataManager::IsPathOpen(path.c_str()));

    // The saved data file: header part, then the records as appended.
    const Bytes data = ReadBytes(path);
    Bytes records;
    for (const Person& p : People) {
        Bytes r = ExpectedRecord(Stored(p));
        records.insert(records.end(), r.begin(), r.end());
    }
    ASSERT_EQ(data.size(), std::size_t(KLXRecordStart) + records.size());
    EXPECT_EQ(Bytes(data.begin(), data.begin() + 7), (Bytes{'K', 'L', 'X', 0, 3, 2, 16}));
    EXPECT_EQ(Bytes(data.begin() + KLXRecordStart, data.end()), records);
    // A new background: length 38, flags 1, colour kind, light grey, yellow.
    Bytes background;
    PutU32(background, 38);
    PutU32(background, 1);
    PutU16(background, 2);
    PutU16(background, 0);
    PutU32(background, 0x00C0C0C0);
    PutU32(background, 0x0000FFFF);
    PutU16(background, 0);
    background.resize(38, 0);
    EXPECT_EQ(ReadBytes(Companion("Adressen", ".DSK")), background);
    TTime dataTime, indexTime;
    ASSERT_TRUE(TTime::OfFile(path.c_str(), dataTime));
    ASSERT_TRUE(TTime::OfFile(Companion("Adressen", ".KLI").c_str(), indexTime));
    EXPECT_EQ(dataTime, indexTime);

    // Reopen: the records in index order; edit them.
    const std::string copy = Doc("Kopie.KLX");
    {
        TestOwner owner(path.c_str());
        TKLXFileDataManager m(&owner);
        ASSERT_TRUE(m.Open(nullptr));
        EXPECT_FALSE(owner.IsDirty());  // the index was taken over, not rebuilt
        EXPECT_EQ(NamesInOrder(m), (std::vector<std::string>{"Albers", "Huber", "Meier", "Zander"}));
        ASSERT_TRUE(m.ReadRecord(2, false));
        ExpectValues(m, Stored(People[0]));

        // Update Huber: same position, a new record at the end.
        KLXSortStruct before;
        ASSERT_TRUE(m.Index()->Read(1, before));
        ASSERT_TRUE(m.ReadRecord(1, false));
        m.Values[FieldNumber].Text = "7.25";
        ASSERT_TRUE(m.UpdateRecord(1));
        KLXSortStruct after;
        ASSERT_TRUE(m.Index()->Read(1, after));
        EXPECT_NE(after.filePos, before.filePos);
        ASSERT_TRUE(m.ReadRecord(1, false));
        EXPECT_EQ(m.Values[FieldNumber].Text.str(), "7.25");
        EXPECT_EQ(m.Values[FieldText].Text.str(), "Huber");

        // Delete Albers, mark Meier.
        ASSERT_TRUE(m.DeleteRecord(0));
        EXPECT_EQ(m.RecordsRemoved, 1);
        EXPECT_EQ(NamesInOrder(m), (std::vector<std::string>{"Huber", "Meier", "Zander"}));
        ASSERT_TRUE(m.SetSelected(1, 1));
        EXPECT_TRUE(m.IsSelected(1));
        EXPECT_EQ(m.CountSelected(), 1);

        // Reorganise: the deleted and the old version of Huber go.
        ASSERT_TRUE(m.Reorganize());
        EXPECT_TRUE(owner.IsDirty());
        EXPECT_EQ(m.CountSelected(), 0);
        EXPECT_EQ(NamesInOrder(m), (std::vector<std::string>{"Huber", "Meier", "Zander"}));
        Person huber = Stored(People[3]);
        huber.number = "7.25";
        EXPECT_EQ(m.DataFile()->Length(),
                  KLXRecordStart + std::int64_t(ExpectedRecord(huber).size() + ExpectedRecord(Stored(People[0])).size() +
                                                ExpectedRecord(Stored(People[2])).size()));

        // Save under another name: the old set stays as it was.
        documentHost.answers.push_back(copy.c_str());
        ASSERT_TRUE(m.SaveAs());
        EXPECT_EQ(documentHost.filters.at(0).str(), "Kartolix-Dateien (*.KLX)|*.KLX|");
        EXPECT_EQ(owner.GetDocPath().str(), copy);
        EXPECT_TRUE(TKLXFileDataManager::IsPathOpen(copy.c_str()));
        EXPECT_FALSE(TKLXFileDataManager::IsPathOpen(path.c_str()));
        EXPECT_EQ(ReadBytes(path), data);
        for (const std::string& ext : DocumentExtensions)
            EXPECT_TRUE(Exists(Companion("Kopie", ext))) << ext;
    }
    EXPECT_TRUE(scratch.WorkFiles().empty());

    // Both sets open again: the old with four records, the copy with three.
    TestOwner oldOwner(path.c_str()), newOwner(copy.c_str());
    TKLXFileDataManager oldDoc(&oldOwner), newDoc(&newOwner);
    ASSERT_TRUE(oldDoc.Open(nullptr));
    ASSERT_TRUE(newDoc.Open(nullptr));
    EXPECT_EQ(NamesInOrder(oldDoc), (std::vector<std::string>{"Albers", "Huber", "Meier", "Zander"}));
    EXPECT_EQ(NamesInOrder(newDoc), (std::vector<std::string>{"Huber", "Meier", "Zander"}));
    ASSERT_TRUE(newDoc.ReadRecord(0, false));
    EXPECT_EQ(newDoc.Values[FieldNumber].Text.str(), "7.25");
    EXPECT_EQ(newDoc.Head.Layouts[FieldList].Type, FieldList);
    EXPECT_TRUE(host.messages.empty());
}

} // namespace
