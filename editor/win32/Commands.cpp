// The menu commands and keys of the editor on the active document window,
// the menu's checks and greying, and the undo item.
#include "editor/EditorIds.h"
#include "editor/win32/Editor.h"
#include "highedit/tools/HETools.h"

namespace {

constexpr char HelpFile[] = "HIGHEDIT.HLP";

// The set and get messages of the switches: a command sets the switch
// opposite to what its get message answers; the menu checks what it answers.
struct TSwitch {
    int Command;
    UINT Set, Get;
};
// SwitchCommand and InitMenuState both run through this table, so one new row gives a switch its
// command and its check mark.
constexpr TSwitch Switches[] = {
    {CM_WORDWRAP, HEM_SETWORDWRAP, HEM_GETWORDWRAP},
    {CM_SHOWLINEBREAKS, HEM_SETLINEBREAKSVISIBLE, HEM_GETLINEBREAKSVISIBLE},
    {CM_SHOWTABS, HEM_SETTABSVISIBLE, HEM_GETTABSVISIBLE},
    {CM_SHOWSPACES, HEM_SETSPACESVISIBLE, HEM_GETSPACESVISIBLE},
    {CM_SHOWFIELDS, HEM_SETFIELDSVISIBLE, HEM_GETFIELDSVISIBLE},
    {CM_SHOWFUNCTIONS, HEM_SETFUNCTIONSVISIBLE, HEM_GETFUNCTIONSVISIBLE},
    {CM_SHOWHIDDENFIELDS, HEM_SETHIDDENFIELDSSHOWN, HEM_GETHIDDENFIELDSSHOWN},
    {CM_SHOWHIDDENLINES, HEM_SETHIDDENLINESSHOWN, HEM_GETHIDDENLINESSHOWN},
    {CM_PICTUREFRAMES, HEM_SETPICTUREFRAMES, HEM_GETPICTUREFRAMES},
    {CM_SCREENFONTS, HEM_SETSCREENFONTS, HEM_GETSCREENFONTS},
    {CM_GRAYBACKGROUND, HEM_SETGRAYBACKGROUND, HEM_GETGRAYBACKGROUND},
};

// Picture insert messages by the picture dialog's type (others as BMP).
constexpr UINT PictureMessages[] = {HEM_INSERTBMP, HEM_INSERTPCX, HEM_INSERTGIF,
                                    HEM_INSERTTIF, HEM_INSERTTGA, HEM_INSERTWMF};

// Indexed by the answer to HEM_GETUNDOKIND: 0 to 5 take the consecutive strings, 6 is paste and 7
// is clear. The order must match the control's numbers.
constexpr UINT UndoKindStrings[] = {IDS_UNDOKINDFIRST,     IDS_UNDOKINDFIRST + 1, IDS_UNDOKINDFIRST + 2,
                                    IDS_UNDOKINDFIRST + 3, IDS_UNDOKINDFIRST + 4, IDS_UNDOKINDFIRST + 5,
                                    IDS_UNDOPASTE,         IDS_UNDOCLEAR};

bool SwitchCommand(EditorWindowBlock& block, int id)
{
    for (const TSwitch& each : Switches) {
        if (each.Command != id)
            continue;
        // The state is asked of the control and not remembered here, so the command stays right
        // when something else has changed the switch.
        const WPARAM on = SendMessageA(block.Control, each.Get, 0, 0) == 0 ? 1 : 0;
        if (id == CM_GRAYBACKGROUND)
            BroadcastToControls(each.Set, on, 0); // one background for every document
        else
            SendMessageA(block.Control, each.Set, on, 0);
        // The icon bar is told the same value, so that it does not differ from the control.
        if (id == CM_SCREENFONTS)
            SendMessageA(block.IconBar, HIB_SETSCREENFONTS, on, 0);
        return true;
    }
    return false;
}

void SetAttributes(EditorWindowBlock& block, std::uint8_t attributes)
{
    // ToggleAttribute and InitMenuState read this copy, so it has to change together with the
    // control.
    block.Attributes = attributes;
    SendMessageA(block.Control, HEM_SETCHARATTR, attributes, -1);
}

void ToggleAttribute(EditorWindowBlock& block, std::uint8_t bit, std::uint8_t excluded)
{
    // With superscript on, the subscript command first sets its own bit and then clears
    // superscript. Switching an attribute off leaves the excluded one alone.
    std::uint8_t attributes = block.Attributes ^ bit;
    if (attributes & bit)
        attributes &= ~excluded;
    SetAttributes(block, attributes);
}

// Its name is kept: the next Save would otherwise write the empty text over
// the file the window showed.
void NewDocument(HWND docWindow, EditorWindowBlock& block)
{
    // Asked before anything is touched: when it answers false, the text and its name stay as they
    // are.
    if (!QuerySaveChanges(docWindow))
        return;
    SendMessageA(block.Control, HEM_NEWDOCUMENT, 0, 0);
    // The empty name and the untitled flag belong together: the flag makes SaveWindow ask for a
    // name instead of writing to the old file.
    block.File.FileName[0] = '\0';
    block.Flags |= EWB_UNTITLED;
    SetWindowTextA(docWindow, LoadEditorString(IDS_UNTITLED).c_str());
}

// A document that did not load keeps its own name, so that a Save does not
// put it over the file that failed.
void OpenFileDialog(HWND docWindow, EditorWindowBlock& block)
{
    if (!QuerySaveChanges(docWindow))
        return;
    // The dialog works on a copy, so a cancelled choice leaves the document's own file block
    // unchanged.
    EditorWindowBlock chosen = block;
    if (!FILEOPENDIALOGBOX(Editor.Frame, &chosen.File))
        return;
    const HEFILEBLOCK own = block.File;
    // LoadDocument takes the file from the block, so the chosen one has to be in place before the
    // call and is replaced by the old one on failure.
    block.File = chosen.File;
    if (LoadDocument(block))
        TakeFileName(docWindow, block);
    else
        block.File = own;
}

bool IsEmpty(const EditorWindowBlock& block)
{
    // Both tests are needed: a document whose text was typed and deleted again has no length but
    // counts as modified, so it is not empty here. The text is that of the control's first child
    // window.
    return !SendMessageA(block.Control, HEM_GETMODIFY, 0, 0) &&
           GetWindowTextLengthA(GetWindow(block.Control, GW_CHILD)) == 0;
}

// The file chosen to insert does not become the document's file: a later
// Save would write the whole text over it. Only an empty untitled document
// takes the name, as if the file had been opened.
void InsertFileDialog(HWND docWindow, EditorWindowBlock& block)
{
    HEFILEBLOCK inserted = block.File;
    if (!FILEAPPENDDIALOGBOX(Editor.Frame, &inserted))
        return;
    // Must be found out before the insertion, which itself puts text into the document.
    const bool takesName = (block.Flags & EWB_UNTITLED) && IsEmpty(block);
    // The copy names the same control but the chosen file, so the text arrives in this document
    // while its block keeps its own name.
    EditorWindowBlock from = block;
    from.File = inserted;
    if (InsertDocument(from) && takesName) {
        block.File = inserted;
        TakeFileName(docWindow, block);
    }
}

void TextColorDialog(EditorWindowBlock& block)
{
    // Asking the control first lets the dialog start from its present colour instead of the one
    // chosen last time.
    block.TextColor = COLORREF(SendMessageA(block.Control, HEM_GETTEXTCOLOR, WPARAM(-1), 0));
    if (COLORDIALOGBOX(Editor.Frame, &block.TextColor) != -1)
        SendMessageA(block.Control, HEM_SETCHARATTR, HEATTR_COLORONLY, LPARAM(block.TextColor));
}

void FontDialog(EditorWindowBlock& block)
{
    HWND control = block.Control;
    block.ScreenFont = CurrentFont(control, block.Font);
    // Read before the dialog opens, so that the value set again after OK, in the control and the
    // icon bar, is the one from before it.
    const WPARAM screenFonts = WPARAM(SendMessageA(control, HEM_GETSCREENFONTS, 0, 0));
    if (!FONTDIALOGBOX(Editor.Frame, &block.Font))
        return;
    SendMessageA(control, HEM_SETSCREENFONTS, screenFonts, 0);
    SendMessageA(block.IconBar, HIB_SETSCREENFONTS, screenFonts, 0);
    const WPARAM all = HECF_COLOR | HECF_STYLE | HECF_FACE | HECF_SIZE;
    // Colour, style, face and size are applied together; the printer font bit is added when
    // CurrentFont did not report a screen font.
    SendMessageA(control, HEM_SETCHARFORMAT, block.ScreenFont ? all : all | HECF_PRINTERFONT,
                 reinterpret_cast<LPARAM>(&block.Font));
}

void InsertPictureDialog(EditorWindowBlock& block)
{
    if (!PICTUREOPENDIALOGBOX(Editor.Frame, &block.Picture))
        return;
    const std::uint16_t type = block.Picture.FileType;
    // Type 1 picks HEM_INSERTPCX; type 6 lies behind the six entries and falls back to the BMP
    // message.
    const UINT insert = type < std::size(PictureMessages) ? PictureMessages[type] : HEM_INSERTBMP;
    // The message carries a bare pointer to the characters, so the string must live until
    // SendMessageA returns.
    const std::string path = DocumentPath(block.Picture);
    SendMessageA(block.Control, insert, 1, reinterpret_cast<LPARAM>(path.c_str()));
}

void HeaderFooterCommand(HWND docWindow, EditorWindowBlock& block)
{
    // A running preview is left first, so the header and footer are switched in the editing view.
    if (SendMessageA(block.Control, HEM_ISPREVIEW, 0, 0))
        TogglePreview(docWindow, block);
    SendMessageA(block.Control, HEM_SETHEADERFOOTER, SendMessageA(block.Control, HEM_GETHEADERFOOTER, 0, 0) ? 0 : 1, 0);
}

void FindDialog(EditorWindowBlock& block)
{
    if (SEARCHDIALOGBOX(Editor.Frame, &block.Find))
        FindText(block, block.Find.Options, block.Find.Search, true);
}

void BackColorDialog(EditorWindowBlock& block)
{
    if (!BACKCOLORDIALOGBOX(Editor.Frame, &block.Colors))
        return;
    // The old brush is deleted before its handle is overwritten; otherwise each change of colour
    // would leak a GDI object.
    if (block.Background)
        DeleteObject(block.Background);
    block.Background = CreateSolidBrush(block.Colors.Window);
    // Two colours are in play: the brush takes the one of the window, the control the one of the
    // text area.
    SendMessageA(block.Control, HEM_SETBKCOLOR, 0, LPARAM(block.Colors.TextArea));
    InvalidateRect(block.Control, nullptr, TRUE);
    if (SendMessageA(block.Control, HEM_GETHEADERFOOTER, 0, 0)) {
        // One answer carries two window handles, in its low and its high word; both panes are
        // marked for repainting along with the control.
        const auto panes = DWORD(SendMessageA(block.Control, HEM_GETHEADERFOOTERWND, 0, 0));
        InvalidateRect(HWND(UINT_PTR(LOWORD(panes))), nullptr, TRUE);
        InvalidateRect(HWND(UINT_PTR(HIWORD(panes))), nullptr, TRUE);
    }
    UpdateWindow(block.Control);
}

void SetUnit(EditorWindowBlock& block, std::uint16_t unit)
{
    // Ruler, tab bar and control each keep a unit of their own, so they are changed together to
    // keep their measures in step.
    SendMessageA(block.Ruler, HTR_SETUNIT, unit, 0);
    SendMessageA(block.TabBar, HTT_SETUNIT, unit, 0);
    SendMessageA(block.Control, HEM_SETUNIT, unit, 0);
    block.Unit = unit;
}

void CloseAllDocuments()
{
    // The client area is hidden while its windows go, so that they do not vanish one by one before
    // the user. Nothing is asked here: ProgramCommand calls this only after QueryCloseAll agreed.
    ShowWindow(Editor.Client, SW_HIDE);
    for (HWND child = GetWindow(Editor.Client, GW_CHILD); child;) {
        // The next window must be fetched first, since a destroyed one no longer leads to its
        // neighbour.
        HWND next = GetWindow(child, GW_HWNDNEXT);
        // Owned windows among the children are the titles of minimized documents; they go with
        // their document and must not be sent WM_MDIDESTROY.
        if (!GetWindow(child, GW_OWNER))
            SendMessageA(Editor.Client, WM_MDIDESTROY, WPARAM(child), 0);
        child = next;
    }
    ShowWindow(Editor.Client, SW_SHOW);
}

// The commands that need no document window; true when id was one.
bool ProgramCommand(int id)
{
    switch (id) {
    case CM_EXIT:
        // Sent as a close request, so leaving by the menu takes the same path as closing the frame
        // window.
        SendMessageA(Editor.Frame, WM_CLOSE, 0, 0);
        break;
    case CM_PRINTERSETUP:
        PrinterSetupDialog();
        break;
    case CM_WINDOWNEW:
        NewDocumentWindow();
        break;
    case CM_TILE:
        SendMessageA(Editor.Client, WM_MDITILE, 0, 0);
        break;
    case CM_CASCADE:
        SendMessageA(Editor.Client, WM_MDICASCADE, 0, 0);
        break;
    case CM_CLOSEALL:
        if (QueryCloseAll())
            CloseAllDocuments();
        break;
    case CM_ARRANGEICONS:
        SendMessageA(Editor.Client, WM_MDIICONARRANGE, 0, 0);
        break;
    case CM_HELPINDEX:
        WinHelpA(Editor.Frame, HelpFile, HELP_INDEX, 0);
        break;
    case CM_ABOUT:
        AboutDialog();
        break;
    default:
        return false;
    }
    return true;
}

// The commands on the active document; true when id was one.
bool DocumentCommand(HWND docWindow, EditorWindowBlock& block, int id)
{
    HWND control = block.Control;
    if (SwitchCommand(block, id))
        return true;
    // The distance from CM_UNDOFIRST is the step number: CM_UNDOFIRST + 3 sends 3. The limit of
    // 100 must match the loop in BuildUndoMenu.
    if (id >= CM_UNDOFIRST && id < CM_UNDOFIRST + 100) {
        SendMessageA(control, HEM_UNDO, WPARAM(id - CM_UNDOFIRST), 0);
        return true;
    }
    switch (id) {
    case CM_FILENEW: NewDocument(docWindow, block); break;
    case CM_FILEOPEN: OpenFileDialog(docWindow, block); break;
    case CM_FILEINSERT: InsertFileDialog(docWindow, block); break;
    case CM_FILESAVE: SaveWindow(docWindow, block); break;
    case CM_FILESAVEAS: SaveAsDialog(docWindow, block); break;
    case CM_FILEINFO: DOCINFODIALOGBOX(Editor.Frame, &block.Info); break;
    case CM_FILEPRINT: PrintDocument(docWindow, block); break;
    case CM_EDITCUT: SendMessageA(control, WM_CUT, 0, 0); break;
    case CM_EDITCOPY: SendMessageA(control, WM_COPY, 0, 0); break;
    case CM_EDITPASTE: SendMessageA(control, WM_PASTE, 0, 0); break;
    case CM_EDITCLEAR: SendMessageA(control, WM_CLEAR, 0, 0); break;
    case CM_EDITSELECTALL: SendMessageA(control, HEM_SELECTALL, 0, 0); break;
    case CM_NORMAL: SetAttributes(block, 0); break;
    case CM_BOLD: ToggleAttribute(block, HEATTR_BOLD, 0); break;
    case CM_UNDERLINE: ToggleAttribute(block, HEATTR_UNDERLINE, 0); break;
    case CM_ITALIC: ToggleAttribute(block, HEATTR_ITALIC, 0); break;
    case CM_STRIKEOUT: ToggleAttribute(block, HEATTR_STRIKEOUT, 0); break;
    case CM_SUBSCRIPT: ToggleAttribute(block, HEATTR_SUBSCRIPT, HEATTR_SUPERSCRIPT); break;
    case CM_SUPERSCRIPT: ToggleAttribute(block, HEATTR_SUPERSCRIPT, HEATTR_SUBSCRIPT); break;
    case CM_ALIGNLEFT:
    case CM_ALIGNRIGHT:
    case CM_ALIGNCENTER:
    case CM_ALIGNJUSTIFY:
        // The distance from CM_ALIGNLEFT is the alignment number, so left gives 0. The four ids
        // must stay consecutive, as InitMenuState counts through them in the same way.
        block.Alignment = std::uint8_t(id - CM_ALIGNLEFT);
        SendMessageA(control, HEM_SETALIGNMENT, block.Alignment, 0);
        break;
    case CM_SPACING1:
    case CM_SPACING15:
    case CM_SPACING2:
        // This is a position in the row of ids and not a number of lines: CM_SPACING1 stores 0.
        block.LineSpacing = std::uint8_t(id - CM_SPACING1);
        SendMessageA(control, HEM_SETLINESPACING, block.LineSpacing, 0);
        break;
    case CM_TEXTCOLOR: TextColorDialog(block); break;
    case CM_FONT: FontDialog(block); break;
    case CM_FIND: FindDialog(block); break;
    case CM_REPLACE: ReplaceDialog(block); break;
    case CM_FINDNEXT: FindNext(block, true, false); break;
    case CM_DOCFORMAT: FORMATDOCDIALOGBOX(Editor.Frame, &block.Format); break;
    case CM_BACKCOLOR: BackColorDialog(block); break;
    case CM_UNITCM: SetUnit(block, UnitCentimetres); break;
    case CM_UNITINCH: SetUnit(block, UnitInches); break;
    case CM_PARAGRAPH: PARAGRAPHDIALOGBOX(Editor.Frame, &block.Paragraph); break;
    case CM_FIELDS: FieldsDialog(); break;
    case CM_SAVEDEFAULTS: SendMessageA(control, HEM_SAVEDEFAULTS, 0, 0); break;
    case CM_REFORMAT: SendMessageA(control, HEM_REFORMAT, 0, 0); break;
    case CM_PAGEBREAK: SendMessageA(control, HEM_INSERTPAGEBREAK, 0, 0); break;
    case CM_PAGINATE: SendMessageA(control, HEM_PAGINATE, 0, 0); break;
    case CM_INSERTPICTURE: InsertPictureDialog(block); break;
    case CM_INSERTTABLE: InsertTableDialog(block); break;
    case CM_INSERTTABLEROW: SendMessageA(control, HEM_INSERTTABLEROW, 0, 0); break;
    case CM_DELETETABLEROW: SendMessageA(control, HEM_DELETETABLEROW, 0, 0); break;
    case CM_PREVIEW: TogglePreview(docWindow, block); break;
    case CM_HEADERFOOTER: HeaderFooterCommand(docWindow, block); break;
    default: return false;
    }
    return true;
}

void Check(HMENU menu, int id, bool on)
{
    // Searching by command also finds items inside submenus, so the caller may pass the menu that
    // contains them.
    CheckMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

void Enable(HMENU menu, int id, bool on)
{
    EnableMenuItem(menu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

} // namespace

bool SaveAsDialog(HWND docWindow, EditorWindowBlock& block)
{
    HEFILEBLOCK chosen = block.File;
    if (!FILESAVEDIALOGBOX(Editor.Frame, &chosen))
        return false;
    const HEFILEBLOCK own = block.File;
    // SaveDocument writes to the file named in the block, so the chosen name has to be there
    // before it is known whether the save works.
    block.File = chosen;
    block.Flags |= EWB_ASKOVERWRITE;
    const bool saved = SaveDocument(block) != 0;
    // The flag holds for this one save only; left set, it would also reach the plain saves of
    // SaveWindow.
    block.Flags &= ~EWB_ASKOVERWRITE;
    // A save refused or failed leaves the document as it was, with its own name.
    if (saved)
        TakeFileName(docWindow, block);
    else
        block.File = own;
    return saved;
}

bool SaveWindow(HWND docWindow, EditorWindowBlock& block)
{
    // An untitled document has no file to write to. False then also covers a cancelled dialog, so
    // a caller must not take the text as saved.
    if (block.Flags & EWB_UNTITLED)
        return SaveAsDialog(docWindow, block);
    return SaveDocument(block) != 0;
}

void FrameCommand(HWND frame, int id)
{
    // Program commands come first because they also work without a document. What neither group
    // knows goes to DefFrameProcA, which needs the ids of the MDI window list to activate a
    // document; document commands end there too while none is open.
    if (ProgramCommand(id))
        return;
    EditorWindowBlock* block = BlockOf(Editor.ActiveDocWindow);
    if (block && DocumentCommand(Editor.ActiveDocWindow, *block, id))
        return;
    DefFrameProcA(frame, Editor.Client, WM_COMMAND, WPARAM(id), 0);
}

void InitMenuState(HMENU menu)
{
    EditorWindowBlock* block = BlockOf(Editor.ActiveDocWindow);
    if (!block)
        return;
    HWND control = block->Control;
    const bool selection = SendMessageA(control, HEM_HASSELECTION, 0, 0) != 0;
    for (int id : {CM_EDITCUT, CM_EDITCOPY, CM_EDITCLEAR})
        Enable(menu, id, selection);
    Enable(menu, CM_EDITPASTE, SendMessageA(control, HEM_CANPASTE, 0, 0) != 0);
    // Bit n belongs to the command CM_BOLD + n, so the six ids must follow the order of the bits.
    // Attributes of 5 check the first and the third.
    for (int bit = 0; bit < 6; ++bit)
        Check(menu, CM_BOLD + bit, block->Attributes & (1 << bit));
    for (int i = 0; i < 4; ++i)
        Check(menu, CM_ALIGNLEFT + i, block->Alignment == i);
    for (int i = 0; i < 3; ++i)
        Check(menu, CM_SPACING1 + i, block->LineSpacing == i);
    for (const TSwitch& each : Switches)
        Check(menu, each.Command, SendMessageA(control, each.Get, 0, 0) != 0);
    Check(menu, CM_FIELDS, Editor.FieldsDialogWindow != nullptr);
    const auto unit = std::uint16_t(SendMessageA(control, HEM_GETUNIT, 0, 0));
    // The control's answer is the one that counts, and the block's copy is brought up to date with
    // it. A unit that is neither of the two leaves both check marks as they were.
    block->Unit = unit;
    if (unit == UnitCentimetres || unit == UnitInches) {
        Check(menu, CM_UNITCM, unit == UnitCentimetres);
        Check(menu, CM_UNITINCH, unit == UnitInches);
    }
    Check(menu, CM_PREVIEW, SendMessageA(control, HEM_ISPREVIEW, 0, 0) != 0);
    Check(menu, CM_HEADERFOOTER, SendMessageA(control, HEM_GETHEADERFOOTER, 0, 0) != 0);
    const bool inTable = SendMessageA(control, HEM_ISINTABLE, 0, 0) != 0;
    // A table can be inserted only outside a table, while the row commands need one around the
    // cursor.
    Enable(menu, CM_INSERTTABLE, !inTable);
    Enable(menu, CM_INSERTTABLEROW, inTable);
    Enable(menu, CM_DELETETABLEROW, inTable);
}

// The first item of "&Bearbeiten": a popup of the steps to undo, or a
// greyed item while there is none.
void BuildUndoMenu(HMENU popup, HMENU menuBar, int position)
{
    BOOL maximized = FALSE;
    // A maximized document puts its system menu at the front of the menu bar, which moves the edit
    // menu from position 1 to 2.
    SendMessageA(Editor.Client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized));
    EditorWindowBlock* block = BlockOf(Editor.ActiveDocWindow);
    // Handle and position must both fit, so that another popup opening at the same position is
    // left alone.
    if (!block || popup != GetSubMenu(menuBar, maximized ? 2 : 1) || position != (maximized ? 2 : 1))
        return;
    const std::string title = LoadEditorString(IDS_UNDO);
    if (!SendMessageA(block->Control, HEM_CANUNDO, 0, 0)) {
        ModifyMenuA(popup, 0, MF_BYPOSITION | MF_STRING | MF_GRAYED, CM_UNDOFIRST, title.c_str());
        return;
    }
    HMENU steps = CreatePopupMenu();
    for (int n = 0; n < 100; ++n) {
        const LRESULT kind = SendMessageA(block->Control, HEM_GETUNDOKIND, WPARAM(n), 0);
        // An answer of -1 marks the end of the steps, so the popup holds at most 100 items and
        // usually fewer.
        if (kind == -1)
            break;
        // A kind without a string is left out, but n still counts it: if step 1 is skipped, the
        // next item keeps CM_UNDOFIRST + 2 and still undoes the right step.
        if (kind >= 0 && kind < LRESULT(std::size(UndoKindStrings)))
            AppendMenuA(steps, MF_STRING, CM_UNDOFIRST + n, LoadEditorString(UndoKindStrings[kind]).c_str());
    }
    // The menu owns the new popup from here on, and ModifyMenuA destroys the one it replaces, so
    // popups do not pile up with each opening.
    ModifyMenuA(popup, 0, MF_BYPOSITION | MF_POPUP, UINT_PTR(steps), title.c_str());
}
