// The database document on the framework's documents and views: open,
// commit and revert reach the data manager, and a save first has the
// record view store the record being edited.
#include "support.h"

#include "storage/documents/win32/KartolixDocument.h"

using namespace documents_test;

namespace {

class EditingView : public TView, public TRecordEditingView {
public:
    explicit EditingView(TDocument& document) : TView(document) {}
    void StoreEditedRecord() override { ++stores; }
    int stores = 0;
};

class DocView : public ::testing::Test {
protected:
    Scratch scratch;
    RecordingHost host;
    ScopedHost useHost{host};
    TestDocumentHost documentHost;
};

TEST_F(DocView, TheDocumentWorksThroughItsDataManager)
{
    const std::string path = scratch.Path("Doku.KLX");
    auto* document = new TKartolixDocument;
    auto doc = std::unique_ptr<TKartolixDocument>(document);
    auto* view = new EditingView(*document);
    ASSERT_TRUE(document->Open(0, path.c_str()));
    EXPECT_FALSE(document->IsOpen());
    EXPECT_EQ(std::string(document->GetDocPath()), path);
    EXPECT_EQ(GetDocument(document->DataManager()), document);

    TKLXFileDataManager& m = document->DataManager();
    SetUpAllTypes(m, "");
    m.Head.Layouts[FieldList].Type = FieldText;
    SetValues(m, Person{"Anna", "", "", "", "", "", "", ""});
    std::int32_t position;
    ASSERT_TRUE(m.AppendRecord(position, false));
    document->SetDirty();
    ASSERT_TRUE(document->Commit());
    EXPECT_FALSE(document->IsDirty());
    EXPECT_EQ(view->stores, 1);
    EXPECT_TRUE(Exists(path));

    document->SetDirty();
    EXPECT_TRUE(document->Revert());
    EXPECT_FALSE(document->IsDirty());
    EXPECT_TRUE(document->Commit());  // nothing to save
    EXPECT_EQ(view->stores, 1);

    // A second document on the same file is refused.
    TKartolixDocument second;
    EXPECT_FALSE(second.Open(0, path.c_str()));
    EXPECT_EQ(second.DataManager().OpenStatus, TKLXFileDataManager::StatusAlreadyOpen);

    TPlainDocumentOwner plain;
    TKLXFileDataManager export_(&plain);
    EXPECT_EQ(GetDocument(export_), nullptr);

    // What the commit saved is there for the next open.
    doc.reset();
    TPlainDocumentOwner again(path.c_str());
    TKLXFileDataManager saved(&again);
    ASSERT_TRUE(saved.Open(nullptr));
    ASSERT_EQ(saved.RecordCount(), 1);
    ASSERT_TRUE(saved.ReadRecord(0, false));
    EXPECT_EQ(saved.Values[FieldText].Text.str(), "Anna");
}

} // namespace
