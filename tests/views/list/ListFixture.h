// A record list under Wine: a plain top-level window in the place of the
// record view, which records the list's notifications, with a list window
// over a data source, and user input as the system delivers it.
#pragma once

#include "common/DialogAnswers.h"
#include "common/WindowShot.h"
#include "framework/Window.h"
#include "tests/views/list/ListDocument.h"
#include "views/list/ListWindow.h"
#include "views/list/ListWindowData.h"
#include "views/list/ListWindowInfo.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <utility>
#include <vector>

namespace list_test {

// The parent: it hears the list's three notifications.
class THostWindow : public TWindow {
public:
    explicit THostWindow(TModule* module) : TWindow(nullptr, "Liste", module)
    {
        Attr.Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
        Attr.X = 0, Attr.Y = 0, Attr.W = 560, Attr.H = 420;
    }
    std::vector<std::pair<UINT, LPARAM>> Notes;

protected:
    const char* GetClassName() const override { return "KxListTest"; }
    LRESULT EvBefore(WPARAM, LPARAM lp) { return Note(WM_LIST_BEFOREMOVE, lp); }
    LRESULT EvAfter(WPARAM, LPARAM lp) { return Note(WM_LIST_AFTERMOVE, lp); }
    LRESULT EvDouble(WPARAM, LPARAM lp) { return Note(WM_LIST_DOUBLECLICK, lp); }

private:
    LRESULT Note(UINT message, LPARAM lp)
    {
        Notes.emplace_back(message, lp);
        return 0;
    }
    KX_RESPONSE_TABLE(THostWindow);
};

// A source of any size whose cells are "r/c".
class TCountSource : public TListWindowData {
public:
    TCountSource(std::int32_t records, std::int32_t columns) : Records(records), Columns(columns) {}
    const char* GetCellText(std::int32_t column, std::int32_t record) override;
    const char* GetColumnTitle(std::int32_t column) override;
    std::int16_t GetColumnId(std::int16_t index) override { return index; }
    std::int32_t GetColumnCount() override { return Columns; }
    std::int32_t GetRecordCount() override { return Records; }
    bool IsValidRecord(std::int32_t record) override { return record >= 0 && record < Records; }
    bool GetRowTitle(std::int32_t record, string& title) override;
    std::int32_t Records, Columns;
    std::vector<std::int32_t> RowTitles;  // the records whose title was asked

private:
    std::string Cell;
};

// The record view's part: where the list's moves and setting changes go.
struct TRecordingHost : TListDataHost {
    void GoToRecordFromList(std::int32_t record) override { Moves.push_back(record); }
    void MarkDocumentModified() override { ++Modified; }
    std::vector<std::int32_t> Moves;
    int Modified = 0;
};

class ListWindowTest : public ::testing::Test {
protected:
    void TearDown() override;

    // The list over source in a client area of width x height pixels.
    void Start(TListWindowData& source, int width = 400, int height = 300);
    TListWindowManager& Manager() { return *List->GetManager(); }
    void SetClientSize(int width, int height);

    void Pump(int ms = 40);
    // Input through the system's queue, at client points of the list.
    void MouseTo(TPoint client);
    void Button(bool down);
    void Key(WORD vk, WORD modifier = 0);
    // The client point in the middle of record's row (it must be shown).
    TPoint RowPoint(std::int32_t record, int x = 20);

    TModule Module{"listtest", GetModuleHandleA(nullptr)};
    TListWindowInfoStruct Stored;
    std::unique_ptr<TListWindowInfo> Info;
    THostWindow* Host = nullptr;
    TListWindow* List = nullptr;
};

}  // namespace list_test
