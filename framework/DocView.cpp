/*
 * Ties the lifetimes of documents and views together and keeps titles and the question about
 * unsaved changes in step with them. A view attaches itself in its constructor and detaches in its
 * destructor; when the last one detaches, a document whose template has dtAutoDelete deletes
 * itself. A document that is destroyed first takes its views down with it. Setting a path sets the
 * title, which is passed on to the views and shown as a window caption.
 */
#include "framework/DocView.h"
#include "framework/Application.h"
#include "framework/DocManager.h"

#include <algorithm>

TDocument::TDocument(TDocument*) {}

// The views go first; they must not reach the document while it goes.
TDocument::~TDocument()
{
    // With no template, DetachView cannot start a second delete of this document while its views
    // are going.
    Template = nullptr;
    while (!Views.empty()) {
        TView* view = Views.back();
        // Removed from the list before it is deleted, so DetachView no longer finds the view and
        // returns without reporting to the manager.
        Views.pop_back();
        if (TWindow* window = view->GetWindow())
            delete window;
        else
            delete view;
    }
    if (Manager)
        Manager->DocumentGone(*this);
}

bool TDocument::Open(int, const char* path)
{
    if (path)
        SetDocPath(path);
    return true;
}

bool TDocument::Close()
{
    return true;
}

bool TDocument::Commit(bool)
{
    SetDirty(false);
    return true;
}

bool TDocument::Revert(bool)
{
    SetDirty(false);
    return true;
}

bool TDocument::CanClose()
{
    if (!IsDirty())
        return true;
    string question = string("\xC4nderungen an ") + (Title.is_null() ? DocPath : Title) + " speichern?";
    TApplication* app = TApplication::Current();
    HWND owner = app && app->GetMainWindow() ? app->GetMainWindow()->GetHandle() : nullptr;
    // Yes allows closing only if Commit succeeds, No allows it without saving, and any other
    // result keeps the document open.
    switch (MessageBoxA(owner, question.c_str(), app ? app->GetName() : "", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        return Commit();
    case IDNO:
        return true;
    default:
        return false;
    }
}

bool TDocument::SetDocPath(const char* path)
{
    DocPath = path;
    const char* name = DocPath.c_str();
    for (const char* p = name; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':')
            name = p + 1;
    SetTitle(name);
    return true;
}

void TDocument::SetTitle(const char* title)
{
    Title = title;
    int index = 0;
    // Views are numbered from 1 when there are several; a single view gets 0, which means no
    // number in the caption.
    for (TView* view : Views)
        view->SetDocTitle(Title.c_str(), Views.size() > 1 ? ++index : 0);
}

bool TDocument::NotifyViews(int event, LPARAM param, TView* exclude)
{
    bool answered = true;
    // Runs over a copy, so a handler that changes Views does not invalidate the loop. A view
    // attached meanwhile is not notified.
    for (TView* view : std::vector<TView*>(Views)) {
        TEventHandler* handler = view == exclude ? nullptr : view->GetEventHandler();
        TEventInfo notify{TEventKind::ViewNotify, UINT(event), 0};
        // The call stands before the && so that later handlers still run after one has returned
        // false. Views without a matching entry leave the result alone, and with no handlers at
        // all it is true.
        if (handler && handler->Find(notify))
            answered = notify.Call(0, param) && answered;
    }
    return answered;
}

void TDocument::AttachView(TView& view)
{
    Views.push_back(&view);
}

void TDocument::DetachView(TView& view)
{
    auto found = std::find(Views.begin(), Views.end(), &view);
    if (found == Views.end())
        return;
    Views.erase(found);
    if (Manager)
        Manager->ViewClosed(view);
    // This must stay the last step, because the document is gone afterwards. The manager has been
    // told by then, while the document still existed.
    if (Views.empty() && Template && (Template->GetFlags() & dtAutoDelete))
        delete this;
}

TView::TView(TDocument& document) : Document(document)
{
    Document.AttachView(*this);
}

TView::~TView()
{
    Document.DetachView(*this);
}

bool TView::SetDocTitle(const char*, int)
{
    return false;
}

TWindowView::TWindowView(TDocument& document, TWindow* parent) : TWindow(parent), TView(document) {}

// The window's parent (the document window) shows the title.
bool TWindowView::SetDocTitle(const char* title, int index)
{
    string caption(title && *title ? title : "Unbenannt");
    // Index 2 turns "a.klx" into "a.klx:2".
    if (index > 0)
        caption += (":" + std::to_string(index)).c_str();
    TWindow* frame = GetParent() ? GetParent() : this;
    frame->SetCaption(caption.c_str());
    return true;
}

void TWindowView::SetupWindow()
{
    TWindow::SetupWindow();
    const auto& views = GetDocument().GetViews();
    // The position counts from 0, so the second of two views gets number 2, the same numbering
    // that SetTitle gives.
    const auto position = std::find(views.begin(), views.end(), static_cast<TView*>(this)) - views.begin();
    SetDocTitle(GetDocument().GetTitle(), views.size() > 1 ? int(position) + 1 : 0);
}

bool TWindowView::CanClose()
{
    if (!TWindow::CanClose())
        return false;
    TDocument& document = GetDocument();
    // While another view remains, closing this one loses no data, so only the last view asks the
    // document.
    return document.GetViews().size() > 1 || document.CanClose();
}
