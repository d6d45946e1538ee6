// The form-letter run: the hand-over file of the database program gives the
// template, its input fields and, for printing, one block of values per
// record; each record in the chosen range prints as one letter.
#include "editor/LetterRange.h"
#include "editor/win32/Editor.h"
#include "exchange/mergefile/KLXMergeFile.h"

#include <cstdlib>

namespace {

// Runs a hand-over file from front to back: template path, field list and, for printing, the
// number of records and the records themselves. The reader moves forward only as these calls are
// made, so their order is fixed. ProcessMergeFile loads the template into the active window and
// defines the fields there; PrintRun then fills the same window once per record and prints it. A
// failed read skips the later steps, but an opened file is still closed and deleted.
constexpr char NoRecordsText[] = "Es wurden noch keine Datens\xE4tze zum Drucken ausgew\xE4hlt!";

// A read that failed, or a text that had to be cut, ends the data there.
bool Usable(const KLXMergeReader& reader, bool read)
{
    return read && !(reader.Faults() & MergeTextCut);
}

// The template becomes the window's document under its own name.
std::string LoadTemplate(const std::string& path)
{
    if (!Editor.ActiveEditControl)
        NewDocumentWindow();
    EditorWindowBlock* block = BlockOf(Editor.ActiveDocWindow);
    if (!block)
        return {};
    SendMessageA(block->Control, HEM_LOADHED, 0, reinterpret_cast<LPARAM>(path.c_str()));
    char drive[_MAX_DRIVE], directory[_MAX_DIR], name[_MAX_FNAME], extension[_MAX_EXT];
    _splitpath(path.c_str(), drive, directory, name, extension);
    lstrcpynA(block->File.Directory, (std::string(drive) + directory).c_str(), MAX_PATH);
    lstrcpynA(block->File.FileName, (std::string(name) + extension).c_str(), MAX_PATH);
    block->File.FileType = HEFT_HED;
    TakeFileName(Editor.ActiveDocWindow, *block);
    return WindowTitle(Editor.ActiveDocWindow).substr(0, 255);
}

// Replaces the fields of an earlier run. Entries read before a fault are still added and defined,
// but the false result keeps the letters from being printed.
bool ReadFieldList(KLXMergeReader& reader)
{
    std::vector<KLXMergeEntry> fields;
    Editor.Fields.ClearFields();
    const bool read = Usable(reader, reader.ReadFields(fields));
    for (const KLXMergeEntry& field : fields)
        Editor.Fields.AddField(field.Text.str(), field.Number);
    DefineFieldNames(Editor.ActiveEditControl);
    return read;
}

// A value's number counts from MergeFieldIdBase, so number 2 goes to the field whose id is two
// above it. Fields not named in the values are not touched.
void FillFields(HWND control, const std::vector<KLXMergeEntry>& values)
{
    for (const KLXMergeEntry& value : values)
        SendMessageA(control, HEM_SETFIELDTEXT, WPARAM(value.Number + MergeFieldIdBase),
                     reinterpret_cast<LPARAM>(value.Text.c_str()));
}

void PrintLetters(KLXMergeReader& reader, std::uint32_t records, const TLetterRange& range, const std::string& title)
{
    HWND control = Editor.ActiveEditControl;
    bool made = false;
    HEPRINTINFO print{};
    print.FirstPage = 1; // every page of each letter
    print.LastPage = 0xFFFF;
    print.Copies = 1;
    print.Title = title.c_str();
    print.Printer = GetPrinterDC(made);
    bool stop = false;
    std::vector<KLXMergeEntry> values;
    for (std::uint32_t i = 0; i < records && !stop; ++i) {
        if (!Usable(reader, reader.ReadRecord(values)))
            break;
        // Records outside the range are read and filled in as well: the reader can reach a later
        // record only through the earlier ones, and a field missing from a record keeps its last
        // text.
        FillFields(control, values);
        if (!range.Contains(i))
            continue;
        // Brings the screen up to date at once, so the window shows the letter being printed.
        InvalidateRect(control, nullptr, FALSE);
        UpdateWindow(control);
        SendMessageA(control, HEM_PRINT, 4, reinterpret_cast<LPARAM>(&print));
        CheckEscape(stop);
    }
    // Only a device context made for this run is deleted.
    if (made && print.Printer)
        DeleteDC(print.Printer);
}

void PrintRun(KLXMergeReader& reader, const std::string& title)
{
    unsigned from = 0, to = 0;
    // The range is asked for before the records are read, so a cancelled dialog ends the run
    // early.
    if (!GetPrintRange(from, to))
        return;
    std::uint32_t records = 0;
    if (!Usable(reader, reader.ReadRecordCount(records)))
        return;
    if (records == 0) {
        MessageBoxA(GetActiveWindow(), NoRecordsText, FrameTitle, MB_OK);
        return;
    }
    PrintLetters(reader, records, LetterRange(from, to, records), title);
}

} // namespace

void ProcessMergeFile(const std::string& path, bool print)
{
    KLXMergeReader reader;
    if (!reader.Open(path.c_str()))
        return;
    string templatePath;
    if (Usable(reader, reader.ReadTemplatePath(templatePath))) {
        const std::string title = LoadTemplate(templatePath.str());
        // The field list is read in both modes, because editing needs the defined fields too; only
        // the letters depend on print.
        if (ReadFieldList(reader) && print && Editor.ActiveEditControl)
            PrintRun(reader, title);
    }
    reader.Close();
    // The reader must have closed the file first. The file goes after a faulty run too, so each
    // hand-over is used once.
    DeleteFileA(path.c_str());
    // Posted, so the frame closes through its usual WM_CLOSE and its save questions after this
    // call has returned.
    if (print)
        PostMessageA(Editor.Frame, WM_CLOSE, 0, 0);
}

void DefineFieldNames(HWND control)
{
    for (std::size_t i = 0; i < Editor.Fields.GetFieldCount(); ++i)
        SendMessageA(control, HEM_DEFINEFIELD, Editor.Fields.GetFieldId(i),
                     reinterpret_cast<LPARAM>(Editor.Fields.GetFieldName(i).c_str()));
}

// Looks at one waiting message per letter and does not wait for one. Escape sets stop and painting
// is passed on; other messages are taken and dropped, so typing and clicks do not reach the
// document during the run.
void CheckEscape(bool& stop)
{
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        return;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
        stop = true;
    else if (msg.message == WM_PAINT)
        DispatchMessageA(&msg);
}
