// Input fields in the rich-text edit control. Each place of a field is a
// run of protected text whose character style number names the field
// (FieldStyleBase + id); the editor keeps that number with the run and
// refuses to let the user edit the run. The places are found again by
// asking the editor for the style number over ever smaller ranges.
#include "highedit/control/HedFile.h"
#include "highedit/control/HighEditControl.h"

#include <richedit.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr SHORT FieldStyleBase = 0x4000;
constexpr std::size_t MaxNameLength = 255;
constexpr COLORREF FieldBackground = RGB(0xE0, 0xE0, 0xE0);

void Select(HWND editor, LONG from, LONG to)
{
    CHARRANGE range{from, to};
    SendMessageA(editor, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

LONG TextLength(HWND editor)
{
    GETTEXTLENGTHEX ask{GTL_NUMCHARS | GTL_PRECISE, CP_ACP};
    return LONG(SendMessageA(editor, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&ask), 0));
}

CHARFORMAT2A FormatOver(HWND editor, LONG from, LONG to)
{
    Select(editor, from, to);
    CHARFORMAT2A format{};
    format.cbSize = sizeof format;
    SendMessageA(editor, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    return format;
}

int FieldOfStyle(SHORT style)
{
    return style >= FieldStyleBase && style <= FieldStyleBase + 255 ? style - FieldStyleBase : -1;
}

int FieldOfChar(HWND editor, LONG at)
{
    const CHARFORMAT2A format = FormatOver(editor, at, at + 1);
    return (format.dwEffects & CFE_PROTECTED) ? FieldOfStyle(format.sStyle) : -1;
}

void AddPlace(std::vector<THedPlace>& places, LONG at, int id)
{
    if (id < 0)
        return;
    THedPlace* last = places.empty() ? nullptr : &places.back();
    if (last && last->Id == id && last->Start + last->Length == std::uint32_t(at))
        ++last->Length;
    else
        places.push_back({std::uint32_t(at), 1, std::uint16_t(id)});
}

// Adds the places within [from, to) to the list, in text order. The editor
// tells whether a range is protected throughout, not whether its style
// numbers agree: protected ranges are read character by character, the
// rest halved until it is one or the other.
void FindPlaces(HWND editor, LONG from, LONG to, std::vector<THedPlace>& places)
{
    if (from >= to)
        return;
    const CHARFORMAT2A format = FormatOver(editor, from, to);
    const bool uniform = (format.dwMask & CFM_PROTECTED) != 0;
    if (uniform && !(format.dwEffects & CFE_PROTECTED))
        return;
    if (uniform || to - from == 1) {
        for (LONG at = from; at < to; ++at)
            AddPlace(places, at, FieldOfChar(editor, at));
        return;
    }
    const LONG middle = from + (to - from) / 2;
    FindPlaces(editor, from, middle, places);
    FindPlaces(editor, middle, to, places);
}

std::vector<THedPlace> Places(THighEditControl& control)
{
    std::vector<THedPlace> places;
    TQuietSelection quiet(control);
    FindPlaces(control.Editor, 0, TextLength(control.Editor), places);
    return places;
}

// What is typed at the caret is text, not part of the field before it.
void TypeAsText(HWND editor)
{
    CHARFORMAT2A format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_STYLE | CFM_PROTECTED | CFM_BACKCOLOR;
    format.dwEffects = CFE_AUTOBACKCOLOR;
    SendMessageA(editor, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
}

const std::string& Shown(const TFieldDefinition& field)
{
    return field.Text.empty() ? field.Name : field.Text;
}

// The selection becomes a place of the field showing its text.
void WritePlace(THighEditControl& control, std::uint16_t id, const TFieldDefinition& field)
{
    HWND editor = control.Editor;
    control.EditingFields = true;
    CHARRANGE at{};
    SendMessageA(editor, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&at));
    SendMessageA(editor, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Shown(field).c_str()));
    Select(editor, at.cpMin, at.cpMin + LONG(Shown(field).size()));
    CHARFORMAT2A format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_STYLE | CFM_PROTECTED | CFM_BACKCOLOR;
    format.dwEffects = CFE_PROTECTED;
    format.sStyle = SHORT(FieldStyleBase + id);
    format.crBackColor = FieldBackground;
    SendMessageA(editor, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    const LONG end = at.cpMin + LONG(Shown(field).size());
    Select(editor, end, end);
    TypeAsText(editor);
    control.EditingFields = false;
}

TFieldDefinition& Define(THighEditControl& control, std::uint16_t id, const char* name)
{
    TFieldDefinition& field = control.Fields[id];
    if (name)
        field.Name.assign(name, std::min(std::strlen(name), MaxNameLength));
    return field;
}

BOOL InsertField(THighEditControl& control, WPARAM wp, const char* name)
{
    const auto id = std::uint16_t(wp & 0xFF);
    TFieldDefinition& field = control.Fields.count(id) && !name ? control.Fields[id] : Define(control, id, name);
    field.Flags = WORD((field.Flags & 0xFF00) | ((wp >> 8) & 0xFF));
    WritePlace(control, id, field);
    SendMessageA(control.Editor, EM_SETMODIFY, TRUE, 0);
    return TRUE;
}

BOOL SetFieldText(THighEditControl& control, WPARAM id, const char* text)
{
    const auto found = control.Fields.find(std::uint16_t(id));
    if (id > 255 || found == control.Fields.end())
        return FALSE;
    found->second.Text = text ? text : "";
    std::vector<THedPlace> places = Places(control);
    TQuietSelection quiet(control);
    // From the end, so that the places before keep their positions.
    for (auto place = places.rbegin(); place != places.rend(); ++place)
        if (place->Id == id) {
            Select(control.Editor, LONG(place->Start), LONG(place->Start + place->Length));
            WritePlace(control, place->Id, found->second);
        }
    return TRUE;
}

TFieldDefinition* FieldAtCaret(THighEditControl& control)
{
    CHARRANGE at{};
    SendMessageA(control.Editor, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&at));
    int id = FieldAt(control, at.cpMin);
    if (id < 0 && at.cpMin > 0)
        id = FieldAt(control, at.cpMin - 1);
    const auto found = control.Fields.find(std::uint16_t(id));
    return id < 0 || found == control.Fields.end() ? nullptr : &found->second;
}

LRESULT LockFieldText(THighEditControl& control, WPARAM id)
{
    const auto found = control.Fields.find(std::uint16_t(id));
    if (id > 255 || found == control.Fields.end())
        return 0;
    found->second.Locked = found->second.Text;
    return reinterpret_cast<LRESULT>(found->second.Locked.c_str());
}

} // namespace

TQuietSelection::TQuietSelection(THighEditControl& control) : control_(control), wasQuiet_(control.Quiet)
{
    SendMessageA(control.Editor, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection_));
    typing_.cbSize = sizeof typing_;
    SendMessageA(control.Editor, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&typing_));
    SendMessageA(control.Editor, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll_));
    control.Quiet = true;
    if (!wasQuiet_)
        SendMessageA(control.Editor, WM_SETREDRAW, FALSE, 0);
}

TQuietSelection::~TQuietSelection()
{
    SendMessageA(control_.Editor, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection_));
    // Placing the caret forgets the format that typing would take.
    if (selection_.cpMin == selection_.cpMax)
        SendMessageA(control_.Editor, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&typing_));
    SendMessageA(control_.Editor, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll_));
    control_.Quiet = wasQuiet_;
    if (!wasQuiet_ && !control_.RedrawSuspended) {
        SendMessageA(control_.Editor, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(control_.Editor, nullptr, TRUE);
    }
}

int FieldAt(THighEditControl& control, LONG at)
{
    if (at < 0)
        return -1;
    TQuietSelection quiet(control);
    return FieldOfChar(control.Editor, at);
}

bool TouchesField(THighEditControl& control, UINT msg, WPARAM wp)
{
    CHARRANGE at{};
    SendMessageA(control.Editor, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&at));
    if (at.cpMin != at.cpMax) {
        std::vector<THedPlace> places;
        TQuietSelection quiet(control);
        FindPlaces(control.Editor, at.cpMin, at.cpMax, places);
        return !places.empty();
    }
    if (msg == WM_KEYDOWN && wp == VK_BACK)
        return FieldAt(control, at.cpMin - 1) >= 0;
    if (msg == WM_KEYDOWN && wp == VK_DELETE)
        return FieldAt(control, at.cpMin) >= 0;
    // Typing or pasting inside a field, not at its edges; at its end the
    // new text does not become the field's.
    const int here = FieldAt(control, at.cpMin);
    const int before = FieldAt(control, at.cpMin - 1);
    if (here >= 0 && before == here)
        return true;
    if (before >= 0)
        TypeAsText(control.Editor);
    return false;
}

void CollectFields(THighEditControl& control, THedExtras& extras)
{
    for (const auto& [id, field] : control.Fields)
        extras.Fields.push_back({id, field.Flags, field.Name, field.Text});
    extras.Places = Places(control);
}

void PlaceFields(THighEditControl& control, const THedExtras& extras, LONG offset)
{
    for (const THedField& field : extras.Fields) {
        TFieldDefinition& known = control.Fields[field.Id];
        known.Name = field.Name;
        known.Text = field.Text;
        known.Flags = field.Flags;
    }
    TQuietSelection quiet(control);
    const LONG length = TextLength(control.Editor);
    for (const THedPlace& place : extras.Places) {
        const LONG from = offset + LONG(place.Start);
        if (from >= length)
            continue;
        Select(control.Editor, from, std::min(length, from + LONG(place.Length)));
        CHARFORMAT2A format{};
        format.cbSize = sizeof format;
        format.dwMask = CFM_STYLE | CFM_PROTECTED;
        format.dwEffects = CFE_PROTECTED;
        format.sStyle = SHORT(FieldStyleBase + place.Id);
        SendMessageA(control.Editor, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    }
}

std::optional<LRESULT> HandleFieldMessage(THighEditControl& control, UINT msg, WPARAM wp, LPARAM lp)
{
    const auto* text = reinterpret_cast<const char*>(lp);
    switch (msg) {
    case HEM_DEFINEFIELD:
        if (wp > 255)
            return FALSE;
        Define(control, std::uint16_t(wp), text ? text : "");
        return TRUE;
    case HEM_INSERTFIELD:
        return InsertField(control, wp, text);
    case HEM_SETFIELDTEXT:
        return SetFieldText(control, wp, text);
    case HEM_GETFIELDFLAGS: {
        const TFieldDefinition* field = FieldAtCaret(control);
        return field ? LRESULT(field->Flags) : 0;
    }
    case HEM_SETFIELDFLAGS: {
        TFieldDefinition* field = FieldAtCaret(control);
        if (field)
            field->Flags = WORD(wp);
        return field != nullptr;
    }
    case HEM_LOCKFIELDTEXT:
        return LockFieldText(control, wp);
    case HEM_UNLOCKFIELDTEXT:
        return TRUE;
    }
    return std::nullopt;
}
