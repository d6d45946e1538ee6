/*
 * Forwards the framework's document calls to the data manager, which reaches back through owner_
 * for the path, dirty flag and record being edited.
 */
#include "storage/documents/win32/KartolixDocument.h"

// owner_ is declared before manager_, so it exists when its address is passed and outlives the
// manager.
TKartolixDocument::TKartolixDocument(TDocument* parent)
    : TFileDocument(parent), manager_(std::make_unique<TKLXFileDataManager>(&owner_))
{
}

TKartolixDocument::~TKartolixDocument() = default;

bool TKartolixDocument::Open(int, const char* path)
{
    return manager_->Open(path);
}

bool TKartolixDocument::Commit(bool)
{
    return manager_->SaveIfModified();
}

bool TKartolixDocument::Revert(bool)
{
    SetDirty(false);
    return true;
}

bool TKartolixDocument::Save()
{
    return manager_->Save();
}

bool TKartolixDocument::SaveAs()
{
    return manager_->SaveAs();
}

bool TKartolixDocument::EnsureOpen()
{
    return IsOpen() || Open(0, nullptr);
}

void TKartolixDocument::Owner::StoreEditedRecord()
{
    const auto& views = document_.GetViews();
    // front() on an empty list is undefined.
    if (views.empty())
        return;
    if (auto* view = dynamic_cast<TRecordEditingView*>(views.front()))
        view->StoreEditedRecord();
}

TKartolixDocument* GetDocument(const TKLXFileDataManager& manager)
{
    // The cast yields null for a null owner too.
    auto* owner = dynamic_cast<TKartolixDocument::Owner*>(manager.Owner());
    return owner ? &owner->document_ : nullptr;
}
