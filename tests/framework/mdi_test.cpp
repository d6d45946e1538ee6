// Document windows in an MDI frame: menus merged by groups, commands routed
// to the active document's view, closing asks every document.
#include <gtest/gtest.h>

#include "common/WindowShot.h"
#include "framework/Application.h"
#include "framework/MDI.h"

#include <string>
#include <vector>

namespace {

constexpr UINT CmRecordNext = 114;

class TRecordView : public TWindow {
public:
    explicit TRecordView(const char* name) : TWindow(nullptr), Name(name) {}
    // Notes the name of the view that received the command. The list is shared by all views, so it
    // shows the order in which documents were reached.
    void CmNext() { Moves.push_back(Name); }
    bool CanClose() override { return MayClose; }

    std::string Name;
    bool MayClose = true;
    static std::vector<std::string> Moves;
    KX_RESPONSE_TABLE(TRecordView);
};
std::vector<std::string> TRecordView::Moves;
KX_DEFINE_RESPONSE_TABLE(TRecordView, TWindow,
    KX_COMMAND(CmRecordNext, CmNext))

std::vector<std::string> PopupTitles(HMENU bar)
{
    std::vector<std::string> titles;
    for (int i = 0, n = GetMenuItemCount(bar); i < n; ++i) {
        // Starts empty so that an item without text adds an empty title. Titles longer than 63
        // characters would be cut.
        char text[64] = "";
        GetMenuStringA(bar, UINT(i), text, sizeof text, MF_BYPOSITION);
        titles.push_back(text);
    }
    return titles;
}

class Mdi : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The list is static and would otherwise carry entries over from an earlier test.
        TRecordView::Moves.clear();
        client = new TMDIClient;
        frame = new TMDIFrame("Kartolix Version 3.21", client);
        frame->Attr.X = 0, frame->Attr.Y = 0, frame->Attr.W = 640, frame->Attr.H = 480;
        // The six numbers count the popups of menu 100 in each group: one in the first, one in the
        // fifth and one in the sixth. A document brings two in the second group, so merging gives
        // Datei, then Bearbeiten and Gehezu, then Fenster and Hilfe.
        frame->SetMenuDescr(TMenuDescr(100, 1, 0, 0, 0, 1, 1));
        app.SetMainWindow(frame);
        ASSERT_TRUE(frame->Create());
        ShowWindow(frame->GetHandle(), SW_SHOW);
        SetForegroundWindow(frame->GetHandle());
        Pump();
    }
    void TearDown() override
    {
        app.SetMainWindow(nullptr);
        delete frame;
    }
    TRecordView* OpenDocument(const char* name)
    {
        auto* view = new TRecordView(name);
        auto* child = new TMDIChild(client, name, view);
        child->SetChildMenuDescr(TMenuDescr(110, 0, 2, 0, 0, 0, 0));
        // An ASSERT would not compile here, since it returns without a value and this method
        // returns the view.
        EXPECT_TRUE(child->Create());
        return view;
    }
    void Pump()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }

    TApplication app{"Kartolix Version 3.21"};
    TMDIClient* client;
    TMDIFrame* frame;
};

TEST_F(Mdi, TheActiveDocumentsGroupsJoinTheFramesMenu)
{
    using Titles = std::vector<std::string>;
    EXPECT_EQ(PopupTitles(frame->GetMenu()), (Titles{"&Datei", "&Fenster", "&Hilfe"}));
    OpenDocument("A.KLX");
    OpenDocument("B.KLX");
    Pump();
    EXPECT_EQ(PopupTitles(GetMenu(frame->GetHandle())),
              (Titles{"&Datei", "&Bearbeiten", "&Gehezu", "&Fenster", "&Hilfe"}));
    SaveWindowShot(frame->GetHandle(), "test_framework_mdi");
    EXPECT_TRUE(client->CloseChildren());
    Pump();
    // With the last document gone, its two popups must leave the bar again and the frame's own
    // three remain.
    EXPECT_EQ(PopupTitles(GetMenu(frame->GetHandle())), (Titles{"&Datei", "&Fenster", "&Hilfe"}));
}

TEST_F(Mdi, CommandsReachTheActiveDocumentsView)
{
    TRecordView* a = OpenDocument("A.KLX");
    OpenDocument("B.KLX");
    Pump();
    // B was opened last and is therefore the active document, so the first entry in the list is
    // its name.
    frame->SendMessage(WM_COMMAND, CmRecordNext);
    // The message wants the MDI child's handle, not the view's. The view is the child's client, so
    // its parent window is the one to activate.
    client->SendMessage(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(::GetParent(a->GetHandle())));
    Pump();
    frame->SendMessage(WM_COMMAND, CmRecordNext);
    EXPECT_EQ(TRecordView::Moves, (std::vector<std::string>{"B.KLX", "A.KLX"}));
}

TEST_F(Mdi, CloseAllStopsWhenADocumentRefuses)
{
    OpenDocument("A.KLX");
    TRecordView* b = OpenDocument("B.KLX");
    b->MayClose = false;
    frame->SendMessage(WM_COMMAND, 24365);
    Pump();
    // Both documents are still there, not just the one that refused: A would have agreed, yet it
    // must not be closed when another says no.
    EXPECT_EQ(client->GetChildren().size(), 2u);
    b->MayClose = true;
    frame->SendMessage(WM_COMMAND, 24365);
    Pump();
    EXPECT_TRUE(client->GetChildren().empty());
}

} // namespace
