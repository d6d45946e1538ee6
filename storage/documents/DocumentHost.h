// What a document's data manager needs of the program beyond the host
// (storage/Host.h): the document it belongs to, and the save-file prompt.
#pragma once

#include "support/string.h"

#include <cstdint>

// The document that owns a data manager, as the manager sees it: its path,
// its dirty flag and its record view. The application's document class is
// one; an export into a new file uses a plain one.
class KLXDocumentOwner {
public:
    virtual ~KLXDocumentOwner() = default;

    // Empty for a document that has no name yet.
    virtual string GetDocPath() const = 0;
    virtual void SetDocPath(const string& path) = 0;
    virtual bool IsDirty() const = 0;
    virtual void SetDirty(bool dirty) = 0;
    // Before a save: the document's record view stores the record being
    // edited into the data. Nothing when there is no record view.
    virtual void StoreEditedRecord() {}
};

// An owner that is nothing but a path and a dirty flag.
class TPlainDocumentOwner : public KLXDocumentOwner {
public:
    explicit TPlainDocumentOwner(const string& path = string()) : path_(path) {}

    string GetDocPath() const override { return path_; }
    void SetDocPath(const string& path) override { path_ = path; }
    bool IsDirty() const override { return dirty_; }
    void SetDirty(bool dirty) override { dirty_ = dirty; }

private:
    string path_;
    bool dirty_ = false;
};

// The save-file prompt of "save as". The application sets the common
// dialog; until then (and in tests that set none) every prompt is
// cancelled.
class DocumentHost {
public:
    virtual ~DocumentHost() = default;

    // path: the initial name and, on OK, the chosen one; filter in the
    // "text|pattern|" form. Asks before overwriting a file and hides the
    // read-only box. False on cancel, path unchanged.
    virtual bool PromptSaveFileName(string& path, const char* filter) = 0;

    // The hourglass and the mouse captured by the active window, for the
    // long operations that take no input (reorganising, converting).
    virtual void BeginWait() {}
    virtual void EndWait() {}
};

DocumentHost& TheDocumentHost();
// Makes host the one in charge (null: the one that cancels); gives the
// previous one.
DocumentHost* SetDocumentHost(DocumentHost* host);

// The hourglass for the object's lifetime.
class TDocumentWait {
public:
    TDocumentWait() { TheDocumentHost().BeginWait(); }
    ~TDocumentWait() { TheDocumentHost().EndWait(); }
    TDocumentWait(const TDocumentWait&) = delete;
    TDocumentWait& operator=(const TDocumentWait&) = delete;
};

// The status bar's gauge over a long loop: shows done of total as a
// percentage, passing it on only when it changes; starts and ends at 0.
class TProgressSteps {
public:
    TProgressSteps();
    ~TProgressSteps();
    TProgressSteps(const TProgressSteps&) = delete;
    TProgressSteps& operator=(const TProgressSteps&) = delete;

    void Show(std::int64_t done, std::int64_t total);

private:
    int shown_ = 0;
};
