// The record view's commands of the editor link in "E&xtras": starting the
// editor, opening a Text-Dokument field's file in it, handing the field
// names or the marked records to a form letter, and starting the user's
// bitmap editor on a picture field's file.
//
// Every program is started with its own path as the command's first word,
// quoted where it holds a blank, and with each file as one quoted word:
// no text from a document, a setting or a path can add words or commands.
// The hand-over file is written whole before the editor starts; when it
// cannot be, or the editor does not start, the user is told and the file
// is removed.
#include "app/ProgramObjects.h"
#include "app/RecordView.h"
#include "app/CommonDialogs.h"
#include "app/UserAbort.h"
#include "exchange/editorlink/HandOver.h"
#include "exchange/mergefile/EditorCommand.h"
#include "storage/utils/FileLookup.h"
#include "storage/utils/FileUtils.h"
#include "storage/utils/FileUtilsPlatform.h"
#include "storage/utils/ResString.h"

#include <cstdlib>
#include <string>

namespace {

enum : std::uint16_t {
    SEditorMissing = 2760,    // "Kann Editor nicht finden:\n"
    SFormLetterFilter = 2761, // "HED-Dateien (*.HED)|*.HED|"
    SNoPicturePath = 2762,    // "Wählen Sie zuerst einen Bildpfad aus!"
    SNoBitmapEditor = 2763,   // "Wählen Sie zuerst einen Editor aus!"
    STextsCut = 2776,         // texts over 32766 characters were cut
    SHandOverFailed = 2777,   // "Kann die Übergabedatei nicht schreiben:\n"
    SStartFailed = 2778,      // "Kann Programm nicht starten:\n"
};

constexpr char EditorWindowClass[] = "KartolixEditor";
constexpr char HandOverPrefix[] = "KLX";

// The form letter chosen last, for the program's run.
string LastFormLetterPath;

void Inform(const string& text)
{
    MessageBoxA(GetActiveWindow(), text.c_str(), AppName, MB_OK | MB_ICONINFORMATION);
}

// Runs the command line; the database program never waits for it.
bool StartProgram(const string& command)
{
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    std::string line = command.str();
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

bool StartOrTell(const string& program, const string& command)
{
    if (!command.is_null() && StartProgram(command))
        return true;
    Inform(LoadResString(SStartFailed) + program);
    return false;
}

string EditorFile()
{
    string dir;
    return EditorPath(GetProgramDir(dir));
}

bool EditorRuns() { return FindWindowA(EditorWindowClass, nullptr) != nullptr; }

// Whether the editor is there; tells the user when not.
bool CheckEditor(const string& editor)
{
    if (FileExists(editor.c_str()))
        return true;
    Inform(LoadResString(SEditorMissing) + editor);
    return false;
}

} // namespace

int TKartolixSetView::FocusedFieldOfType(std::uint16_t type) const
{
    if (!FieldViews || FieldViews->GetFocusedField() < 0)
        return -1;
    const int field = FieldViews->GetFocusedField();
    const KLXFieldInfoStruct& layout = FieldViews->GetFieldInfo(field);
    return layout.IsUsed() && layout.Type == type ? field : -1;
}

void TKartolixSetView::CeEditorStart(TCommandEnabler& ce) { ce.Enable(CanEditRecords() && !EditorRuns()); }

void TKartolixSetView::CeEditorEditField(TCommandEnabler& ce)
{
    ce.Enable(CanEditRecords() && FocusedFieldOfType(FieldTextDocument) >= 0);
}

void TKartolixSetView::CeEditImage(TCommandEnabler& ce)
{
    ce.Enable(CanEditRecords() && FocusedFieldOfType(FieldPicture) >= 0);
}

void TKartolixSetView::RunEditor(EditorAction action)
{
    const string editor = EditorFile();
    if (!CheckEditor(editor))
        return;
    if (action == EditorAction::Start && !EditorRuns()) {
        string command;
        EditorCommandLine(editor, command);
        StartOrTell(editor, command);
    }
    // The pump may close this view: nothing of it is touched then.
    const HWND self = GetHandle();
    PumpMessages();
    if (!IsWindow(self))
        return;
    if (action == EditorAction::EditField)
        EditFieldInEditor(editor);
    else if (action != EditorAction::Start)
        HandToFormLetter(editor, action == EditorAction::MailMerge);
}

void TKartolixSetView::EditFieldInEditor(const string& editor)
{
    if (!FieldViews)
        return;
    const int field = std::abs(FieldViews->GetFocusedField());
    if (field >= KLXFieldCount)
        return;
    string path = Data.Values[field].Name;
    if (path.is_null() || !ResolveFilePath(path, Data.Path(TKLXFileDataManager::DataFilePath).c_str()))
        return;
    // With its directory even when found as it was named.
    char full[MAX_PATH];
    DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    if (length > 0 && length < sizeof full)
        path = full;
    CharUpperA(path.str().data());
    string command;
    EditorCommandLine(editor, path, EditorModeForFile(path), command);
    StartOrTell(editor, command);
}

void TKartolixSetView::HandToFormLetter(const string& editor, bool withRecords)
{
    string chosen = LastFormLetterPath;
    if (!SelectFileName(this, chosen, true, LoadResString(SFormLetterFilter).c_str(), "HED",
                        OFN_HIDEREADONLY | OFN_FILEMUSTEXIST))
        return;
    LastFormLetterPath = chosen;
    string handOver;
    if (!MakeTempName(handOver, HandOverPrefix)) {
        Inform(LoadResString(SHandOverFailed));
        return;
    }
    if (!SaveRecord(CurrentRecord)) {
        platform::RemoveFile(handOver.c_str());
        return;
    }
    const KLXMergeWriter file = BuildHandOver(Data, chosen, withRecords);
    const bool written = file.Save(handOver.c_str());
    GoToRecord(CurrentRecord, true, false);
    if (!written) {
        platform::RemoveFile(handOver.c_str());
        Inform(LoadResString(SHandOverFailed) + handOver);
        return;
    }
    if (file.Faults() & MergeTextCut)
        Inform(LoadResString(STextsCut));
    string command;
    EditorCommandLine(editor, handOver, withRecords ? KLXEDIT_MODE_MERGEPRINT : KLXEDIT_MODE_MERGEEDIT, command);
    if (!StartOrTell(editor, command))
        platform::RemoveFile(handOver.c_str());
}

void TKartolixSetView::CmEditImage()
{
    if (!FieldViews || FieldViews->GetFocusedField() < 0)
        return;
    const string& file = Data.Values[FieldViews->GetFocusedField()].Name;
    const string& program = ProgramSettings().BitmapEditor;
    if (file.is_null()) {
        Inform(LoadResString(SNoPicturePath));
        return;
    }
    if (program.is_null()) {
        Inform(LoadResString(SNoBitmapEditor));
        return;
    }
    string dir, programWord, fileWord;
    GetProgramDir(dir);
    TChangeToPath inProgramDir(dir.c_str(), dir.c_str());
    const bool quoted = QuoteCommandWord(program, programWord) && QuoteCommandWord(file, fileWord);
    StartOrTell(program, quoted ? programWord + " " + fileWord : string());
}
