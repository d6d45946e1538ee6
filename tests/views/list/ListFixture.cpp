/*
 * Puts a list window into a host window, sizes it and drives it with mouse and keyboard input for
 * the tests. Start has to run first: it builds Info over Stored, then the host, then the list, and
 * SetClientSize, MouseTo and RowPoint need the List it leaves. Input is queued with the system, so
 * an input step pumps messages before it returns, and the test then sees the list's answer.
 */
#include "tests/views/list/ListFixture.h"
#include "common/UserInput.h"

#include <string>

namespace list_test {

namespace {

// Input from SendInput goes through the X server first: on a loaded machine
// it can take a while to arrive.
constexpr int InputPause = 150;

}  // namespace

KX_DEFINE_RESPONSE_TABLE(THostWindow, TWindow,
    KX_MESSAGE(WM_LIST_BEFOREMOVE, EvBefore),
    KX_MESSAGE(WM_LIST_AFTERMOVE, EvAfter),
    KX_MESSAGE(WM_LIST_DOUBLECLICK, EvDouble))

const char* TCountSource::GetCellText(std::int32_t column, std::int32_t record)
{
    // Column titles share this buffer, so a returned pointer holds only until the next cell or
    // column title is asked for.
    Cell = std::to_string(record) + "/" + std::to_string(column);
    return Cell.c_str();
}

const char* TCountSource::GetColumnTitle(std::int32_t column)
{
    Cell = "Spalte " + std::to_string(column);
    return Cell.c_str();
}

bool TCountSource::GetRowTitle(std::int32_t record, string& title)
{
    RowTitles.push_back(record);
    title = ("Zeile " + std::to_string(record)).c_str();
    return IsValidRecord(record);
}

void ListWindowTest::Start(TListWindowData& source, int width, int height)
{
    Info = std::make_unique<TListWindowInfo>(Stored);
    Host = new THostWindow(&Module);
    ASSERT_TRUE(Host->Create());
    ShowWindow(Host->GetHandle(), SW_SHOW);
    List = new TListWindow(Host, TRect(10, 10, 10 + width, 10 + height), TListWindow::ControlId, &source, Info.get());
    ASSERT_TRUE(List->Create());
    SetClientSize(width, height);
    SetForegroundWindow(Host->GetHandle());
    SetFocus(List->GetHandle());
    Pump(100);
}

void ListWindowTest::TearDown()
{
    // A test that shut the host down itself has set Host to null.
    if (Host)
        Host->ShutDownWindow();
    Pump();
}

// The window's frame and scroll bars come on top of the client area.
void ListWindowTest::SetClientSize(int width, int height)
{
    // A new size can bring a scroll bar in or take one out, which changes the frame just measured;
    // the later passes correct for it.
    for (int pass = 0; pass < 3; ++pass) {
        RECT window, client;
        GetWindowRect(List->GetHandle(), &window);
        GetClientRect(List->GetHandle(), &client);
        const int w = width + (window.right - window.left) - client.right;
        const int h = height + (window.bottom - window.top) - client.bottom;
        SetWindowPos(List->GetHandle(), nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER);
    }
    Pump();
}

void ListWindowTest::Pump(int ms)
{
    DispatchMessagesFor(ms);
}

void ListWindowTest::MouseTo(TPoint client)
{
    POINT screen{client.x, client.y};
    ClientToScreen(List->GetHandle(), &screen);
    SetCursorPos(screen.x, screen.y);
    SendMouse(screen, MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE);
    Pump(InputPause);
}

void ListWindowTest::Button(bool down)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &input, sizeof input);
    Pump(InputPause);
}

void ListWindowTest::Key(WORD vk, WORD modifier)
{
    PressKey(vk, modifier);
    Pump(InputPause);
}

TPoint ListWindowTest::RowPoint(std::int32_t record, int x)
{
    const TListWindowManager& m = *List->GetManager();
    // With DataRect.top 16, RowHeight 16 and TopRecord 2, record 5 gives 16 + 48 + 8 = 72.
    return TPoint(x, m.DataRect.top + (record - m.TopRecord) * Info->RowHeight + Info->RowHeight / 2);
}

}  // namespace list_test
