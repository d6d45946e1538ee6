// The database document as the framework's file document: it owns the data
// manager, which does all the work on the document's file set. The
// framework's own file handle stays unused, so IsOpen is always false.
#pragma once

#include "framework/DocView.h"
#include "storage/documents/DataManager.h"
#include "storage/documents/DocumentHost.h"

#include <memory>

// A view that edits records (the record view): before a save, the document
// has its first view store the record being edited.
class TRecordEditingView {
public:
    virtual void StoreEditedRecord() = 0;

protected:
    ~TRecordEditingView() = default;
};

class TKartolixDocument : public TFileDocument {
public:
    // The codes EditModeChanged receives.
    static constexpr int EditModeOn = 1000;
    static constexpr int EditModeOff = 1001;

    explicit TKartolixDocument(TDocument* parent = nullptr);
    ~TKartolixDocument() override;

    // Opens the file set of path (null: the document's path; none: an
    // untitled name); the mode is not used.
    bool Open(int mode, const char* path = nullptr) override;
    bool Close() override { return true; }
    // Saves when changed; false when that save failed, so that the
    // document stays open.
    bool Commit(bool force = false) override;
    // Clears the dirty flag; nothing is restored.
    bool Revert(bool clear = false) override;

    bool Save();
    bool SaveAs();
    // Opens unless open; as IsOpen stays false, every call opens.
    bool EnsureOpen();
    void EditModeChanged(int code) {}

    TKLXFileDataManager& DataManager() { return *manager_; }

private:
    // The document as its data manager sees it.
    class Owner : public KLXDocumentOwner {
    public:
        explicit Owner(TKartolixDocument& document) : document_(document) {}
        string GetDocPath() const override { return document_.GetDocPath(); }
        void SetDocPath(const string& path) override { document_.SetDocPath(path.c_str()); }
        bool IsDirty() const override { return document_.IsDirty(); }
        void SetDirty(bool dirty) override { document_.SetDirty(dirty); }
        void StoreEditedRecord() override;

        TKartolixDocument& document_;
    };
    friend TKartolixDocument* GetDocument(const TKLXFileDataManager& manager);

    Owner owner_{*this};
    std::unique_ptr<TKLXFileDataManager> manager_;
};

// The manager's owner when it is a database document (an export into a new
// file uses a plain owner), else null.
TKartolixDocument* GetDocument(const TKLXFileDataManager& manager);
