/*
 * Keeps the registry of document templates and runs the life of documents from creation to
 * removal. A path is matched against the templates' filters in the order of registration, and the
 * first match builds the document and then its view. The manager lists its documents, and each one
 * takes itself off that list through DocumentGone while it is being destroyed. News about views
 * goes to the application's response table, with the view's address as the parameter.
 */
#include "framework/DocManager.h"
#include "framework/Application.h"
#include "support/Collate.h"
#include "framework/MDI.h"

#include <algorithm>
#include <cstring>

namespace {

// The list is a local static, built at the first call, so a template constructed during static
// initialisation of another source file can register whatever the order of initialisation.
std::vector<TDocTemplate*>& Templates()
{
    static std::vector<TDocTemplate*> templates;
    return templates;
}

bool EqualNoCase(char a, char b)
{
    return FoldCase(a) == FoldCase(b);
}

// '*' matches any run of characters, '?' one character; case as on Windows.
bool MatchesPattern(const char* name, const char* pattern, const char* patternEnd)
{
    // The pattern is a slice of a longer filter and ends at patternEnd, not at a zero byte. It
    // matches only if the name is used up at the same point.
    if (pattern == patternEnd)
        return *name == '\0';
    // A star either stands for nothing, or takes one character and stays in place for the next.
    // For "*.klx" and "a.klx" the star first takes "a", then nothing, and the rest matches
    // literally.
    if (*pattern == '*')
        return MatchesPattern(name, pattern + 1, patternEnd) || (*name && MatchesPattern(name + 1, pattern, patternEnd));
    if (!*name)
        return false;
    return (*pattern == '?' || EqualNoCase(*pattern, *name)) && MatchesPattern(name + 1, pattern + 1, patternEnd);
}

} // namespace

TDocTemplate::TDocTemplate(const char* description, const char* filter, const char* directory,
                           const char* extension, long flags)
    : Description(description), Filter(filter), Directory(directory), Extension(extension), Flags(flags)
{
    Templates().push_back(this);
}

TDocTemplate::~TDocTemplate()
{
    auto& all = Templates();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<TDocTemplate*>& TDocTemplate::Registered()
{
    return Templates();
}

bool TDocTemplate::IsMyKindOfDoc(const char* path) const
{
    if (!path || !*path)
        return false;
    // Only the part after the last separator is matched, so "C:\x\a.klx" is tested as "a.klx".
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':')
            name = p + 1;
    for (const char* pattern = Filter.c_str(); *pattern;) {
        const char* end = pattern + std::strcspn(pattern, ";|");
        if (MatchesPattern(name, pattern, end))
            return true;
        // Steps over the separator, but stays on the terminating zero after the last pattern so
        // that the loop ends.
        pattern = *end ? end + 1 : end;
    }
    return false;
}

TDocManager::TDocManager(int mode, TApplication* application)
    : Mode(mode), Application(application ? application : TApplication::Current())
{
}

TDocManager::~TDocManager()
{
    // Deleting a document removes it from Documents by way of DocumentGone. The loop therefore
    // takes the last one afresh each time and holds no iterator across the delete.
    while (!Documents.empty())
        delete Documents.back();
}

// A path that one of the documents has already is refused: one file, one
// document. Paths compare as the file system does, without regard to case.
TDocTemplate* TDocManager::MatchTemplate(const char* path) const
{
    if (FindDocument(path))
        return nullptr;
    for (TDocTemplate* docTemplate : TDocTemplate::Registered())
        if (docTemplate->IsMyKindOfDoc(path))
            return docTemplate;
    return nullptr;
}

TDocument* TDocManager::FindDocument(const char* path) const
{
    if (!path || !*path)
        return nullptr;
    for (TDocument* document : Documents)
        if (lstrcmpiA(document->GetDocPath(), path) == 0)
            return document;
    return nullptr;
}

TDocument* TDocManager::CreateAnyDoc(const char* path, long flags)
{
    // A new document, or a call without a path, gets the first registered template; otherwise the
    // path decides. The result is null when nothing is registered, no filter matches or the path
    // is already open.
    TDocTemplate* docTemplate = (flags & dtNewDoc) || !path ? (TDocTemplate::Registered().empty()
                                                                    ? nullptr
                                                                    : TDocTemplate::Registered().front())
                                                              : MatchTemplate(path);
    return docTemplate ? CreateDoc(docTemplate, (flags & dtNewDoc) ? nullptr : path, nullptr, flags) : nullptr;
}

TDocument* TDocManager::CreateDoc(TDocTemplate* docTemplate, const char* path, TDocument* parent, long flags)
{
    TDocument* document = docTemplate->ConstructDoc(parent);
    document->SetTemplate(docTemplate);
    // The manager must be set and the document listed before InitDoc runs: if InitDoc fails, the
    // destructor uses Manager to take the document off the list again.
    document->Manager = this;
    Documents.push_back(document);
    // The path is set first, so InitDoc can already read it.
    if (path)
        document->SetDocPath(path);
    if (!document->InitDoc()) {
        delete document;
        return nullptr;
    }
    TView* view = docTemplate->ConstructView(*document);
    // Announced here and not in the view's constructor, because only now is the view complete and
    // able to answer virtual calls.
    ViewCreated(*view);
    return document;
}

TDocument* TDocManager::GetCurrentDoc() const
{
    // Walks up from the focus window, so a control inside a view also leads to that view's
    // document.
    for (HWND focus = GetFocus(); focus; focus = GetParent(focus))
        if (auto* view = dynamic_cast<TView*>(TWindow::FromHandle(focus)))
            return &view->GetDocument();
    // The focus is in another program: the active document window's view.
    auto* frame = Application ? dynamic_cast<TMDIFrame*>(Application->GetMainWindow()) : nullptr;
    TMDIClient* client = frame ? frame->GetClientWindow() : nullptr;
    TMDIChild* active = client && client->GetHandle() ? client->GetActiveMDIChild() : nullptr;
    if (auto* view = active ? dynamic_cast<TView*>(active->GetClientWindow()) : nullptr)
        return &view->GetDocument();
    return nullptr;
}

bool TDocManager::CanClose()
{
    // Stops at the first refusal; the documents after it are not asked.
    return std::all_of(Documents.begin(), Documents.end(), [](TDocument* d) { return d->CanClose(); });
}

void TDocManager::Notify(int code, TView& view)
{
    // The code travels in Msg and Id stays 0, as in the entries of KX_DOCMANAGER_NOTIFY. The
    // parameter has to be a TView pointer, since the thunk casts it straight back to that type.
    TEventInfo notify{TEventKind::DocManagerNotify, UINT(code), 0};
    if (Application && Application->Find(notify))
        notify.Call(0, reinterpret_cast<LPARAM>(&view));
}

void TDocManager::ViewCreated(TView& view)
{
    view.GetDocument().NotifyViews(vnViewOpened, reinterpret_cast<LPARAM>(&view), &view);
    Notify(dnCreate, view);
}

void TDocManager::ViewClosed(TView& view)
{
    // Called from within the TView destructor, so virtual calls on the view reach TView's own
    // versions and no longer those of the derived class.
    Notify(dnClose, view);
}

void TDocManager::DocumentGone(TDocument& document)
{
    Documents.erase(std::remove(Documents.begin(), Documents.end(), &document), Documents.end());
}
