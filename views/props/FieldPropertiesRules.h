// What the field properties dialog enables and shows for a field type, and
// how it reads its number edits. Kept apart from the window so that the
// rules can be checked without one.
#pragma once

#include <cstdint>

// The dialog's controls whose state depends on the type.
namespace DatypControl {
constexpr int Type = 101, X = 102, Y = 103, Width = 104, Height = 105, Lines = 106, FieldFont = 107;
constexpr int HScroll = 109, VScroll = 110, Decimals = 111, FitPicture = 112, Title = 113, TitleFont = 114;
constexpr int TitlePosition = 115, ShowTitle = 116, TitleX = 117, TitleY = 118, BackColor = 119;
constexpr int ListFile = 120, SortedList = 121, TabStop = 122, StandardTab = 123, Counter = 124;
constexpr int CounterValue = 125, RtfFormat = 126, Assignable = 127, DefaultText = 128, DecimalsLabel = 129;
}  // namespace DatypControl

struct TDatypControlState {
    int Id;
    bool Enabled;
    bool Visible;
};

// The state of every type-dependent control, for type (0..6) and whether
// "RTF-Format" is ticked. Controls not listed keep their state.
constexpr int DatypStateCount = 18;
void DatypStates(std::uint16_t type, bool rtfTicked, TDatypControlState (&out)[DatypStateCount]);

// The RTF rule: while a Text-Dokument is shown formatted, its own colours
// and contents rule, so the background colour and the assignment are off;
// a Bild is never assigned.
bool DatypBackColorEnabled(std::uint16_t type, bool rtfTicked);
bool DatypAssignableEnabled(std::uint16_t type, bool rtfTicked);

// A number edit's text as the dialog takes it: its decimal value, 0 for an
// empty or wrong text, limited to the 32-bit range.
std::int32_t DatypNumber(const char* text);
// The smallest width and height a field gets, and the fewest lines.
constexpr int MinFieldExtent = 10;
constexpr int MinLineCount = 1;
