// Documents and their views. A document holds the data of one file, its
// views show it; the document manager makes both from the template that
// matches a path, and tells the application when a view comes or goes.
#pragma once

#include "framework/MenuDescr.h"
#include "framework/Window.h"
#include "support/string.h"

#include <memory>
#include <vector>

class TDocManager;
class TDocTemplate;
class TView;

// Document-manager notifications to the application.
enum { dnCreate = 1, dnClose = 2 };
// Notifications of a document to its views.
enum { vnViewOpened = 1, vnViewClosed, vnDocOpened, vnDocClosed, vnCommit, vnRevert, vnIsDirty };

// Flags of templates and of document creation.
enum : long {
    dtAutoDelete = 0x0001, // the document goes with its last view
    dtNewDoc = 0x0002,     // a new document without a path
    dtUpdateDir = 0x0004,  // the file dialog starts where it was left
};

class TDocument {
public:
    explicit TDocument(TDocument* parent = nullptr);
    virtual ~TDocument();
    TDocument(const TDocument&) = delete;
    TDocument& operator=(const TDocument&) = delete;

    virtual bool Open(int mode, const char* path = nullptr);
    virtual bool Close();
    virtual bool Commit(bool force = false);
    virtual bool Revert(bool clear = false);
    virtual bool IsOpen() { return false; }
    virtual bool InitDoc() { return true; }
    // A dirty document asks whether to save, and saves when told to.
    virtual bool CanClose();

    const char* GetDocPath() const { return DocPath.c_str(); }
    virtual bool SetDocPath(const char* path);
    const char* GetTitle() const { return Title.c_str(); }
    virtual void SetTitle(const char* title);
    virtual bool IsDirty() { return Dirty; }
    void SetDirty(bool dirty = true) { Dirty = dirty; }

    TDocTemplate* GetTemplate() const { return Template; }
    void SetTemplate(TDocTemplate* docTemplate) { Template = docTemplate; }
    TDocManager* GetDocManager() const { return Manager; }
    const std::vector<TView*>& GetViews() const { return Views; }

    // Sends a view notification to every view (but the one excluded).
    bool NotifyViews(int event, LPARAM param = 0, TView* exclude = nullptr);

private:
    friend class TView;
    friend class TDocManager;
    void AttachView(TView& view);
    void DetachView(TView& view);

    string DocPath;
    string Title;
    bool Dirty = false;
    TDocTemplate* Template = nullptr;
    TDocManager* Manager = nullptr;
    std::vector<TView*> Views;
};

// A document kept in one file; the framework's own file handle stays
// unused here, so IsOpen is false.
class TFileDocument : public TDocument {
public:
    using TDocument::TDocument;
};

class TView {
public:
    explicit TView(TDocument& document);
    virtual ~TView();
    TView(const TView&) = delete;
    TView& operator=(const TView&) = delete;

    TDocument& GetDocument() const { return Document; }
    virtual TWindow* GetWindow() { return nullptr; }
    virtual const char* GetViewName() { return "Ansicht"; }
    // Gives the view's window the document's title (and the view's number).
    virtual bool SetDocTitle(const char* title, int index);
    virtual bool CanClose() { return true; }
    // Where the view's notifications are looked up.
    virtual TEventHandler* GetEventHandler() { return nullptr; }

    const TMenuDescr* GetViewMenu() const { return ViewMenu.get(); }
    void SetViewMenu(const TMenuDescr& menu) { ViewMenu = std::make_unique<TMenuDescr>(menu); }

private:
    TDocument& Document;
    std::unique_ptr<TMenuDescr> ViewMenu;
};

// A view that is a window; closing its last view closes the document.
class TWindowView : public TWindow, public TView {
public:
    TWindowView(TDocument& document, TWindow* parent = nullptr);

    TWindow* GetWindow() override { return this; }
    TEventHandler* GetEventHandler() override { return this; }
    bool SetDocTitle(const char* title, int index) override;
    bool CanClose() override;

protected:
    // The document window takes the document's title.
    void SetupWindow() override;
};
