// The data manager's file set: the open list, untitled names, the time
// stamps of data and index, the password, failed saves and save as.
#include "support.h"

#include "storage/utils/FileUtils.h"
#include "support/TTime.h"

using namespace documents_test;

namespace {

// Shared set-up for tests that work on real files in a scratch directory. MakeDocument builds and
// saves a document with a manager of its own, so each test starts from files on disk. Messages,
// prompts and dialog answers go through the two hosts, where a test puts replies beforehand and
// reads the questions afterwards.
class DocumentManager : public ::testing::Test {
protected:
    // A saved document with three records, sorted on field 0.
    std::string MakeDocument(const std::string& name, bool password = false)
    {
        std::string path = scratch.Path(name);
        // Owner and manager are local, so they are gone when the path is returned; otherwise it
        // would still count as open. No file exists yet, and Open gives an empty document.
        TestOwner owner(path.c_str());
        TKLXFileDataManager m(&owner);
        EXPECT_TRUE(m.Open(nullptr));
        SetUpAllTypes(m, scratch.Path("liste.txt"));
        m.Head.Layouts[FieldList].Type = FieldText;
        // The records go in unsorted, so a later check for Anton, Berta, Cäsar proves that the
        // index sorts and not that the append order was kept.
        for (const char* n : {"Berta", "Anton", "Cäsar"}) {
            SetValues(m, Person{n, "", "", "1", "1", "", "", ""});
            std::int32_t position;
            EXPECT_TRUE(m.AppendRecord(position, true));
        }
        if (password) {
            // This has to be in the header before Save writes it out. The seven bytes are the six
            // characters and the closing zero.
            m.Head.Header.PasswordActive = 1;
            std::memcpy(m.Head.Header.Password, "Sesam1", 7);
        }
        EXPECT_TRUE(m.Save());
        return path;
    }

    // Members are built in this order and destroyed in reverse: host has to exist before useHost
    // takes it, and the scratch directory goes last.
    Scratch scratch;
    RecordingHost host;
    ScopedHost useHost{host};
    TestDocumentHost documentHost;
};

TEST_F(DocumentManager, OpensOneFileSetOnce)
{
    std::string path = MakeDocument("Kunden.KLX");
    TestOwner owner1(path.c_str());
    auto first = std::make_unique<TKLXFileDataManager>(&owner1);
    ASSERT_TRUE(first->Open(nullptr));

    // The same file by another spelling of its path is the same document.
    std::string other = path;
    // Swaps the case of the ASCII letters in the whole path, directories included: 'a' (97)
    // becomes 'A' (65), and Kunden.KLX becomes kUNDEN.klx.
    for (char& c : other)
        c = c >= 'a' && c <= 'z' ? char(c - 32) : c >= 'A' && c <= 'Z' ? char(c + 32) : c;
    for (const std::string& again : {path, other}) {
        if (again == other && !Exists(other))
            continue;  // a file system that tells the cases apart: nothing to compare
        TestOwner owner2(again.c_str());
        // Destroyed at the end of each turn, so a refused manager's destructor runs too; it must
        // not remove the first one's entry from the list.
        TKLXFileDataManager second(&owner2);
        EXPECT_FALSE(second.Open(nullptr));
        EXPECT_EQ(second.OpenStatus, TKLXFileDataManager::StatusAlreadyOpen);
    }
    // The refused ones did not take the first one's place in the list.
    EXPECT_TRUE(TKLXFileDataManager::IsPathOpen(path.c_str()));
    // This holds even where the loop skipped the second spelling: the list ignores ASCII case and
    // does not need a file of that name.
    EXPECT_TRUE(TDocPathNameContainer::Contains(other.c_str()));

    // Opening the open manager again changes nothing.
    EXPECT_TRUE(first->Open(nullptr));
    EXPECT_EQ(first->OpenStatus, 0);
    EXPECT_EQ(first->RecordCount(), 3);

    // No Close comes first: the destructor alone has to release the path, or the third open would
    // be refused.
    first.reset();
    TestOwner owner3(path.c_str());
    TKLXFileDataManager third(&owner3);
    EXPECT_TRUE(third.Open(nullptr));
}

TEST_F(DocumentManager, NewDocumentsTakeFreeUntitledNames)
{
    string dir;
    GetProgramDir(dir);
    // Owners without a path make Open choose an untitled name. Both managers stay open together,
    // so the second has to pass over UNBEN0 although nothing was saved under it.
    TestOwner owner1, owner2;
    TKLXFileDataManager first(&owner1), second(&owner2);
    ASSERT_TRUE(first.Open(nullptr));
    ASSERT_TRUE(second.Open(nullptr));
    EXPECT_EQ(owner1.GetDocPath().str(), (dir + "UNBEN0.KLX").str());
    EXPECT_EQ(owner2.GetDocPath().str(), (dir + "UNBEN1.KLX").str());
    EXPECT_EQ(first.NewDocument, 1);
    first.Close();
    second.Close();
    // Closed without saving: nothing left behind.
    EXPECT_FALSE(Exists((dir + "UNBEN0.KLX").str()));
    EXPECT_FALSE(Exists((dir + "UNBEN1.KLX").str()));
    EXPECT_TRUE(scratch.WorkFiles().empty());
}

TEST_F(DocumentManager, IndexStampMustMatchTheDataFile)
{
    // The index is kept when day, minutes and seconds agree with the data file's stamp; a
    // different hour is accepted. The seconds case moves by two, a step that survives on file
    // systems that store times in two-second units.
    struct Case {
        const char* what;
        unsigned hour, minute, second;
        int days;
        bool kept;
    } cases[] = {
        {"same", 10, 20, 30, 0, true},
        {"hour differs", 11, 20, 30, 0, true},
        {"minute differs", 10, 21, 30, 0, false},
        {"seconds differ", 10, 20, 32, 0, false},
        {"day differs", 10, 20, 30, 1, false},
    };
    std::string path = MakeDocument("Stempel.KLX");
    std::string index = Companion(path, ".KLI");
    // A rejected index is deleted, so each turn puts these bytes back first.
    const Bytes indexBytes = ReadBytes(index);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(index, indexBytes);
        TDate day(15, 6, 2020);
        // Stamps are set after the writing, which would replace them with the current time. The
        // data file gets the same stamp on each turn; only the index stamp varies.
        ASSERT_TRUE(TTime(day, 10, 20, 30).StampFile(path.c_str()));
        ASSERT_TRUE(TTime(TDate::FromDayNumber(day.DayNumber() + c.days), c.hour, c.minute, c.second)
                        .StampFile(index.c_str()));
        host.messages.clear();
        TestOwner owner(path.c_str());
        TKLXFileDataManager m(&owner);
        ASSERT_TRUE(m.Open(nullptr));
        EXPECT_EQ(m.RecordCount(), 3);
        EXPECT_EQ(NamesInOrder(m), (std::vector<std::string>{"Anton", "Berta", "Cäsar"}));
        EXPECT_EQ(Exists(index), c.kept);
        EXPECT_EQ(owner.IsDirty(), !c.kept);  // rebuilt
        ASSERT_EQ(host.messages.size(), c.kept ? 0u : 1u);
        if (!c.kept) {
            // The literal is split after \xFC because a hex escape takes all hex digits that
            // follow, and would swallow the b and e of the next letters.
            EXPECT_EQ(host.messages[0].text.str(),
                      "Daten- und Indexdatei stimmen nicht \xFC" "berein.\nDie Indexdatei wird gel\xF6scht!");
        }
    }
}

TEST_F(DocumentManager, FormatBytesThatAskForANewIndexRebuildUntilSaved)
{
    std::string path = MakeDocument("Format.KLX");
    Bytes data = ReadBytes(path);
    data[5] = 1;
    WriteBytes(path, data);
    TTime stamp;
    // Writing the data file changed its time. Giving it the index's stamp again rules out the
    // stamp check, so a rebuild can only come from the format byte.
    ASSERT_TRUE(TTime::OfFile(Companion(path, ".KLI").c_str(), stamp));
    stamp.StampFile(path.c_str());
    // Neither turn saves, so the file keeps its 1 and the second open has to rebuild too.
    for (int open = 0; open < 2; ++open) {
        TestOwner owner(path.c_str());
        TKLXFileDataManager m(&owner);
        ASSERT_TRUE(m.Open(nullptr));
        EXPECT_TRUE(owner.IsDirty()) << open;
        EXPECT_EQ(m.RecordCount(), 3);
    }
    {
        TestOwner owner(path.c_str());
        TKLXFileDataManager m(&owner);
        ASSERT_TRUE(m.Open(nullptr));
        ASSERT_TRUE(m.Save());
    }
    EXPECT_EQ(ReadBytes(path)[5], 2);
    TestOwner owner(path.c_str());
    TKLXFileDataManager m(&owner);
    ASSERT_TRUE(m.Open(nullptr));
    EXPECT_FALSE(owner.IsDirty());
}

TEST_F(DocumentManager, AsksForThePasswordUntilItIsRight)
{
    std::string path = MakeDocument("Geheim.KLX", true);
    // Never in the file in plain text.
    Bytes data = ReadBytes(path);
    EXPECT_EQ(std::search(data.begin(), data.end(), std::begin("Sesam1"), std::end("Sesam1") - 1), data.end());

    // The replies are used up in order; the flag tells OK from Cancel. The first has the wrong
    // case and the second lacks the last character, so both case and full length have to count.
    host.inputs = {{true, "sesam1"}, {true, "Sesam"}, {true, "Sesam1"}};
    {
        TestOwner owner(path.c_str());
        TKLXFileDataManager m(&owner);
        EXPECT_TRUE(m.Open(nullptr));
        ASSERT_EQ(host.prompts.size(), 3u);
        EXPECT_TRUE(host.prompts[0].password);
        EXPECT_EQ(host.prompts[0].bufferSize, 11u);
        EXPECT_EQ(host.prompts[0].prompt.str(), "Geben Sie das Passwort ein!");
    }
    // One wrong password, then Cancel: the open gives up with its own status, and the manager then
    // refuses to save.
    host.inputs = {{true, "falsch"}, {false, ""}};
    TestOwner owner(path.c_str());
    TKLXFileDataManager m(&owner);
    EXPECT_FALSE(m.Open(nullptr));
    EXPECT_EQ(m.OpenStatus, TKLXFileDataManager::StatusNoPassword);
    EXPECT_FALSE(m.Save());
    m.Close();
    EXPECT_TRUE(scratch.WorkFiles().empty());

    // A cleared flag opens without asking.
    data = ReadBytes(path);
    // Byte 10 holds the flag that MakeDocument set to 1. The stored password stays in the file,
    // and must not lead to a prompt by itself.
    data[10] = 0;
    WriteBytes(path, data);
    host.prompts.clear();
    TestOwner owner2(path.c_str());
    TKLXFileDataManager m2(&owner2);
    EXPECT_TRUE(m2.Open(nullptr));
    EXPECT_TRUE(host.prompts.empty());
}

TEST_F(DocumentManager, AnIndexThatCannotBeReadIsBuiltAgain)
{
    std::string path = MakeDocument("Index.KLX");
    std::string index = Companion(path, ".KLI");
    const Bytes good = ReadBytes(index);
    ASSERT_GE(good.size(), 2u);
    Bytes otherNodeSize = good;
    otherNodeSize[0] ^= 0x40;  // the node size the file was written with
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", Bytes{}},
        {"cut in its header", Bytes(good.begin(), good.begin() + 3)},
        {"another node size", otherNodeSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(index, c.bytes);
        // Equal stamps let the index pass the time check, so its content is what has to turn it
        // down.
        TTime stamp(TDate(15, 6, 2020), 10, 20, 30);
        ASSERT_TRUE(stamp.StampFile(path.c_str()));
        ASSERT_TRUE(stamp.StampFile(index.c_str()));
        {
            TestOwner owner(path.c_str());
            TKLXFileDataManager m(&owner);
            ASSERT_TRUE(m.Open(nullptr));
            EXPECT_EQ(m.OpenStatus, 0);
            EXPECT_EQ(NamesInOrder(m), (std::vector<std::string>{"Anton", "Berta", "Cäsar"}));
            EXPECT_TRUE(owner.IsDirty());  // rebuilt
            ASSERT_TRUE(m.Save());
        }
        TestOwner owner(path.c_str());
        TKLXFileDataManager m(&owner);
        ASSERT_TRUE(m.Open(nullptr));
        EXPECT_FALSE(owner.IsDirty());  // the saved index is taken over
        EXPECT_EQ(m.RecordCount(), 3);
    }
}

TEST_F(DocumentManager, RefusesFilesItCannotRead)
{
    // The first file has no known tag. The second has the right one but ends after ten bytes,
    // inside the header. The third has a whole header, zero apart from its tag, and then only 100
    // bytes where the layouts belong.
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"unknown tag", Bytes(41000, 'x')},
        {"header cut short", Bytes{'K', 'L', 'X', 0, 3, 2, 16, 0, 0, 1}},
        {"layouts cut short", [] { Bytes b(KLXHeaderSize + 100, 0); std::memcpy(b.data(), "KLX", 4); return b; }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = scratch.Path("Kaputt.KLX");
        WriteBytes(path, c.bytes);
        TestOwner owner(path.c_str());
        TKLXFileDataManager m(&owner);
        EXPECT_FALSE(m.Open(nullptr));
        EXPECT_EQ(m.OpenStatus, TKLXFileDataManager::StatusBadFormat);
        EXPECT_FALSE(m.SaveIfModified() && m.Save());
        m.Close();
        EXPECT_EQ(ReadBytes(path), c.bytes);
    }
}

TEST_F(DocumentManager, AnIndexWithoutItsDataFileIsNotUsed)
{
    std::string path = MakeDocument("Alt.KLX");
    std::string fresh = scratch.Path("Neu.KLX");
    // This leaves a Neu.KLI with three entries and no Neu.KLX. If it were used, the new document
    // would list three records that have no data.
    fs::copy_file(Companion(path, ".KLI"), Companion(fresh, ".KLI"));
    TestOwner owner(fresh.c_str());
    TKLXFileDataManager m(&owner);
    ASSERT_TRUE(m.Open(nullptr));
    EXPECT_EQ(m.RecordCount(), 0);
}

TEST_F(DocumentManager, AFailedSaveKeepsTheDocumentOpenAndDirty)
{
    std::string path = MakeDocument("Speichern.KLX");
    const Bytes before = ReadBytes(path);
    TestOwner owner(path.c_str());
    TKLXFileDataManager m(&owner);
    ASSERT_TRUE(m.Open(nullptr));
    SetValues(m, Person{"Dora", "", "", "", "", "", "", ""});
    std::int32_t position;
    ASSERT_TRUE(m.AppendRecord(position, false));
    owner.SetDirty(true);

    // A directory where the background file goes: the save cannot finish.
    std::string desktop = Companion(path, ".DSK");
    fs::remove(desktop);
    fs::create_directory(desktop);
    EXPECT_FALSE(m.SaveIfModified());
    EXPECT_TRUE(owner.IsDirty());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text.str(), "Fehler beim Speichern!");
    EXPECT_EQ(host.messages[0].style, MsgBox::Ok | MsgBox::IconStop);
    // The save has failed, yet the data file must hold its old bytes in full, while the manager
    // still counts the new record: 3 + 1 = 4.
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(m.RecordCount(), 4);

    // The work copies are still in use: the next save goes through.
    fs::remove(desktop);
    EXPECT_TRUE(m.SaveIfModified());
    EXPECT_FALSE(owner.IsDirty());
    m.Close();
    TestOwner again(path.c_str());
    TKLXFileDataManager m2(&again);
    ASSERT_TRUE(m2.Open(nullptr));
    EXPECT_EQ(NamesInOrder(m2), (std::vector<std::string>{"Anton", "Berta", "Cäsar", "Dora"}));
}

TEST_F(DocumentManager, AnAppendTheIndexRefusesLeavesTheDataFileAsItWas)
{
    std::string path = MakeDocument("Index.KLX");
    // The root node (user value 1) claims more elements than a node holds:
    // the index finds it damaged only when it reads the node.
    Bytes bytes = ReadBytes(Companion(path, ".KLI"));
    const std::uint32_t root = U32(bytes, 6);
    ASSERT_GE(root, 1u);
    // Nodes are numbered from 1 and lie 10058 bytes apart, so the count byte is at 14 for root 1
    // and at 10072 for root 2. It becomes 127. at() throws if the file is shorter.
    bytes.at(14 + (root - 1) * 10058) = 0x7F;
    WriteIndexOf(path, bytes);

    TestOwner owner(path.c_str());
    TKLXFileDataManager m(&owner);
    ASSERT_TRUE(m.Open(nullptr));
    // Taken before the append: when the index refuses, no record may stay at the end of the data
    // file without an index entry that points to it.
    const std::int64_t length = m.DataFile()->Length();
    SetValues(m, Person{"Dora", "", "", "", "", "", "", ""});
    std::int32_t position = 9;
    EXPECT_EQ(m.AppendRecordEx(position, false), TKLXFileDataManager::AppendResult::Failed);
    EXPECT_EQ(m.DataFile()->Length(), length);
    EXPECT_TRUE(m.Index()->NeedsRebuild());
    // A reorganisation builds the index again from the records.
    ASSERT_TRUE(m.Reorganize());
    EXPECT_EQ(NamesInOrder(m), (std::vector<std::string>{"Anton", "Berta", "Cäsar"}));
}

TEST_F(DocumentManager, SaveAsRefusesADocumentOpenElsewhere)
{
    std::string a = MakeDocument("A.KLX");
    std::string b = MakeDocument("B.KLX");
    TestOwner ownerA(a.c_str()), ownerB(b.c_str());
    TKLXFileDataManager ma(&ownerA), mb(&ownerB);
    ASSERT_TRUE(ma.Open(nullptr));
    ASSERT_TRUE(mb.Open(nullptr));
    const Bytes bBefore = ReadBytes(b);

    // One reply serves one SaveAs. The next call uses this one up, and a call that finds none left
    // acts as Cancel.
    documentHost.answers = {b.c_str()};
    EXPECT_FALSE(ma.SaveAs());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text.str(), "Das Dokument wurde bereits ge\xF6" "ffnet!");
    EXPECT_EQ(ownerA.GetDocPath().str(), a);
    EXPECT_EQ(ReadBytes(b), bBefore);
    EXPECT_TRUE(TKLXFileDataManager::IsPathOpen(a.c_str()));

    // Cancel changes nothing; the current name is a plain save.
    EXPECT_FALSE(ma.SaveAs());
    documentHost.answers = {a.c_str()};
    EXPECT_TRUE(ma.SaveAs());
    EXPECT_EQ(ownerA.GetDocPath().str(), a);
    EXPECT_EQ(documentHost.initial.back().str(), a);
    // So is a name that becomes the current one with the data file's extension.
    const std::string bare = a.substr(0, a.size() - 4);
    // bare has lost the four characters of ".KLX". Both A and A.kli become A.KLX, the document's
    // own path, and must not be refused as already open.
    for (const std::string& name : {bare, bare + ".kli"}) {
        documentHost.answers = {name.c_str()};
        EXPECT_TRUE(ma.SaveAs()) << name;
        EXPECT_EQ(ownerA.GetDocPath().str(), a);
        EXPECT_TRUE(TKLXFileDataManager::IsPathOpen(a.c_str()));
    }
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(DocumentManager, AFailedSaveAsKeepsTheOldName)
{
    std::string a = MakeDocument("Quelle.KLX");
    std::string target = scratch.Path("Ziel.KLX");
    fs::create_directory(Companion(target, ".DSK"));
    TestOwner owner(a.c_str());
    TKLXFileDataManager m(&owner);
    ASSERT_TRUE(m.Open(nullptr));
    documentHost.answers = {target.c_str()};
    EXPECT_FALSE(m.SaveAs());
    // Owner, open list and the manager's own paths must all show the old name again. A target left
    // in the list would block later opens of that path.
    EXPECT_EQ(owner.GetDocPath().str(), a);
    EXPECT_TRUE(TKLXFileDataManager::IsPathOpen(a.c_str()));
    EXPECT_FALSE(TKLXFileDataManager::IsPathOpen(target.c_str()));
    EXPECT_EQ(m.Path(TKLXFileDataManager::DataFilePath).str(), a);
    // And the document still saves under its own name.
    EXPECT_TRUE(m.Save());
}

TEST_F(DocumentManager, ListsTravelWithTheDocument)
{
    std::string path = MakeDocument("Listen.KLX");
    {
        TestOwner owner(path.c_str());
        TKLXFileDataManager m(&owner);
        ASSERT_TRUE(m.Open(nullptr));
        auto entry = std::make_unique<TKLXMap>(0);
        entry->Title = "Summe";
        ASSERT_GE(m.Lists[TKLXFileDataManager::CalcList]->Insert(std::move(entry)), 0);
        m.Lists[TKLXFileDataManager::CalcList]->Changed = 1;
        ASSERT_TRUE(m.Save());
    }
    TestOwner owner(path.c_str());
    TKLXFileDataManager m(&owner);
    ASSERT_TRUE(m.Open(nullptr));
    EXPECT_EQ(m.Lists[TKLXFileDataManager::CalcList]->IndexOf("Summe"), 0);
    EXPECT_EQ(m.Lists[TKLXFileDataManager::QueryList]->Count(), 0);
    EXPECT_EQ(m.Lists[TKLXFileDataManager::PrintList]->ListType(), 1);
    EXPECT_EQ(m.Lists[TKLXFileDataManager::ClipboardList]->ListType(), 4);
    EXPECT_EQ(m.Lists[TKLXFileDataManager::ExportList]->ListType(), 3);
}

TEST_F(DocumentManager, TheMaskFileLivesInTheDataPath)
{
    // The data path is static, so it is shared by all managers; it is put back at the end for the
    // tests that follow.
    TKLXFileDataManager::SetDataPath(scratch.Path("daten").c_str());
    TestOwner owner(scratch.Path("M.KLX").c_str());
    TKLXFileDataManager m(&owner);
    ASSERT_TRUE(m.Open(nullptr));
    EXPECT_EQ(m.Path(TKLXFileDataManager::MaskFilePath).str(), scratch.Path("daten") + "\\KARTOLIX.MSK");
    TKLXFileDataManager::SetDataPath(string());
}

} // namespace

namespace {

TEST(OpenListKey, NamesOneFileOneWay)
{
    // Two spellings of one file must give equal keys. Slashes count as backslashes, a directory
    // followed by ".." cancels out, a "." is dropped, and so is a ".." at the root.
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"C:\\Daten\\Kunden.KLX", "c:/daten/kunden.klx", true},
        {"C:\\Daten\\Alt\\..\\.\\Kunden.KLX", "C:\\Daten\\Kunden.KLX", true},
        {"C:\\..\\Kunden.KLX", "C:\\Kunden.KLX", true},
        {"C:\\Daten\\\xC4pfel.KLX", "C:\\Daten\\\xE4pfel.KLX", false},  // umlauts never fold
        {"C:\\Daten\\Kunden.KLX", "C:\\Daten\\Kunden2.KLX", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpenListKey(c.a) == OpenListKey(c.b), c.same) << c.a << " " << c.b;
    // A relative path is taken from the current directory.
    const std::string here = fs::current_path().string();
    EXPECT_EQ(OpenListKey("Kunden.KLX"), OpenListKey((here + "/Kunden.KLX").c_str()));
}

} // namespace
