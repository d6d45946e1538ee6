// Documents and views made from a template by the document manager, in
// real document windows.
#include <gtest/gtest.h>

#include "common/DialogAnswers.h"
#include "framework/Application.h"
#include "framework/DocManager.h"
#include "framework/MDI.h"

#include <string>
#include <vector>

namespace {

// One log for the document, the view and the application, so that the tests can compare the order
// of events across all three. SetUp clears it for each test.
std::vector<std::string> events;

class TNoteDocument : public TFileDocument {
public:
    using TFileDocument::TFileDocument;
    // The entry comes from the destructor, so it proves that the object was deleted and not merely
    // taken off the manager's list.
    ~TNoteDocument() override { events.push_back("document gone"); }
    // Writes no file. It clears the dirty mark and reports success, which lets the close go on.
    bool Commit(bool) override
    {
        events.push_back("saved");
        SetDirty(false);
        return true;
    }
};

class TNoteView : public TWindowView {
public:
    explicit TNoteView(TNoteDocument& document) : TWindowView(document) {}
    // Receives the value that was handed to NotifyViews, so the log shows that it arrived
    // unchanged.
    bool VnDocOpened(LPARAM mode)
    {
        events.push_back("opened " + std::to_string(mode));
        return true;
    }
    KX_RESPONSE_TABLE(TNoteView);
};
KX_DEFINE_RESPONSE_TABLE(TNoteView, TWindowView,
    KX_VIEW_NOTIFY(vnDocOpened, VnDocOpened))

TDocTemplateT<TNoteDocument, TNoteView> noteTemplate("Kartolix-Dateien (*.klx)", "*.klx", nullptr, "KLX",
                                                     dtAutoDelete | dtUpdateDir);

// Wraps every new view in a document window, as the program's application does.
class TNotesApp : public TApplication {
public:
    TNotesApp() : TApplication("Kartolix Version 3.21") {}
    // The view's window becomes the client of a new document window, and Create makes the real
    // windows. Client has to be set before the first document is created, which SetUp sees to.
    void EvNewView(TView& view)
    {
        auto* child = new TMDIChild(Client, nullptr, view.GetWindow());
        child->Create();
        events.push_back("new view");
    }
    void EvCloseView(TView&) { events.push_back("view closed"); }
    TMDIClient* Client = nullptr;
    KX_RESPONSE_TABLE(TNotesApp);
};
KX_DEFINE_RESPONSE_TABLE(TNotesApp, TApplication,
    KX_DOCMANAGER_NOTIFY(dnCreate, EvNewView),
    KX_DOCMANAGER_NOTIFY(dnClose, EvCloseView))

class DocView : public ::testing::Test {
protected:
    // Main window and document manager are made known to the application before the frame gets its
    // window. The frame receives the client window, which is not deleted separately in TearDown.
    void SetUp() override
    {
        events.clear();
        app.Client = new TMDIClient;
        frame = new TMDIFrame("Kartolix Version 3.21", app.Client);
        app.SetMainWindow(frame);
        app.SetDocManager(&manager);
        ASSERT_TRUE(frame->Create());
    }
    // The application lets go of the frame before it is deleted. The manager stays attached until
    // the frame is gone, and is detached before its own destruction.
    void TearDown() override
    {
        app.SetMainWindow(nullptr);
        delete frame;
        app.SetDocManager(nullptr);
    }
    // Needs a document with at least one view. Tests that use the window after a close fetch it
    // beforehand, as the document may be gone by then.
    HWND DocumentWindowOf(TDocument* document)
    {
        return GetParent(document->GetViews().front()->GetWindow()->GetHandle());
    }
    std::string CaptionOf(HWND window)
    {
        char text[256] = "";
        GetWindowTextA(window, text, sizeof text);
        return text;
    }
    // Handles what is waiting in the queue and returns as soon as it is empty. The tests call it
    // after a close, so that posted messages are done before they check.
    void Pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }

    // Members are destroyed in reverse order, the manager before the application, so TearDown has
    // to clear the application's pointer to it.
    TNotesApp app;
    TDocManager manager{TDocManager::dmMDI | TDocManager::dmMenu};
    TMDIFrame* frame;
};

TEST_F(DocView, TemplatesMatchByFilterWithoutRegardToCase)
{
    EXPECT_EQ(manager.MatchTemplate("C:\\DATEN\\ADRESSEN.KLX"), &noteTemplate);
    EXPECT_EQ(manager.MatchTemplate("adressen.klx"), &noteTemplate);
    EXPECT_EQ(manager.MatchTemplate("ADRESSEN.KLI"), nullptr);
    // The pattern "*.klx" asks for the dot, so a bare "KLX" is not a match.
    EXPECT_EQ(manager.MatchTemplate("KLX"), nullptr);
}

TEST_F(DocView, APathThatIsOpenAlreadyIsRefused)
{
    TDocument* document = manager.CreateAnyDoc("C:\\DATEN\\ADRESSEN.KLX");
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(manager.FindDocument("c:\\daten\\adressen.klx"), document);
    // The template fits this name, but the path is in use. The null result means "already open"
    // here, not "unknown kind of file", and the comparison ignores case.
    EXPECT_EQ(manager.MatchTemplate("c:\\daten\\adressen.klx"), nullptr);
    EXPECT_EQ(manager.CreateAnyDoc("C:\\DATEN\\ADRESSEN.KLX"), nullptr);
    EXPECT_EQ(manager.GetDocuments().size(), 1u);
    EXPECT_EQ(manager.MatchTemplate("C:\\DATEN\\KUNDEN.KLX"), &noteTemplate);

    // Closing the only view takes the document off the list, and its path is free again.
    SendMessageA(DocumentWindowOf(document), WM_CLOSE, 0, 0);
    Pump();
    EXPECT_EQ(manager.MatchTemplate("C:\\DATEN\\ADRESSEN.KLX"), &noteTemplate) << "closed: it opens again";
}

TEST_F(DocView, ANewViewReachesTheApplicationAndItsWindowShowsTheTitle)
{
    TDocument* document = manager.CreateAnyDoc("C:\\DATEN\\ADRESSEN.KLX");
    ASSERT_NE(document, nullptr);
    // Creating a document does not send vnDocOpened by itself. That entry appears only after the
    // NotifyViews call below.
    EXPECT_EQ(events, (std::vector<std::string>{"new view"}));
    EXPECT_EQ(CaptionOf(DocumentWindowOf(document)), "ADRESSEN.KLX");
    document->NotifyViews(vnDocOpened, 3);
    EXPECT_EQ(events.back(), "opened 3");
}

TEST_F(DocView, TheCurrentDocumentIsTheActiveDocumentWindowsEvenWithoutTheFocus)
{
    EXPECT_EQ(manager.GetCurrentDoc(), nullptr);
    TDocument* first = manager.CreateAnyDoc("A.KLX");
    TDocument* second = manager.CreateAnyDoc("B.KLX");
    ASSERT_TRUE(first && second);
    // The second document was created last, so the first can only become current by receiving the
    // focus.
    SetFocus(first->GetViews().front()->GetWindow()->GetHandle());
    EXPECT_EQ(manager.GetCurrentDoc(), first);
    // The second window is activated first and the focus taken away afterwards. With no window
    // focused, the answer has to come from the active document window.
    app.Client->SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(DocumentWindowOf(second)));
    SetFocus(nullptr);
    EXPECT_EQ(manager.GetCurrentDoc(), second) << "another program has the focus";
}

TEST_F(DocView, ClosingTheLastViewDeletesTheDocument)
{
    // A document without a path. After the close its pointer must not be used, since the
    // template's dtAutoDelete lets it go with its last view.
    TDocument* document = manager.CreateAnyDoc(nullptr, dtNewDoc);
    ASSERT_NE(document, nullptr);
    SendMessageA(DocumentWindowOf(document), WM_CLOSE, 0, 0);
    Pump();
    // The view reports its end while the document still exists, and the document goes last.
    EXPECT_EQ(events, (std::vector<std::string>{"new view", "view closed", "document gone"}));
    EXPECT_TRUE(manager.GetDocuments().empty());
}

TEST_F(DocView, ADirtyDocumentAsksBeforeItCloses)
{
    DialogAnswers answers;
    // One button for each expected question, used up from the front. A third question would find
    // the list empty.
    std::vector<int> buttons{IDCANCEL, IDYES};
    answers.OnMessageBox([&](const std::string&, const std::string&) {
        int button = buttons.front();
        buttons.erase(buttons.begin());
        return button;
    });
    TDocument* document = manager.CreateAnyDoc("ADRESSEN.KLX");
    document->SetDirty();
    HWND window = DocumentWindowOf(document);
    SendMessageA(window, WM_CLOSE, 0, 0);
    Pump();
    EXPECT_TRUE(IsWindow(window)) << "Cancel keeps it open";
    SendMessageA(window, WM_CLOSE, 0, 0);
    Pump();
    EXPECT_FALSE(IsWindow(window));
    // Yes saves before the view closes. The Cancel before it left no entry at all.
    EXPECT_EQ(events, (std::vector<std::string>{"new view", "saved", "view closed", "document gone"}));
    ASSERT_EQ(answers.MessageBoxTexts().size(), 2u);
    EXPECT_NE(answers.MessageBoxTexts()[0].find("ADRESSEN.KLX"), std::string::npos);
}

// Closing the view itself, as a view's own close command does, asks its
// document and takes the document window with it.
TEST_F(DocView, AViewToldToCloseAsksItsDocumentFirst)
{
    DialogAnswers answers;
    std::vector<int> buttons{IDCANCEL, IDNO};
    answers.OnMessageBox([&](const std::string&, const std::string&) {
        int button = buttons.front();
        buttons.erase(buttons.begin());
        return button;
    });
    TDocument* document = manager.CreateAnyDoc("KUNDEN.KLX");
    ASSERT_NE(document, nullptr);
    document->SetDirty();
    TWindow* view = document->GetViews().front()->GetWindow();
    // Both handles are taken now, because view and document are gone after the second close.
    HWND viewWindow = view->GetHandle(), documentWindow = DocumentWindowOf(document);
    // Posted to the view and not to the document window, so the close starts from the inside and
    // runs when Pump dispatches it.
    PostMessageA(viewWindow, WM_CLOSE, 0, 0);
    Pump();
    EXPECT_TRUE(IsWindow(viewWindow)) << "Cancel keeps it open";
    EXPECT_EQ(manager.GetDocuments().size(), 1u);
    PostMessageA(viewWindow, WM_CLOSE, 0, 0);
    Pump();
    EXPECT_FALSE(IsWindow(viewWindow));
    EXPECT_FALSE(IsWindow(documentWindow));
    EXPECT_TRUE(manager.GetDocuments().empty());
    EXPECT_EQ(answers.MessageBoxTexts().size(), 2u);
    // No closes without a "saved" entry, although the document was dirty. The rest of the order is
    // the same as for a close from the document window.
    EXPECT_EQ(events, (std::vector<std::string>{"new view", "view closed", "document gone"})) << "not saved";
}

} // namespace
