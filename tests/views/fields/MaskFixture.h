// A mask under Wine: a plain window in the place of the record view, with
// the field view manager over a document that has a field of every type,
// the program's host for its message boxes and prompts, and user input as
// the system delivers it (SendInput) for keys and the mouse.
#pragma once

#include "app/Win32Host.h"
#include "common/DialogAnswers.h"
#include "common/WindowShot.h"
#include "framework/Application.h"
#include "framework/DC.h"
#include "storage/documents/DataManager.h"
#include "tests/common/ScratchDirectory.h"
#include "views/fields/FieldView.h"
#include "views/fields/FieldViewManager.h"
#include "views/fields/WordProcessorChild.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace views_test {

// The slots of the test mask.
enum Slot {
    NameSlot = 0,    // Text, the sort key
    AmountSlot = 1,  // Zahl, 2 decimals
    DateSlot = 2,    // Datum
    DoneSlot = 3,    // Logisch
    ColourSlot = 4,  // Liste
    NoteSlot = 5,    // Text of 3 lines, no "Standardtabulator"
    PhotoSlot = 6,   // Bild
    LetterSlot = 7,  // Text-Dokument shown formatted
    PlainSlot = 8,   // Text-Dokument as plain text
};

inline std::string Fixture(const std::string& name)
{
    return std::string(KX_FIXTURES) + "/" + name;
}
inline std::string TestData(const std::string& name)
{
    return std::string(KX_TESTDATA) + "/" + name;
}

inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string TextOf(HWND window)
{
    char text[4096] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// The status texts, the rest as the program shows it.
class TTestHost : public TWin32Host {
public:
    void SetStatusText(const char* text) override { StatusTexts.push_back(text ? text : ""); }
    std::vector<std::string> StatusTexts;
};

// The record view's part: the field views' parent, their colours and titles.
class TMaskWindow : public TWindow, public TKLXRecordStore {
public:
    TMaskWindow() : TWindow(nullptr, "Maske")
    {
        Attr.Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
        Attr.X = 0, Attr.Y = 0, Attr.W = 720, Attr.H = 540;
    }
    ~TMaskWindow() override { Manager.reset(); }

    bool SaveRecord() override
    {
        ++Saves;
        return true;
    }

    std::unique_ptr<TKLXFieldViewManager> Manager;
    int Saves = 0;

protected:
    const char* GetClassName() const override { return "KxMaskTest"; }
    void Paint(TDC& dc, bool, TRect&) override
    {
        if (Manager)
            Manager->PaintTitles(dc);
    }
    HBRUSH EvCtlColor(HDC dc, HWND child, UINT type)
    {
        HBRUSH brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        if (Manager && Manager->GetFieldColors(child, dc, type, brush))
            return brush;
        return DefaultCtlColor(dc, child, type);
    }

    KX_RESPONSE_TABLE(TMaskWindow);
};

class Mask : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Lays the document out and fills its one record.
    virtual void LayOut();
    void AddField(Slot slot, std::uint16_t type, const char* title, TRect rect);
    void Start();

    TKLXFieldView& View(int slot) { return *window->Manager->GetFieldView(slot); }
    HWND Handle(int slot) { return View(slot).GetHandle(); }
    KLXFieldInfoStruct& Layout(int slot) { return data->Head.Layouts[std::size_t(slot)]; }
    KLXFieldData& Value(int slot) { return data->Values[std::size_t(slot)]; }

    // Input as the user gives it, then the messages it causes.
    void Pump(int ms = 60);
    void Key(WORD vk, bool shift = false);
    void Type(int slot, const std::string& text);
    void MouseAt(POINT screen);
    void Click(POINT screen, bool twice = false);
    // The centre of slot's client area on the screen.
    POINT Centre(int slot);
    void Focus(int slot);
    // The text line of a Liste field that is shown first.
    int FirstLine(int slot);
    std::string ShowsEntry(int slot);
    // The name the file dialog is answered with.
    void AnswerFileDialog(const std::string& path);
    static std::string WinPath(std::string path);

    kx_test::ScratchDirectory scratch;
    TApplication app{"Kartolix Version 3.21"};
    TTestHost host;
    std::unique_ptr<ScopedHost> useHost;
    std::unique_ptr<TPlainDocumentOwner> owner;
    std::unique_ptr<TKLXFileDataManager> data;
    TMaskWindow* window = nullptr;
    std::unique_ptr<DialogAnswers> answers;
    std::string listFile;
};

} // namespace views_test
