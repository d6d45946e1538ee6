/*
 * Builds a document with one record in a scratch directory, shows it in a real window and plays
 * the user in front of it. SetUp opens the data, has LayOut describe the fields and store the
 * record, and prepares the dialog answers; the window appears only when a test calls Start, which
 * leaves room to change layouts and values first. The field view manager works on the data
 * manager's layouts and values, so the window must go before the data. The input helpers pump
 * messages after acting, because much of what they cause arrives through the queue.
 */
#include "MaskFixture.h"
#include "common/UserInput.h"

#include <algorithm>

namespace views_test {

// Connects the colour queries of the child windows with EvCtlColor, which asks the manager first
// and falls back to the default colours.
KX_DEFINE_RESPONSE_TABLE(TMaskWindow, TWindow,
    KX_EV_CTLCOLOR(EvCtlColor));

// Gives a path the form Windows calls expect under Wine, where Z: is the root of the host's file
// system: "/tmp/a.rtf" becomes "Z:\tmp\a.rtf". A path that does not begin with a slash only has
// its slashes turned.
std::string Mask::WinPath(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    return path.size() > 1 && path[0] == '\\' ? "Z:" + path : path;
}

void Mask::SetUp()
{
    useHost = std::make_unique<ScopedHost>(host);
    owner = std::make_unique<TPlainDocumentOwner>(string(scratch.Path("Maske.klx").c_str()));
    data = std::make_unique<TKLXFileDataManager>(owner.get());
    ASSERT_TRUE(data->Open(nullptr));
    // A name with umlauts: the file system takes it as it is (no OEM form).
    listFile = scratch.Path("Farben f\xFCr Gr\xF6\xDF" "en.txt");
    // Three entries with CR LF between them and no line end after the last.
    std::ofstream(listFile, std::ios::binary) << "rot\r\ngr\xFCn\r\nblau";
    // Needs data and listFile, which the colour field takes as its file name. Derived fixtures
    // override it to get another document.
    LayOut();
    answers = std::make_unique<DialogAnswers>();
}

void Mask::TearDown()
{
    answers.reset();
    // The window's destructor releases the manager, which was given a plain pointer to data, so
    // this comes before data.reset(). A test that never called Start has a null window here, which
    // delete accepts.
    delete window;
    window = nullptr;
    data.reset();
}

void Mask::AddField(Slot slot, std::uint16_t type, const char* title, TRect rect)
{
    KLXFieldInfoStruct& layout = Layout(slot);
    layout.InUse = 1;
    layout.Type = type;
    layout.WindowRect = rect;
    // As a stored layout has it: inside the border.
    layout.ClientRect = TRect(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
    std::snprintf(layout.Title, sizeof layout.Title, "%s", title);
}

void Mask::LayOut()
{
    // Tab order equals slot order, for the unused slots too.
    for (int n = 0; n < FieldSlotCount; ++n)
        data->Head.Header.TabOrder[n] = std::uint16_t(n);
    AddField(NameSlot, FieldText, "Name", {110, 20, 310, 44});
    AddField(AmountSlot, FieldNumber, "Betrag", {110, 60, 230, 84});
    AddField(DateSlot, FieldDate, "Datum", {110, 100, 230, 124});
    AddField(DoneSlot, FieldLogical, "Erledigt", {110, 140, 130, 160});
    AddField(ColourSlot, FieldList, "Farbe", {110, 180, 230, 204});
    AddField(NoteSlot, FieldText, "Notiz", {110, 220, 310, 290});
    AddField(PhotoSlot, FieldPicture, "Foto", {420, 40, 600, 160});
    AddField(LetterSlot, FieldTextDocument, "Brief", {420, 210, 690, 330});
    AddField(PlainSlot, FieldTextDocument, "Notizdatei", {110, 340, 310, 400});
    Layout(ColourSlot).FileName = listFile.c_str();
    Layout(ColourSlot).SortedList = 0;
    Layout(ColourSlot).BackColor = RGB(230, 255, 230);
    Layout(NoteSlot).LineCount = 3;
    Layout(NoteSlot).Flags &= ~FieldFlag::StandardTab;
    Layout(NoteSlot).BackColor = RGB(255, 255, 200);
    Layout(NameSlot).BackColor = RGB(220, 235, 255);
    Layout(NameSlot).FieldFont.Color = RGB(0, 0, 160);
    Layout(PhotoSlot).TitlePosition = 2;  // above left
    Layout(PhotoSlot).TitleY = -2;
    Layout(LetterSlot).TitlePosition = 2;
    Layout(LetterSlot).TitleY = -2;
    Layout(LetterSlot).Flags |= FieldFlag::RtfFormat;
    Layout(LetterSlot).VScroll = 1;
    Layout(PlainSlot).LineCount = 3;

    // Values is the buffer of the current record: filled here, stored by AppendRecord, then read
    // back.
    Value(NameSlot).Text = "M\xFCller";
    Value(AmountSlot).Text = "12.50";
    Value(DateSlot).Text = "24.12.2026";
    Value(DoneSlot).Text = "1";
    Value(ColourSlot).Text = "gr\xFCn";
    Value(NoteSlot).Text = "erste Zeile\r\nzweite Zeile";
    Value(PhotoSlot).Name = WinPath(TestData("bmp/g/pal8.bmp")).c_str();
    Value(LetterSlot).Name = WinPath(Fixture("views/brief.rtf")).c_str();
    Value(PlainSlot).Name = WinPath(Fixture("views/notiz.txt")).c_str();
    std::int32_t position = -1;
    ASSERT_TRUE(data->AppendRecord(position, false));
    // Emptied before reading, so that whatever a test finds in the values came from the stored
    // record and is not left over from filling it.
    for (KLXFieldData& value : data->Values)
        value.Clear();
    ASSERT_TRUE(data->ReadRecord(0, false));
}

void Mask::Start()
{
    window = new TMaskWindow;
    ASSERT_TRUE(window->Create());
    // The window is passed twice because it has two parts: parent of the field views, and record
    // store whose SaveRecord counts the calls.
    window->Manager = std::make_unique<TKLXFieldViewManager>(window, data.get(), window);
    ASSERT_TRUE(window->Manager->IsCreated());
    window->Manager->ShowValues();
    ShowWindow(window->GetHandle(), SW_SHOW);
    // Input from SendInput goes to the foreground window, so the mask has to be in front before
    // any key is pressed.
    SetForegroundWindow(window->GetHandle());
    Pump(200);
}

void Mask::Pump(int ms)
{
    DispatchMessagesFor(ms);
}

// The key goes to the window that has the focus, so call Focus first.
void Mask::Key(WORD vk, bool shift)
{
    PressKey(vk, shift ? VK_SHIFT : 0);
    Pump();
}

// Sends the characters straight to the field's window, whatever has the focus. The loop variable
// is unsigned so that an umlaut such as 0xFC is passed as 252 and not as a negative number.
void Mask::Type(int slot, const std::string& text)
{
    for (unsigned char c : text)
        SendMessageA(Handle(slot), WM_CHAR, c, 1);
    Pump(20);
}

void Mask::MouseAt(POINT screen)
{
    SendMouse(screen, MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE);
    Pump(30);
}

void Mask::Click(POINT screen, bool twice)
{
    // The button events below carry no position and act where the cursor is, so it has to be moved
    // there first.
    MouseAt(screen);
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
        INPUT input[2] = {};
        input[0].type = input[1].type = INPUT_MOUSE;
        input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, input, sizeof(INPUT));
        // Short enough that two rounds count as a double click with the usual system setting.
        Pump(30);
    }
    Pump();
}

POINT Mask::Centre(int slot)
{
    RECT client;
    GetClientRect(Handle(slot), &client);
    // A client rectangle starts at 0,0, so right and bottom are its width and height.
    POINT p{client.right / 2, client.bottom / 2};
    ClientToScreen(Handle(slot), &p);
    return p;
}

void Mask::Focus(int slot)
{
    SetForegroundWindow(window->GetHandle());
    SetFocus(Handle(slot));
    Pump(30);
}

int Mask::FirstLine(int slot)
{
    return int(SendMessageA(Handle(slot), EM_GETFIRSTVISIBLELINE, 0, 0));
}

std::string Mask::ShowsEntry(int slot)
{
    // EM_GETLINE reads the size of the buffer from its first WORD, set to 299 here, and returns
    // the number of characters without adding a terminating zero; the string is therefore built
    // from that count.
    char line[300] = {};
    *reinterpret_cast<WORD*>(line) = sizeof line - 1;
    const LRESULT n = SendMessageA(Handle(slot), EM_GETLINE, WPARAM(FirstLine(slot)), reinterpret_cast<LPARAM>(line));
    return std::string(line, std::size_t(n));
}

// The file name field: edt1 in the older dialog style, cmb13 in the newer.
void Mask::AnswerFileDialog(const std::string& path)
{
    // Must be set up before the click that opens the dialog, since the click returns only after
    // the dialog was answered. The path is captured by value because the answer runs after this
    // function has returned. Both control ids are tried; setting the text of one that the dialog
    // lacks just fails.
    answers->OnMessageBox([path](const std::string&, const std::string&) {
        HWND dialog = GetActiveWindow();
        SetDlgItemTextA(dialog, 0x480, path.c_str());
        SetDlgItemTextA(dialog, 0x47c, path.c_str());
        return IDOK;
    });
}

} // namespace views_test
