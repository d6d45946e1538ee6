// Document templates and the document manager. A template knows the file
// kind (description, filter, default extension) and makes the document and
// its view; templates made at static initialisation register themselves.
#pragma once

#include "framework/DocView.h"

#include <vector>

class TApplication;

class TDocTemplate {
public:
    TDocTemplate(const char* description, const char* filter, const char* directory, const char* extension,
                 long flags);
    virtual ~TDocTemplate();

    const char* GetDescription() const { return Description.c_str(); }
    const char* GetFileFilter() const { return Filter.c_str(); }
    const char* GetDefaultExt() const { return Extension.c_str(); }
    const char* GetDirectory() const { return Directory.c_str(); }
    void SetDirectory(const char* directory) { Directory = directory; }
    long GetFlags() const { return Flags; }
    // Whether the path's name matches one of the filter's patterns ("*.klx;*.kli").
    bool IsMyKindOfDoc(const char* path) const;

    virtual TDocument* ConstructDoc(TDocument* parent = nullptr) = 0;
    virtual TView* ConstructView(TDocument& document) = 0;

    // Every template made so far, in the order they were made.
    static const std::vector<TDocTemplate*>& Registered();

private:
    string Description, Filter, Directory, Extension;
    long Flags;
};

template <class D, class V>
class TDocTemplateT : public TDocTemplate {
public:
    using TDocTemplate::TDocTemplate;
    TDocument* ConstructDoc(TDocument* parent = nullptr) override { return new D(parent); }
    TView* ConstructView(TDocument& document) override { return new V(static_cast<D&>(document)); }
};

class TDocManager : public TEventHandler {
public:
    enum { dmSDI = 0x0001, dmMDI = 0x0002, dmMenu = 0x0004 };

    explicit TDocManager(int mode, TApplication* application = nullptr);
    ~TDocManager() override;

    // The template for a path; null when none matches or a document has the
    // path already.
    TDocTemplate* MatchTemplate(const char* path) const;
    // The document that has the path, else null.
    TDocument* FindDocument(const char* path) const;
    // A new document (dtNewDoc), or one from a path.
    TDocument* CreateAnyDoc(const char* path, long flags = 0);
    // Makes the document, lets InitDoc prepare it, and makes its view.
    TDocument* CreateDoc(TDocTemplate* docTemplate, const char* path, TDocument* parent = nullptr,
                         long flags = 0);
    // The document of the view that has the focus or holds it, else of the
    // active document window's view; null when there is none.
    TDocument* GetCurrentDoc() const;
    const std::vector<TDocument*>& GetDocuments() const { return Documents; }
    // Asks every document; false when one may not close.
    bool CanClose();

private:
    friend class TDocument;
    void ViewCreated(TView& view);
    void ViewClosed(TView& view);
    void DocumentGone(TDocument& document);
    void Notify(int code, TView& view);

    int Mode;
    TApplication* Application;
    std::vector<TDocument*> Documents;
};
