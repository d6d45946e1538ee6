// Loading, inserting and saving the control's documents: ANSI text and RTF
// as the rich-text edit control streams them, OEM text converted from and to
// code page 850 on the way, .HED as RTF inside our header (HedFile.h).
#include "highedit/control/HedFile.h"
#include "highedit/control/HighEditControl.h"
#include "highedit/control/RtfRows.h"
#include "storage/utils/FileUtils.h"
#include "support/CodePage.h"
#include "support/TFile.h"

#include <richedit.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// The bytes the editor reads: at most Remaining more of the open file, OEM
// text turned into ANSI, RTF followed group by group.
struct TFileSource {
    TFile File;
    std::uint64_t Remaining = 0;
    TDocumentForm Form = TDocumentForm::Rtf;
    TRtfGroups Groups;
    THedExtras Extras; // of a .HED document
};

DWORD CALLBACK ReadSource(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* got)
{
    auto& source = *reinterpret_cast<TFileSource*>(cookie);
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(source.Remaining, std::uint64_t(wanted)));
    *got = static_cast<LONG>(source.File.Read(buffer, n));
    source.Remaining -= std::uint64_t(*got);
    auto* bytes = reinterpret_cast<char*>(buffer);
    if (source.Form == TDocumentForm::OemText)
        OemToAnsiText(bytes, std::size_t(*got));
    else if (source.Form != TDocumentForm::Text)
        source.Groups.Feed(bytes, std::size_t(*got));
    return source.File.Error() ? 1 : 0;
}

DWORD CALLBACK WriteSink(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done)
{
    reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buffer), std::size_t(count));
    *done = count;
    return 0;
}

bool IsText(TDocumentForm form)
{
    return form == TDocumentForm::Text || form == TDocumentForm::OemText;
}

UINT StreamFormat(TDocumentForm form)
{
    return IsText(form) ? SF_TEXT : SF_RTF;
}

// The sections behind the body of a .HED document, read before the body
// so that a damaged one changes nothing; a failure's code, or 0.
WORD ReadSections(TFileSource& source, std::uint32_t body)
{
    const std::uint64_t size = source.Remaining - HedHeaderSize - body;
    if (size > SIZE_MAX)
        return HEN_OUTOFMEMORY;
    std::string bytes(std::size_t(size), '\0');
    if (!source.File.Seek(std::int64_t(HedHeaderSize + body)) || source.File.Read(bytes.data(), bytes.size()) != bytes.size()
        || !source.File.Seek(std::int64_t(HedHeaderSize)))
        return HEN_READERROR;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    return ReadHedSections(data, bytes.size(), source.Extras) ? 0 : HEN_NOTHEDFILE;
}

// Opens the file and positions it at the document's first byte; a failure's
// notification code, or 0.
WORD OpenDocument(const char* path, TDocumentForm form, TFileSource& source)
{
    if (!path || !source.File.Open(path, TFile::ReadOnly))
        return HEN_READERROR;
    const std::int64_t length = source.File.Length();
    if (length < 0)
        return HEN_READERROR;
    source.Remaining = std::uint64_t(length);
    source.Form = form;
    if (form == TDocumentForm::Hed) {
        std::uint8_t head[HedHeaderSize] = {};
        const std::size_t got = source.File.Read(head, sizeof head);
        std::uint32_t body = 0;
        switch (CheckHedHeader(head, got, source.Remaining, &body)) {
        case HedCheck::NotHed:
            return HEN_NOTHEDFILE;
        case HedCheck::WrongVersion:
            return HEN_WRONGVERSION;
        case HedCheck::Ok:
            break;
        }
        if (const WORD failure = ReadSections(source, body))
            return failure;
        source.Remaining = body;
    }
    if (IsText(form))
        return 0;
    // The editor would take anything else as plain text.
    char start[8] = {};
    const std::int64_t at = source.File.Position();
    const std::size_t got = source.File.Read(start, sizeof start);
    source.File.ClearError();
    if (!StartsAsRtf(start, got))
        return form == TDocumentForm::Hed ? HEN_NOTHEDFILE : HEN_NOTRTFFILE;
    return source.File.Seek(at) ? 0 : HEN_READERROR;
}

// The document in the form asked for.
bool StreamOut(THighEditControl& control, TDocumentForm form, std::string& bytes)
{
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&bytes), 0, WriteSink};
    SendMessageA(control.Editor, EM_STREAMOUT, StreamFormat(form), reinterpret_cast<LPARAM>(&stream));
    if (stream.dwError != 0)
        return false;
    if (!IsText(form))
        MarkTableParagraphs(bytes);
    if (form == TDocumentForm::OemText)
        AnsiToOemText(bytes.data(), bytes.size());
    if (form != TDocumentForm::Hed)
        return true;
    if (bytes.size() > UINT32_MAX - HedHeaderSize)
        return false;
    std::uint8_t head[HedHeaderSize];
    MakeHedHeader(head, static_cast<std::uint32_t>(bytes.size()));
    bytes.insert(0, reinterpret_cast<const char*>(head), sizeof head);
    THedExtras extras;
    CollectFields(control, extras);
    extras.PageBreaks = CollectPageBreaks(control);
    for (auto [pane, band] : {std::pair{control.Header, &extras.Header}, std::pair{control.Footer, &extras.Footer}})
        if (pane && GetWindowTextLengthA(pane) > 0)
            *band = StreamOutRtf(pane, 0);
    const HEPAGEFORMAT& page = control.View.Page;
    extras.Page = {page.PaperWidth, page.PaperHeight, page.LeftMargin, page.RightMargin, page.TopMargin, page.BottomMargin};
    bytes += WriteHedSections(extras);
    return true;
}

void StartFresh(HWND editor);

// The loaded document's header, footer and page (a .HED document's own;
// other forms have no header or footer and keep the page).
void PlaceBands(THighEditControl& control, const THedExtras& extras)
{
    for (auto [pane, band] : {std::pair{control.Header, &extras.Header}, std::pair{control.Footer, &extras.Footer}}) {
        if (!pane)
            continue;
        EmptyPane(pane);
        if (!band->empty())
            StreamInRtf(pane, *band, 0);
        StartFresh(pane);
    }
    const THedPage& page = extras.Page;
    if (page != THedPage{})
        control.View.Page = {page.PaperWidth, page.PaperHeight, page.LeftMargin, page.RightMargin, page.TopMargin,
                             page.BottomMargin};
}

// The bytes of a document kept in memory, for the editor to read back.
struct TStringSource {
    const std::string& Bytes;
    std::size_t At = 0;
};

DWORD CALLBACK ReadString(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* got)
{
    auto& source = *reinterpret_cast<TStringSource*>(cookie);
    const std::size_t n = std::min(source.Bytes.size() - source.At, std::size_t(wanted));
    std::copy_n(source.Bytes.data() + source.At, n, buffer);
    source.At += n;
    *got = LONG(n);
    return 0;
}

void StartFresh(HWND editor)
{
    SendMessageA(editor, EM_SETSEL, 0, 0);
    SendMessageA(editor, EM_SETMODIFY, FALSE, 0);
    SendMessageA(editor, EM_EMPTYUNDOBUFFER, 0, 0);
}

} // namespace

void StreamInRtf(HWND editor, const std::string& rtf, UINT flags)
{
    TStringSource source{rtf};
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, ReadString};
    SendMessageA(editor, EM_STREAMIN, SF_RTF | flags, reinterpret_cast<LPARAM>(&stream));
}

std::string StreamOutRtf(HWND editor, UINT flags)
{
    std::string rtf;
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&rtf), 0, WriteSink};
    SendMessageA(editor, EM_STREAMOUT, SF_RTF | flags, reinterpret_cast<LPARAM>(&stream));
    MarkTableParagraphs(rtf);
    return rtf;
}

void ClearBands(THighEditControl& control)
{
    PlaceBands(control, {});
}

void ClearDocument(const THighEditControl& control)
{
    EmptyPane(control.Editor);
}

void EmptyPane(HWND pane)
{
    SetWindowTextA(pane, "");
    CHARFORMAT2A format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_FACE | CFM_SIZE | CFM_CHARSET | CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
    format.dwEffects = CFE_AUTOCOLOR;
    format.yHeight = 10 * 20;
    format.bCharSet = DEFAULT_CHARSET;
    format.bPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    lstrcpynA(format.szFaceName, "Arial", LF_FACESIZE);
    // The default format is what streamed text takes, the whole text's what the empty one has.
    SendMessageA(pane, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    SendMessageA(pane, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
    StartFresh(pane);
}

namespace {

// Streams the file's document into the editor, the whole document or the
// selection; a file that fails on the way leaves the document as it was.
BOOL ReadDocument(THighEditControl& control, const char* path, TDocumentForm form, UINT where)
{
    TFileSource source;
    if (const WORD failure = OpenDocument(path, form, source)) {
        Notify(control, failure);
        return FALSE;
    }
    std::string before;
    if (!StreamOut(control, TDocumentForm::Rtf, before)) {
        Notify(control, HEN_OUTOFMEMORY);
        return FALSE;
    }
    THedExtras fields;
    CollectFields(control, fields);
    fields.PageBreaks = CollectPageBreaks(control);
    CHARRANGE selection{};
    SendMessageA(control.Editor, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    const BOOL modified = BOOL(SendMessageA(control.Editor, EM_GETMODIFY, 0, 0));
    // Plain text takes the default format, not what the old document ended in.
    if (IsText(form) && where == 0)
        ClearDocument(control);
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, ReadSource};
    SendMessageA(control.Editor, EM_STREAMIN, StreamFormat(form) | where, reinterpret_cast<LPARAM>(&stream));
    const bool whole = IsText(form) || source.Groups.Whole();
    if (stream.dwError == 0 && source.Remaining == 0 && whole) {
        if (where == 0) {
            control.Fields.clear();
            PlaceBands(control, source.Extras);
        }
        PlaceFields(control, source.Extras, where == 0 ? 0 : selection.cpMin);
        PlacePageBreaks(control, source.Extras.PageBreaks, where == 0 ? 0 : selection.cpMin);
        return TRUE;
    }
    StreamInRtf(control.Editor, before, 0);
    PlaceFields(control, fields, 0);
    PlacePageBreaks(control, fields.PageBreaks, 0);
    SendMessageA(control.Editor, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    SendMessageA(control.Editor, EM_SETMODIFY, modified, 0);
    Notify(control, whole ? HEN_READERROR : (form == TDocumentForm::Hed ? HEN_NOTHEDFILE : HEN_NOTRTFFILE));
    return FALSE;
}

} // namespace

BOOL LoadDocument(THighEditControl& control, const char* path, TDocumentForm form)
{
    if (!ReadDocument(control, path, form, 0))
        return FALSE;
    StartFresh(control.Editor);
    control.FileName = path;
    return TRUE;
}

BOOL InsertDocument(THighEditControl& control, const char* path, TDocumentForm form)
{
    if (!ReadDocument(control, path, form, SFF_SELECTION))
        return FALSE;
    SendMessageA(control.Editor, EM_SETMODIFY, TRUE, 0);
    return TRUE;
}

BOOL SaveDocument(THighEditControl& control, const char* path, TDocumentForm form)
{
    if (!path)
        return FALSE;
    if (FileExists(path) && Notify(control, HEN_FILEEXISTS) != 0)
        return FALSE;
    std::string bytes;
    if (!StreamOut(control, form, bytes) || !WriteFileWhole(path, bytes.data(), bytes.size())) {
        Notify(control, HEN_WRITEERROR);
        return FALSE;
    }
    for (HWND pane : {control.Editor, control.Header, control.Footer})
        if (pane)
            SendMessageA(pane, EM_SETMODIFY, FALSE, 0);
    control.FileName = path;
    return TRUE;
}
