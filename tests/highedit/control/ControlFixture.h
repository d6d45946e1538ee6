// The word-processor control in a real window: its parent, which logs the
// notifications, and a fixture that drives it and reads its state back.
#pragma once

#include <gtest/gtest.h>
#include "common/UserInput.h"

#include "common/PrintedPdf.h"
#include "common/WindowShot.h"
#include "highedit/control/HedFile.h"
#include "highedit/control/HighEdit.h"
#include "support/TempDir.h"

#include <richedit.h>

#include <algorithm>
#include <string>
#include <vector>

inline constexpr int ControlId = 3232;

// What the parent window saw of the control.
// Reports and questions go to Codes, news of the caret and its format to
// Status, so that a test of one sees only that.
struct TParentLog {
    std::vector<WORD> Codes, Status;
    LRESULT FileExistsAnswer = 0;
};
inline TParentLog Log;

inline bool IsStatus(WORD code)
{
    static constexpr WORD Status[] = {HEN_PARAGRAPHCHANGED, HEN_LINESPACINGCHANGED, HEN_CHARATTRCHANGED,
                                      HEN_TABSCHANGED, HEN_CARETMOVED, HEN_FONTCHANGED, HEN_FONTSIZECHANGED,
                                      HEN_DOCINIT, HEN_DBLCLK, HEN_FIELDDBLCLK, HEN_INSERTKEY,
                                      HEN_STATUSTEXT, HEN_HSCROLL, HEN_PICTUREDBLCLK};
    return std::find(std::begin(Status), std::end(Status), code) != std::end(Status);
}

inline LRESULT CALLBACK ParentProc(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND && LOWORD(wp) == ControlId && GetDlgCtrlID(reinterpret_cast<HWND>(lp)) == ControlId) {
        (IsStatus(HIWORD(wp)) ? Log.Status : Log.Codes).push_back(HIWORD(wp));
        return HIWORD(wp) == HEN_FILEEXISTS ? Log.FileExistsAnswer : 0;
    }
    return DefWindowProcA(window, msg, wp, lp);
}

inline HWND MakeParent()
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = ParentProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = "HighEditTestParent";
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, "HighEditTestParent", "Textdokument", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 520,
                           320, nullptr, nullptr, windowClass.hInstance, nullptr);
}


// A Windows path as a Unix program sees it.
inline std::string UnixPath(const std::string& path)
{
    using ToUnix = char*(CDECL*)(const WCHAR*);
    auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32"), "wine_get_unix_file_name")));
    std::wstring wide(path.begin(), path.end());
    char* unix = toUnix ? toUnix(wide.c_str()) : nullptr;
    std::string result = unix ? unix : "";
    if (unix)
        HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

// A .HED document of the RTF body and no more.
inline std::string HedDocument(const std::string& body)
{
    std::uint8_t head[HedHeaderSize];
    MakeHedHeader(head, std::uint32_t(body.size()));
    return std::string(reinterpret_cast<const char*>(head), HedHeaderSize) + body + WriteHedSections({});
}

inline std::string Fixture(const char* name)
{
    return std::string(KX_FIXTURES) + "/highedit/" + name;
}

class Control : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(HIGHEDITINIT(GetModuleHandleA(nullptr)), 0);
        Log = {};
        parent = MakeParent();
        control = CreateWindowExA(0, HighEditClassName, "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | 0x0800,
                                  10, 10, 480, 250, parent, reinterpret_cast<HMENU>(ControlId),
                                  GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(control, nullptr);
        editor = GetWindow(control, GW_CHILD);
        ASSERT_NE(editor, nullptr);
        DispatchWaitingMessages();
    }
    void TearDown() override { DestroyWindow(parent); }

    LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return SendMessageA(control, msg, wp, lp); }
    LRESULT Load(UINT msg, const std::string& path) { return Send(msg, 0, reinterpret_cast<LPARAM>(path.c_str())); }
    LRESULT Save(UINT msg, const std::string& path)
    {
        return Send(msg, 0x1042, reinterpret_cast<LPARAM>(path.c_str()));
    }

    // The text as the control shows it: paragraphs end in CR.
    std::string Text()
    {
        std::vector<char> text(GetWindowTextLengthA(editor) + 1);
        GetWindowTextA(editor, text.data(), int(text.size()));
        std::string result = text.data();
        std::string lines;
        for (char c : result)
            if (c != '\n')
                lines += c;
        return lines;
    }
    // The text by the editor's character positions (a table row's
    // delimiters end in CR LF, other paragraphs in CR).
    std::string PositionedText()
    {
        GETTEXTLENGTHEX ask{GTL_NUMCHARS | GTL_PRECISE, CP_ACP};
        const auto length = LONG(SendMessageA(editor, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&ask), 0));
        std::string text(std::size_t(length) + 1, '\0');
        TEXTRANGEA range{{0, length}, text.data()};
        text.resize(std::size_t(SendMessageA(editor, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range))));
        return text;
    }
    CHARFORMAT2A FormatAt(LONG from, LONG to)
    {
        CHARRANGE range{from, to};
        SendMessageA(editor, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
        CHARFORMAT2A format{};
        format.cbSize = sizeof format;
        SendMessageA(editor, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        return format;
    }
    CHARRANGE Selection()
    {
        CHARRANGE range{};
        SendMessageA(editor, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
        return range;
    }
    void Type(const std::string& text)
    {
        SetFocus(control);
        for (unsigned char c : text) {
            if (c == '\n') {
                SendMessageA(editor, WM_KEYDOWN, VK_RETURN, 0x001C0001);
                SendMessageA(editor, WM_CHAR, '\r', 0x001C0001);
                SendMessageA(editor, WM_KEYUP, VK_RETURN, 0xC01C0001);
            } else {
                SendMessageA(editor, WM_CHAR, c, 1);
            }
        }
        DispatchWaitingMessages();
    }

    // Prints the document and reads the printed words back, in their
    // order, page by page; the job is named after the document's file.
    std::vector<Word> PrintAndRead(const std::string& job)
    {
        EXPECT_EQ(Send(HEM_PRINT, 7), TRUE);
        const std::string pdf = WaitForPdf(job);
        EXPECT_FALSE(pdf.empty()) << "no PDF in " << PdfDirectory();
        return pdf.empty() ? std::vector<Word>{} : ReadPdfWords(pdf);
    }
    std::vector<Word> PrintText(const char* name, const std::string& text)
    {
        const std::string job = UniqueTitle(name);
        EXPECT_EQ(Load(HEM_LOADTEXT, temp.Write(job + ".txt", text)), TRUE);
        return PrintAndRead(job);
    }

    void Shot(const char* name)
    {
        RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        DispatchWaitingMessages();
        SaveWindowShot(parent, name);
    }

    TempDir temp;
    HWND parent = nullptr, control = nullptr, editor = nullptr;
};
