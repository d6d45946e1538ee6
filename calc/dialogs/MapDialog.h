// The modal base of the dialogs that edit one of a document's lists of named
// definitions (calculations, saved queries, print, export and clipboard
// layouts): the titles in a list box, the selected entry's title and
// description in two edits, and "&Neu", "&Kopieren", "&Löschen", OK and
// Abbruch.
//
// The dialog keeps no copy of an entry: every change goes straight into the
// list's entries in memory through the list's own dialog operations. Only
// OK writes the list file (beside it first, then in its place), and only
// when that worked does the dialog close; the confirmed entry is then the
// list's work entry. The destructor empties the list, so Abbruch discards
// every change and the next opening reads the file again. The derived
// dialogs add the entry's data: a statement, or a layout's fields and options.
#pragma once

#include "calc/dialogs/MapControls.h"
#include "calc/dialogs/TitleEdit.h"
#include "framework/Dialog.h"

#include <cstdint>

class TKLXFileDataManager;
class TKLXMap;
class TKLXMapFile;

class TKLXMapDialog : public TDialog, public TKLXMapControls {
public:
    TKLXMapDialog(TWindow* parent, TKLXFileDataManager& manager, TKLXMapFile& list, int resourceId,
                  std::int16_t helpTopic, TModule* module = nullptr);
    ~TKLXMapDialog() override;

    TKLXEditControl& TitleEdit() override { return TitleText; }
    TKLXEditControl& DescriptionEdit() override { return DescriptionText; }
    TKLXListControl& EntryList() override { return EntryItems; }
    TKLXEditControl* StatementEdit() override { return nullptr; }
    TKLXListControl* AvailableFieldList() override { return nullptr; }
    TKLXListControl* ActiveFieldList() override { return nullptr; }
    TKLXListControl* KindBox() override { return nullptr; }

    // A new entry titled from the title edit; false (after a message) for an
    // empty title or one the list has: a caller driving the dialog stops then.
    virtual bool AddEntry();
    // Stores the edits, writes the list and, when that worked, closes with 1.
    void CmOk() override;

protected:
    void SetupWindow() override;
    virtual void LbnSelChangeList();
    virtual void LbnDblClkList() {}
    virtual void CmDelete();
    virtual void CmNew();
    virtual void CmCopy();
    virtual void CbnSelChangeType() {}
    // Puts what the edits of the previously selected entry hold (besides
    // its title) into that entry; derived dialogs add their own edits.
    virtual void StoreTypedText();

    void EnKillFocusTitle();
    void EnKillFocusDescription();
    void UpdateButtons();
    // The entry the edits belong to: the one selected before the user's
    // latest change of selection.
    TKLXMap* PreviousEntry() const;

    TKLXFileDataManager& Manager;   // not owned
    TKLXMapFile& List;              // not owned; emptied by the destructor
    std::int16_t PreviousSelection = -1;

private:
    LRESULT EvRenameLater(WPARAM, LPARAM);
    void RenameEntry(int index);
    // "Neu" + n for the first n from 1 that no entry has; empty when all are taken.
    string FreeTitle() const;
    void AddNewEntry(const TKLXMap* model);
    void SettleSelection();

    TTitleEdit* TitleBox;
    TEdit* DescriptionBox;
    TListBox* Entries;
    TKLXEditAdapter TitleText;
    TKLXEditAdapter DescriptionText;
    TKLXListAdapter EntryItems;
    KX_RESPONSE_TABLE(TKLXMapDialog);
};
