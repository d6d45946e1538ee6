// The program's main window as a user meets it: the bars, the clock, the
// menu hints, the settings file, opening documents by command line, menu,
// recent files and drops, document windows and their places, printer setup
// and the system information.
#include "AppTestUtil.h"

#include "app/AboutDlg.h"
#include "app/SystemInfo.h"
#include "framework/ButtonGadget.h"
#include "framework/ControlBar.h"
#include "framework/ControlGadget.h"
#include "framework/Gauge.h"
#include "framework/InputDialog.h"
#include "framework/Printer.h"
#include "framework/StatusBar.h"
#include "highedit/control/HighEdit.h"
#include "storage/utils/InfoStruct.h"
#include "storage/utils/ResString.h"
#include "support/TTime.h"
#include "views/props/win32/DatypDialog.h"

#include <shlobj.h>

#include <algorithm>
#include <cstring>

namespace {

class Shell : public RunningApp {};

// Gives the ids in the order of the bar. Gadgets without an id of their own appear as 0, so their
// places are checked too.
std::vector<int> GadgetIds(const TGadgetWindow& window)
{
    std::vector<int> ids;
    for (const auto& gadget : window.GetGadgets())
        ids.push_back(gadget->GetId());
    return ids;
}

// Read by position, so separators and popups get an entry as well and an index in the result is
// also a position in the menu.
std::vector<std::string> MenuTexts(HMENU menu)
{
    std::vector<std::string> texts;
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        char text[300] = "";
        GetMenuStringA(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        texts.push_back(text);
    }
    return texts;
}

// Counts on this level of the menu only; submenus are not searched. A count of 2 means that a
// block of items was inserted again without removing the old one.
int CountItems(HMENU menu, UINT id)
{
    int count = 0;
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i)
        count += GetMenuItemID(menu, i) == id;
    return count;
}

// Asks the window whether it would allow the command, without opening a menu and without running
// the command.
bool IsEnabledCommand(TWindow& window, UINT id)
{
    TCommandEnabler enabler(id);
    window.EnableCommand(enabler);
    return enabler.IsEnabled();
}

std::vector<std::string> OpenDocumentPaths(klx31App& app)
{
    std::vector<std::string> paths;
    for (TDocument* document : app.GetDocumentManager().GetDocuments())
        paths.push_back(document->GetDocPath());
    return paths;
}

// A drop of files as the shell makes it: a DROPFILES block in global memory.
HDROP MakeDrop(const std::vector<std::string>& files)
{
    // The names follow the header one after another, each with its zero, and one more zero ends
    // the list. "a.klx" and "bc.klx" thus need 6 + 7 + 1 bytes after the header.
    size_t size = sizeof(DROPFILES) + 1;
    for (const std::string& f : files)
        size += f.size() + 1;
    // GMEM_ZEROINIT supplies the zero that ends the list. The block is movable and has an address
    // only between GlobalLock and GlobalUnlock.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(block));
    // The offset of the first name, counted from the start of the block.
    drop->pFiles = sizeof(DROPFILES);
    drop->pt = {40, 40};
    drop->fNC = FALSE;
    // Says that the names are single-byte strings; it must match the way they are copied below.
    drop->fWide = FALSE;
    char* names = reinterpret_cast<char*>(drop + 1);
    for (const std::string& f : files) {
        std::memcpy(names, f.c_str(), f.size() + 1);
        names += f.size() + 1;
    }
    GlobalUnlock(block);
    // The block is not freed here. It passes to the window that receives WM_DROPFILES, which has
    // to release it with DragFinish.
    return static_cast<HDROP>(block);
}

TEST_F(Shell, TheMainWindowStartsWithItsBarsAndSettings)
{
    Start();
    PumpFor(300);
    SaveWindowShot(Main(), "test_app_shell_main_window");

    RECT rect;
    GetWindowRect(Main(), &rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    // The place and size used when the settings file gives none.
    EXPECT_EQ(rect.right - rect.left, 640);
    EXPECT_EQ(rect.bottom - rect.top, 480);
    EXPECT_FALSE(IsZoomed(Main())) << "the test screen is wider than 640 pixels";
    EXPECT_EQ(ProgramSettings().Palette, 0);
    EXPECT_EQ(ProgramSettings().GridWidth, 10);
    EXPECT_EQ(ProgramSettings().GridUse, 1);
    EXPECT_EQ(ProgramSettings().DataPath, TInfoStruct().ProgramDir);

    TProgramObjects& objects = ProgramObjects();
    ASSERT_NE(objects.ControlBar, nullptr);
    // The complete bar from left to right, so a gadget that is added, removed or moved has to be
    // entered here too.
    EXPECT_EQ(GadgetIds(*objects.ControlBar),
              (std::vector<int>{24331, 24332, 24333, 0, 24322, 24323, 24324, 24321, 0, 24351, 0, 24337, 0, 117,
                                118, 0, 111, 112, 113, 114, 115, 116, 0, 126, 0, 107, 0, 104}));
    ASSERT_NE(objects.StatusBar, nullptr);
    EXPECT_EQ(GadgetIds(*objects.StatusBar), (std::vector<int>{0, 103, 101, 105, 0, 111}));
    // The range begins at 1 and not at 0, so the gauges have no position for zero.
    ASSERT_NE(objects.Progress, nullptr);
    EXPECT_EQ(objects.Progress->GetRangeMin(), 1);
    EXPECT_EQ(objects.Progress->GetRangeMax(), 100);
    EXPECT_EQ(objects.Progress->Attr.Id, 105);
    ASSERT_NE(objects.Resources, nullptr);
    EXPECT_EQ(objects.Resources->Attr.Id, 111);

    // Nothing handles the document commands yet: their buttons stay off.
    app->IdleAction(0);
    // The cast gives null both for a missing id and for a gadget that is no button; the ASSERT
    // below catches either case.
    auto* save = dynamic_cast<TButtonGadget*>(objects.ControlBar->GadgetWithId(24333));
    auto* open = dynamic_cast<TButtonGadget*>(objects.ControlBar->GadgetWithId(24332));
    ASSERT_TRUE(save && open);
    EXPECT_FALSE(save->GetEnabled());
    EXPECT_TRUE(open->GetEnabled());
}

TEST_F(Shell, TheTimerShowsTheClockAndTheFreeResources)
{
    Start();
    // The minute may change while the program runs, so the time is taken before and after, and the
    // clock may show either one.
    const TTime before;
    PumpFor(600);
    const TTime after;
    const std::string clock = ProgramObjects().Clock->GetText();
    EXPECT_TRUE(clock == ClockText(before.Hour(), before.Minute()).str() ||
                clock == ClockText(after.Hour(), after.Minute()).str())
        << clock;
    const int free = int(FreeSystemResources(TResourceKind::User));
    // The gauge cannot show less than 1, so 0 free percent is expected as 1. The tolerance of 2
    // allows for windows that come and go between the timer's reading and this one.
    EXPECT_NEAR(ProgramObjects().Resources->GetValue(), std::max(free, 1), 2);
}

TEST_F(Shell, TheStatusBarShowsTheHintOfTheSelectedMenuItem)
{
    Start();
    // The timer callback is a plain function without captures and can only reach a static
    // variable. It outlives the test, so it is cleared at the start.
    static std::vector<std::string> hints;
    hints.clear();
    // While the menu runs its own loop, a timer reads the hint, steps to
    // the next item, and finally closes the menu.
    SetTimer(nullptr, 0, 150, [](HWND, UINT, UINT_PTR timer, DWORD) {
        hints.push_back(ProgramObjects().StatusBar->GetHintText());
        // The first tick has just read the hint of the first item and now moves down; the second
        // tick has read the next item's hint and ends the menu.
        if (hints.size() == 1) {
            keybd_event(VK_DOWN, 0, 0, 0);
            keybd_event(VK_DOWN, 0, KEYEVENTF_KEYUP, 0);
        } else {
            // The timer goes first, so that no further tick can add a third hint.
            KillTimer(nullptr, timer);
            EndMenu();
        }
    });
    // The same as Alt+D, which opens the menu "&Datei". It is posted so that the menu's own loop
    // runs inside PumpFor.
    PostMessageA(Main(), WM_SYSCOMMAND, SC_KEYMENU, 'd');
    PumpFor(800);
    ASSERT_EQ(hints.size(), 2u);
    // The hint is the string resource that has the number of the menu command.
    EXPECT_EQ(hints[0], LoadResString(24331).str());
    EXPECT_EQ(hints[1], LoadResString(24332).str());
    PumpFor(100);
    EXPECT_STREQ(ProgramObjects().StatusBar->GetHintText(), "") << "closing the menu clears the hint";
}

TEST_F(Shell, ClosingTheFrameWritesTheSettingsBack)
{
    Start();
    MoveWindow(Main(), 30, 40, 600, 420, TRUE);
    ProgramSettings().GridWidth = 25;
    ProgramSettings().BitmapEditor = "C:\\MALEN.EXE";
    // The settings are written when the frame closes, so the file is read only after this call.
    CloseMain();
    EXPECT_EQ(IniValue("WINDOW", "X"), "30");
    EXPECT_EQ(IniValue("WINDOW", "Y"), "40");
    EXPECT_EQ(IniValue("WINDOW", "W"), "600");
    EXPECT_EQ(IniValue("WINDOW", "H"), "420");
    EXPECT_EQ(IniValue("GRAPHIC", "PALETTE"), "0");
    EXPECT_EQ(IniValue("GRAPHIC", "BITMAPEDITOR"), "C:\\MALEN.EXE");
    EXPECT_EQ(IniValue("GRID", "WIDTH"), "25");
    EXPECT_EQ(IniValue("GRID", "USE"), "1");
    EXPECT_EQ(IniValue("DATA", "PATH"), TInfoStruct().ProgramDir.str());

    // The next start takes them.
    app.reset();
    // The second start reads the file just written: the place comes back, and so does the grid
    // width of 25.
    Start();
    RECT rect;
    GetWindowRect(Main(), &rect);
    EXPECT_EQ(rect.left, 30);
    EXPECT_EQ(rect.right - rect.left, 600);
    EXPECT_EQ(ProgramSettings().GridWidth, 25);
}

TEST_F(Shell, AFrameClosedWhileMinimisedReopensAtItsRestoredPlace)
{
    Start();
    MoveWindow(Main(), 50, 60, 500, 400, TRUE);
    ShowWindow(Main(), SW_MINIMIZE);
    Pump();
    CloseMain();
    // A minimised window reports a place of its own that has nothing to do with where the user had
    // it. The stored values must be those of the restored window.
    EXPECT_EQ(IniValue("WINDOW", "X"), "50");
    EXPECT_EQ(IniValue("WINDOW", "Y"), "60");
    EXPECT_EQ(IniValue("WINDOW", "W"), "500");
    EXPECT_EQ(IniValue("WINDOW", "H"), "400");
}

TEST_F(Shell, TheCommandLineDocumentOpensAndJoinsTheRecentFiles)
{
    const std::string path = MakeScratchFile("Adressen.klx");
    Start(path.c_str());
    Pump();
    ASSERT_EQ(DocumentWindows().size(), 1u);
    char title[100] = "";
    GetWindowTextA(DocumentWindows()[0], title, sizeof title);
    EXPECT_STREQ(title, "Adressen.klx");
    // Paths join the recent files in lower case, so the expected text is lowered too.
    EXPECT_EQ(IniValue("FILES", "FILE0"), Lower(path));
    const std::vector<std::string> items = MenuTexts(FilePopup());
    auto recent = std::find(items.begin(), items.end(), "&1 " + Lower(path));
    // Checked with ASSERT because the position of the item is computed from this iterator below.
    ASSERT_NE(recent, items.end()) << "the menu the new window brings lists the document";
    // With one recent file, item 155 follows directly behind it and closes the block.
    EXPECT_EQ(GetMenuItemID(FilePopup(), int(recent - items.begin()) + 1), 155u);
    SaveWindowShot(Main(), "test_app_shell_document");
}

TEST_F(Shell, MenuChangesKeepOneBlockOfRecentFiles)
{
    Start();
    // Hands the files over as already unpacked drops, so no global memory block is needed here.
    for (const char* name : {"A.klx", "B.klx", "C.klx"})
        app->OpenDroppedFiles({TFileDrop(MakeScratchFile(name).c_str(), POINT{}, true)});
    Pump();
    const std::vector<HWND> windows = DocumentWindows();
    ASSERT_EQ(windows.size(), 3u);
    // Each activation changes the menu of the frame, and with it the block of recent files is put
    // in again.
    for (HWND w : windows) {
        SendMessageA(app->GetMDIClient()->GetHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(w), 0);
        Pump();
    }
    // One item for each of the three documents, each present exactly once after all the
    // activations.
    for (UINT id = 150; id <= 152; ++id)
        EXPECT_EQ(CountItems(FilePopup(), id), 1) << id;
    EXPECT_EQ(CountItems(FilePopup(), 155), 1);
    // Only the documents opened before the last menu change are listed.
    Command(24365);
    Pump();
    EXPECT_TRUE(DocumentWindows().empty());
    // With the last document closed the frame has its own menu again, and the block is still there
    // once.
    EXPECT_EQ(CountItems(FilePopup(), 152), 1);
}

TEST_F(Shell, ADocumentsMenuJoinsByGroupsAndTheRecentFilesStayOnce)
{
    Start();
    for (const char* name : {"Eins.klx", "Zwei.klx"})
        app->OpenDroppedFiles({TFileDrop(MakeScratchFile(name).c_str(), POINT{}, true)});
    Pump();
    // Both windows need their menu before the first activation, because it is the activation that
    // joins it to the frame's menu.
    const std::vector<HWND> windows = DocumentWindows();
    ASSERT_EQ(windows.size(), 2u);
    for (HWND w : windows)
        dynamic_cast<TMDIChild*>(TWindow::FromHandle(w))->SetChildMenuDescr(TMenuDescr(9110, 0, 2, 0, 0, 0, 0));
    // Three rounds over two windows change the menu six times, so groups or items left behind by a
    // change would add up and show in the counts.
    for (int round = 0; round < 3; ++round)
        for (HWND w : windows) {
            SendMessageA(app->GetMDIClient()->GetHandle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(w), 0);
            Pump();
        }
    EXPECT_EQ(MenuTexts(GetMenu(Main())),
              (std::vector<std::string>{"&Datei", "&Bearbeiten", "&Gehezu", "&Fenster", "&Hilfe"}));
    EXPECT_EQ(CountItems(FilePopup(), 150), 1);
    EXPECT_EQ(CountItems(FilePopup(), 151), 1);
    EXPECT_EQ(CountItems(FilePopup(), 155), 1);
}

TEST_F(Shell, ARecentFileOpensFromItsMenuItem)
{
    const std::string path = MakeScratchFile("Kunden.klx");
    // Written before the start, when the program reads its recent files.
    WritePrivateProfileStringA("FILES", "FILE0", path.c_str(), SettingsFileName().c_str());
    Start();
    Command(150);
    Pump();
    // The document opens under the lower-case path of the menu item, although the file was entered
    // with capitals.
    EXPECT_EQ(OpenDocumentPaths(*app), (std::vector<std::string>{Lower(path)}));
    // A second time: the document is open already.
    DialogAnswers answers;
    answers.OnMessageBox([](const std::string&, const std::string&) { return IDOK; });
    Command(150);
    PumpFor(300);
    // The literal is split after \xF6 because the following f is a hexadecimal digit and would
    // otherwise become part of the escape.
    EXPECT_EQ(answers.MessageBoxTexts(), (std::vector<std::string>{"Das Dokument wurde bereits ge\xF6" "ffnet!"}));
    EXPECT_EQ(DocumentWindows().size(), 1u);
    // An item with no path behind its number does nothing.
    ModifyMenuA(FilePopup(), 150, MF_BYCOMMAND | MF_STRING, 150, "&1 ");
    // The item now has its number and no path behind it. The command must neither open a window
    // nor show an error.
    Command(150);
    PumpFor(100);
    EXPECT_EQ(DocumentWindows().size(), 1u);
}

TEST_F(Shell, ADocumentThatCannotBeOpenedIsReportedAndItsWindowCloses)
{
    DialogAnswers answers;
    std::vector<std::string> captions;
    answers.OnMessageBox([&](const std::string&, const std::string& caption) {
        // MessageBoxTexts keeps the texts alone, so the captions are collected here.
        captions.push_back(caption);
        return IDOK;
    });
    // Not a database document: no known tag at its start.
    const std::string broken = ScratchDir() + "kaputt.klx";
    // The temporary stream is destroyed at the end of this statement, so the file is written and
    // closed before the program opens it.
    std::ofstream(broken, std::ios::binary) << "KLX";
    // The message comes while the document is being opened, so its handler had to be registered
    // before this start.
    Start(broken.c_str());
    PumpFor(300);
    EXPECT_EQ(answers.MessageBoxTexts(),
              (std::vector<std::string>{"Es konnte kein Dateihandle erzeugt werden!\nBitte schlie\xDF" "en Sie dieses Dokument!"}));
    EXPECT_EQ(captions, (std::vector<std::string>{"Kritischer Fehler!"}));
    // A failed open must leave nothing behind: neither the window nor an entry in the document
    // manager.
    EXPECT_TRUE(DocumentWindows().empty());
    EXPECT_TRUE(app->GetDocumentManager().GetDocuments().empty());
}

TEST_F(Shell, DroppedFilesOpenInDropOrderAndOthersAreSkipped)
{
    Start();
    // The text file lies between the two documents, so skipping it must not end the loop or change
    // the order.
    const std::string a = MakeScratchFile("Erste.klx"), b = MakeScratchFile("Notiz.txt"),
                      c = MakeScratchFile("Dritte.klx");
    // On the empty MDI client, which hands the drop to the frame.
    PostMessageA(app->GetMDIClient()->GetHandle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({a, b, c})), 0);
    Pump();
    EXPECT_EQ(OpenDocumentPaths(*app), (std::vector<std::string>{a, c}));
    const std::string d = MakeScratchFile("Vierte.klx");
    // The frame takes a drop directly as well, and the new document joins the two that are open.
    PostMessageA(Main(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({d})), 0);
    Pump();
    EXPECT_EQ(OpenDocumentPaths(*app).size(), 3u);
}

TEST_F(Shell, FileOpenReachesTheTemplate)
{
    const std::string path = MakeScratchFile("Lager.klx");
    Start();
    DialogAnswers answers;
    // The file dialog is no dialog of ours: it comes with the message boxes.
    answers.OnMessageBox([&](const std::string&, const std::string&) {
        // The file dialog is the active window when the handler is called, so its fields are
        // reached through it.
        HWND dialog = GetActiveWindow();
        // The file-name field: edt1 in the older dialog style, cmb13 in the newer.
        SetDlgItemTextA(dialog, 0x480, path.c_str());
        // One of the two ids does not exist in the dialog shown; setting its text then fails
        // without an effect.
        SetDlgItemTextA(dialog, 0x47c, path.c_str());
        return IDOK;
    });
    Command(24332);
    PumpFor(300);
    // The path keeps its capitals here, unlike one that comes from the recent files.
    EXPECT_EQ(OpenDocumentPaths(*app), (std::vector<std::string>{path}));
}

TEST_F(Shell, ClosingAViewAsksItsDocument)
{
    const std::string path = MakeScratchFile("Ge\xE4ndert.klx");
    Start(path.c_str());
    Pump();
    ASSERT_EQ(app->GetDocumentManager().GetDocuments().size(), 1u);
    TDocument* document = app->GetDocumentManager().GetDocuments()[0];
    // Only a changed document asks before it closes, so the change is set by hand.
    document->SetDirty(true);
    // The message goes to the view and not to the document window around it; closing the view must
    // lead to the same question.
    HWND view = document->GetViews()[0]->GetWindow()->GetHandle();
    DialogAnswers answers;
    // Captured by reference, so the second close can be answered differently with the same
    // handler.
    int answer = IDCANCEL;
    answers.OnMessageBox([&](const std::string&, const std::string&) { return answer; });
    PostMessageA(view, WM_CLOSE, 0, 0);
    PumpFor(300);
    ASSERT_EQ(answers.MessageBoxTexts().size(), 1u);
    EXPECT_NE(answers.MessageBoxTexts()[0].find("speichern"), std::string::npos);
    EXPECT_EQ(DocumentWindows().size(), 1u) << "Cancel keeps the document";
    // Refusing to save still closes: the window goes and the document is dropped with its change.
    answer = IDNO;
    PostMessageA(view, WM_CLOSE, 0, 0);
    PumpFor(300);
    EXPECT_TRUE(DocumentWindows().empty());
    EXPECT_TRUE(app->GetDocumentManager().GetDocuments().empty());
}

TEST_F(Shell, ADocumentWindowReopensWhereItWasClosed)
{
    const std::string path = MakeScratchFile("Platz.klx");
    Start(path.c_str());
    Pump();
    ASSERT_EQ(DocumentWindows().size(), 1u);
    // The place of a document window counts from the corner of the MDI client, and it is stored in
    // the same way.
    MoveWindow(DocumentWindows()[0], 10, 20, 300, 200, TRUE);
    Command(24365);
    Pump();
    // Each document has its own section in the settings file, named by its path.
    EXPECT_EQ(IniValue(path.c_str(), "X"), "10");
    EXPECT_EQ(IniValue(path.c_str(), "Y"), "20");
    EXPECT_EQ(IniValue(path.c_str(), "W"), "300");
    EXPECT_EQ(IniValue(path.c_str(), "H"), "200");

    app->OpenDroppedFiles({TFileDrop(path.c_str(), POINT{}, true)});
    Pump();
    ASSERT_EQ(DocumentWindows().size(), 1u);
    HWND child = DocumentWindows()[0];
    RECT rect;
    GetWindowRect(child, &rect);
    // GetWindowRect gives screen coordinates. Both corners are mapped into the MDI client, so they
    // can be compared with the place set above.
    MapWindowPoints(nullptr, app->GetMDIClient()->GetHandle(), reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.right - rect.left, 300);
    EXPECT_FALSE(IsZoomed(child));

    // Minimised, it keeps its restored place.
    ShowWindow(child, SW_MINIMIZE);
    Pump();
    Command(24365);
    Pump();
    // The stored place must be that of the restored window and not of its icon.
    EXPECT_EQ(IniValue(path.c_str(), "X"), "10");
    EXPECT_EQ(IniValue(path.c_str(), "W"), "300");

    // A size as large as the client reopens maximised.
    WritePrivateProfileStringA(path.c_str(), "W", "5000", SettingsFileName().c_str());
    app->OpenDroppedFiles({TFileDrop(path.c_str(), POINT{}, true)});
    Pump();
    ASSERT_EQ(DocumentWindows().size(), 1u);
    EXPECT_TRUE(IsZoomed(DocumentWindows()[0]));
}

TEST_F(Shell, ADocumentWindowClosedMaximisedReopensMaximised)
{
    const std::string path = MakeScratchFile("Gross.klx");
    Start(path.c_str());
    Pump();
    ASSERT_EQ(DocumentWindows().size(), 1u);
    // Sent to the MDI client, which maximises the child in the way a user's click would.
    SendMessageA(app->GetMDIClient()->GetHandle(), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(DocumentWindows()[0]), 0);
    Pump();
    ASSERT_TRUE(IsZoomed(DocumentWindows()[0]));
    Command(24365);
    Pump();
    // Makes sure that a place was stored at all, so that the maximised window below comes from the
    // settings.
    ASSERT_NE(IniValue(path.c_str(), "W"), "<none>");

    app->OpenDroppedFiles({TFileDrop(path.c_str(), POINT{}, true)});
    Pump();
    ASSERT_EQ(DocumentWindows().size(), 1u);
    EXPECT_TRUE(IsZoomed(DocumentWindows()[0])) << "W " << IniValue(path.c_str(), "W");
}

TEST_F(Shell, ANewDocumentWithoutAPathStoresNoPlace)
{
    Start();
    DialogAnswers answers;
    // A new document asks its questions first. Both dialogs are confirmed as they stand, and the
    // question about saving is answered with No.
    answers.On(TInputDialog::TemplateId, [](HWND dialog) { DialogAnswers::Click(dialog, IDOK); });
    answers.On(TDatypDialog::ResourceId, [](HWND dialog) { DialogAnswers::Click(dialog, IDOK); });
    answers.OnMessageBox([](const std::string&, const std::string&) { return IDNO; });
    Command(24331);
    PumpFor(200);
    ASSERT_EQ(DocumentWindows().size(), 1u);
    // Gives the window a place that would be stored if the document had a path.
    MoveWindow(DocumentWindows()[0], 10, 20, 300, 200, TRUE);
    Command(24365);
    PumpFor(200);
    ASSERT_TRUE(DocumentWindows().empty());
    // Its untitled name is no place of the user's: no section, no recent file.
    char sections[2048] = "";
    const DWORD length = GetPrivateProfileSectionNamesA(sections, sizeof sections, SettingsFileName().c_str());
    // The names lie one after another, each with its zero, so the step is the length plus 1. An
    // empty name or the returned length ends the walk.
    for (const char* name = sections; name < sections + length && *name; name += std::strlen(name) + 1)
        EXPECT_STREQ(name, "FILES");
    // Part of the title an untitled document gets; it must not turn up in any of the five entries.
    for (const char* key : {"FILE0", "FILE1", "FILE2", "FILE3", "FILE4"})
        EXPECT_EQ(IniValue("FILES", key).find("unben"), std::string::npos) << key;
    for (UINT id = 150; id <= 154; ++id)
        EXPECT_EQ(CountItems(FilePopup(), id), 0) << id;
}

TEST_F(Shell, PrinterSetupNeedsADocumentWindow)
{
    Start();
    EXPECT_FALSE(IsEnabledCommand(*frame, 24338));
    app->OpenDroppedFiles({TFileDrop(MakeScratchFile("Druck.klx").c_str(), POINT{}, true)});
    Pump();
    ASSERT_NE(app->GetPrinter(), nullptr);
    // A machine without a usable printer reports an error in the setup, and then the command has
    // to stay off even with a document open.
    EXPECT_EQ(IsEnabledCommand(*frame, 24338), app->GetPrinter()->GetSetup().Error == 0);

    // The setup dialog runs on the application's one printer.
    TPrinter* printer = app->GetPrinter();
    const std::string device = printer->GetSetup().GetDeviceName();
    DialogAnswers answers;
    // The setup dialog belongs to the system and is answered through the message box handler.
    // Cancel must leave the printer and its device as they were.
    answers.OnMessageBox([](const std::string&, const std::string&) { return IDCANCEL; });
    Command(24338);
    PumpFor(200);
    EXPECT_EQ(answers.MessageBoxTexts().size(), 1u) << "the setup dialog was shown";
    EXPECT_EQ(app->GetPrinter(), printer);
    EXPECT_EQ(printer->GetSetup().GetDeviceName(), device);
}

TEST_F(Shell, AWinIniChangeKeepsThePrinterUnlessTheDefaultPrinterChanged)
{
    Start();
    TPrinter* printer = app->GetPrinter();
    // Neither another section nor a message without a section name concerns the printer, so the
    // object must stay the same.
    SendMessageA(Main(), WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("intl"));
    SendMessageA(Main(), WM_WININICHANGE, 0, 0);
    EXPECT_EQ(app->GetPrinter(), printer);
    // The default printer is still the one the printer object names.
    char device[256] = "";
    GetProfileStringA("windows", "device", "", device, sizeof device);
    SendMessageA(Main(), WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("windows"));
    ASSERT_NE(app->GetPrinter(), nullptr);
    // The comparison makes sense only where a default printer exists and the printer object could
    // be set up for it.
    if (*device && printer->GetSetup().Error == 0) {
        EXPECT_EQ(app->GetPrinter(), printer) << device;
    }
}

TEST_F(Shell, TheSystemInformationShowsTheRunsValues)
{
    Start();
    DialogAnswers answers;
    std::string caption;
    answers.OnMessageBox([&](const std::string&, const std::string& c) {
        caption = c;
        return IDOK;
    });
    Command(125);
    PumpFor(200);
    ASSERT_EQ(answers.MessageBoxTexts().size(), 1u);
    const std::string text = answers.MessageBoxTexts()[0];
    EXPECT_EQ(caption, "Kartolix Version 3.21");
    // A test for the beginning of the text: the program's directory must be the first entry.
    EXPECT_EQ(text.rfind("Aktuelles Verzeichnis:\n" + TInfoStruct().ProgramDir.str() + "\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nSystem:\nWindows Version "), std::string::npos);
    EXPECT_NE(text.find(" KBytes\n"), std::string::npos);
    EXPECT_NE(text.find("\nRessourcen:\nSystem: "), std::string::npos);
    // The text ends with a percentage of free resources, so nothing may follow the sign.
    EXPECT_EQ(text.back(), '%');
}

TEST_F(Shell, TheAboutBoxShowsTheVersionResource)
{
    Start();
    DialogAnswers answers;
    std::string version, copyright, special;
    answers.On(22000, [&](HWND dialog) {
        char text[256];
        // The comma operator copies the buffer into its string before the next line overwrites it.
        GetDlgItemTextA(dialog, 22001, text, sizeof text), version = text;
        GetDlgItemTextA(dialog, 22002, text, sizeof text), copyright = text;
        GetDlgItemTextA(dialog, 22003, text, sizeof text), special = text;
        // Lets the box finish painting before its picture is taken.
        PumpFor(150);
        SaveWindowShot(dialog, "test_app_shell_about_box");
        DialogAnswers::Click(dialog, IDOK);
    });
    Command(2009);
    PumpFor(100);
    EXPECT_EQ(version, "Kartolix Version 3.21");
    EXPECT_NE(copyright.find("Copyright"), std::string::npos);
    EXPECT_EQ(special, "");

    // German under the Windows ANSI code page, language in the high half.
    ProjectRCVersion info(*app);
    // The high half 0x0407 is German, the low half 0x04E4 is 1252, the number of the code page.
    EXPECT_EQ(info.GetTranslation(), 0x040704E4u);
    const char* value = nullptr;
    ASSERT_TRUE(info.GetProductVersion(value));
    EXPECT_STREQ(value, "3.21");
    // The version resource has no such entry, which is also why the third line of the box is
    // empty.
    EXPECT_FALSE(info.GetSpecialBuild(value));
}

TEST_F(Shell, TheWordProcessorControlIsAWindowClass)
{
    Start();
    // The window class has to be registered before a control of that name can be created.
    ASSERT_NE(HIGHEDITINIT(app->GetInstance()), 0);
    EXPECT_NE(HIGHEDITINIT(app->GetInstance()), 0) << "a second call finds the class";
    HWND control = CreateWindowExA(0, "HighEdit", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100,
                                   app->GetMDIClient()->GetHandle(), nullptr, app->GetInstance(), nullptr);
    ASSERT_NE(control, nullptr);
    // The control itself is a frame; the text is held by its first child window.
    HWND editor = GetWindow(control, GW_CHILD);
    ASSERT_NE(editor, nullptr);
    SendMessageA(editor, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Brief an Herrn M\xFCller"));
    char text[64] = "";
    GetWindowTextA(editor, text, sizeof text);
    EXPECT_STREQ(text, "Brief an Herrn M\xFCller");
    // Only the outer control is resized; the editor has to follow on its own.
    MoveWindow(control, 0, 0, 300, 150, TRUE);
    RECT area;
    GetWindowRect(editor, &area);
    EXPECT_EQ(area.right - area.left, 300) << "the editor fills the control";
    // The test created the control and removes it, together with the editor inside it.
    DestroyWindow(control);
}

} // namespace
