/*
 * Defines the German error texts of the calculation language and gives each two ways in: by number
 * through ErrorTexts, and by name through a member pointer. Both hold the address of the same
 * array, so an error returned by name can be found in the table by comparing pointers. A new text
 * needs its array, its table entry and its named pointer here, and in the header the member and a
 * higher ErrorCount.
 */
#include "calc/ErrDefs.h"

// Each text is one array, so every reference to it is the same address.
// Umlauts are written as Windows-1252 bytes (\xFC = ü, \xF6 = ö), each in a
// literal of its own so that no following letter joins the escape.
namespace {
// The addresses of these arrays are constants, so the table and the named pointers are set before
// any code runs, and constructors of static objects can already use them.
constexpr char kNoMemory[] = "Speicherreservierung fehlgeschlagen";
constexpr char kNoQuery[] = "keine g\xFC" "ltige Abfrage definiert";
constexpr char kEmptyInput[] = "leerer Eingabestring";
constexpr char kNumArgExpected[] = "numerisches Argument erwartet";
constexpr char kFloatDomain[] = "Gleitkomma-Argument nicht im erlaubten Bereich";
// Joined to the escape, b and e would be read as hex digits, giving \xFCbe, which does not fit a
// char. Adjacent literals are put together only after their escapes are translated.
constexpr char kFloatOverflow[] = "Gleitkomma-Wertebereich \xFC" "berschritten";
constexpr char kFloatUnderflow[] = "Gleitkomma-Wertebereich unterschritten";
constexpr char kDivByZero[] = "Division durch 0";
constexpr char kArithmetic[] = "Arithmetischer Fehler";
constexpr char kIntOverflow[] = "Integer-Wertebereich \xFC" "berschritten";
constexpr char kStrArgExpected[] = "String-Argument erwartet";
constexpr char kVarExpected[] = "'var' erwartet";
constexpr char kVarNameExpected[] = "Variablen-Name erwartet";
// Only the second split is essential here: g is no hex digit, but b and e are.
constexpr char kTooManyDefs[] = "maximal m\xF6" "gliche Anzahl an Definitionen \xFC" "berschritten";
constexpr char kAlreadyDefined[] = "Identifier ist bereits definiert";
constexpr char kUnknownIdent[] = "unbekannter Identifier";
constexpr char kBadFieldIndex[] = "illegaler Feldindex";
constexpr char kFieldAccess[] = "Feld-Zugriff fehlgeschlagen";
constexpr char kAssignFailed[] = "Zuweisung fehlgeschlagen";
constexpr char kReadOnlyField[] = "Zuweisung an schreibgesch\xFC" "tztes Feld";
constexpr char kNameTooLong[] = "Eingabe-Name zu lang";
constexpr char kStringTooLong[] = "Eingabe-String zu lang";
constexpr char kMissingQuote[] = "fehlendes Anf\xFC" "hrungszeichen am Stringende";
constexpr char kIllegalChar[] = "illegales Zeichen";
constexpr char kSyntax[] = "Syntax Fehler";
constexpr char kIllegalAssign[] = "illegale Zuweisung";
constexpr char kAssignExpected[] = "':=' Zuweisung";
constexpr char kThenExpected[] = "'dann' erwartet";
constexpr char kDoExpected[] = "'mache' erwartet";
constexpr char kUntilExpected[] = "'bis' erwartet";
constexpr char kSemicolonExpected[] = "';' erwartet";
constexpr char kColonExpected[] = "':' erwartet";
constexpr char kBraceExpected[] = "'}' erwartet";
constexpr char kParenExpected[] = "')' erwartet";
constexpr char kLBracketExpected[] = "'[' erwartet";
constexpr char kRBracketExpected[] = "']' erwartet";
constexpr char kParamListStart[] = "'(' als Anfang der Parameterliste erwartet";
constexpr char kParamExpected[] = "',' bzw. Parameter erwartet";
constexpr char kParamListEnd[] = "')' als Ende der Parameterliste erwartet";
constexpr char kUserAbort[] = "Abbruch durch Benutzer!";
}  // namespace

// The order is the numbering: kBadFieldIndex opens the fifth row of four, so it is number 4 * 4 +
// 1 = 17, at index 16. The array size is fixed by ErrorCount, so a forgotten entry would still
// compile, move the later texts down and leave a null pointer at the end, which elsewhere means
// success.
const char* const QX_ErrDefs::ErrorTexts[ErrorCount] = {
    kNoMemory,        kNoQuery,           kEmptyInput,       kNumArgExpected,
    kFloatDomain,     kFloatOverflow,     kFloatUnderflow,   kDivByZero,
    kArithmetic,      kIntOverflow,       kStrArgExpected,   kVarExpected,
    kVarNameExpected, kTooManyDefs,       kAlreadyDefined,   kUnknownIdent,
    kBadFieldIndex,   kFieldAccess,       kAssignFailed,     kReadOnlyField,
    kNameTooLong,     kStringTooLong,     kMissingQuote,     kIllegalChar,
    kSyntax,          kIllegalAssign,     kAssignExpected,   kThenExpected,
    kDoExpected,      kUntilExpected,     kSemicolonExpected, kColonExpected,
    kBraceExpected,   kParenExpected,     kLBracketExpected, kRBracketExpected,
    kParamListStart,  kParamExpected,     kParamListEnd,     kUserAbort,
};

// These definitions follow the order of the table, which lets the two be checked side by side. All
// have the same type, so the compiler would not notice two swapped names.
const char* const QX_ErrDefs::errNoMemory = kNoMemory;
const char* const QX_ErrDefs::errNoQuery = kNoQuery;
const char* const QX_ErrDefs::errEmptyInput = kEmptyInput;
const char* const QX_ErrDefs::errNumArgExpected = kNumArgExpected;
const char* const QX_ErrDefs::errFloatDomain = kFloatDomain;
const char* const QX_ErrDefs::errFloatOverflow = kFloatOverflow;
const char* const QX_ErrDefs::errFloatUnderflow = kFloatUnderflow;
const char* const QX_ErrDefs::errDivByZero = kDivByZero;
const char* const QX_ErrDefs::errArithmetic = kArithmetic;
const char* const QX_ErrDefs::errIntOverflow = kIntOverflow;
const char* const QX_ErrDefs::errStrArgExpected = kStrArgExpected;
const char* const QX_ErrDefs::errVarExpected = kVarExpected;
const char* const QX_ErrDefs::errVarNameExpected = kVarNameExpected;
const char* const QX_ErrDefs::errTooManyDefs = kTooManyDefs;
const char* const QX_ErrDefs::errAlreadyDefined = kAlreadyDefined;
const char* const QX_ErrDefs::errUnknownIdent = kUnknownIdent;
// The built-in functions give this for more than a field number out of range: FeldInhalt also when
// the field cannot be read, FeldNr when no identifier matches, and GeheZu for record number 0.
const char* const QX_ErrDefs::errBadFieldIndex = kBadFieldIndex;
const char* const QX_ErrDefs::errFieldAccess = kFieldAccess;
// GeheZu returns this when the record being left cannot be written back.
const char* const QX_ErrDefs::errAssignFailed = kAssignFailed;
const char* const QX_ErrDefs::errReadOnlyField = kReadOnlyField;
const char* const QX_ErrDefs::errNameTooLong = kNameTooLong;
const char* const QX_ErrDefs::errStringTooLong = kStringTooLong;
const char* const QX_ErrDefs::errMissingQuote = kMissingQuote;
const char* const QX_ErrDefs::errIllegalChar = kIllegalChar;
const char* const QX_ErrDefs::errSyntax = kSyntax;
const char* const QX_ErrDefs::errIllegalAssign = kIllegalAssign;
const char* const QX_ErrDefs::errAssignExpected = kAssignExpected;
const char* const QX_ErrDefs::errThenExpected = kThenExpected;
const char* const QX_ErrDefs::errDoExpected = kDoExpected;
const char* const QX_ErrDefs::errUntilExpected = kUntilExpected;
const char* const QX_ErrDefs::errSemicolonExpected = kSemicolonExpected;
const char* const QX_ErrDefs::errColonExpected = kColonExpected;
const char* const QX_ErrDefs::errBraceExpected = kBraceExpected;
const char* const QX_ErrDefs::errParenExpected = kParenExpected;
const char* const QX_ErrDefs::errLBracketExpected = kLBracketExpected;
const char* const QX_ErrDefs::errRBracketExpected = kRBracketExpected;
const char* const QX_ErrDefs::errParamListStart = kParamListStart;
const char* const QX_ErrDefs::errParamExpected = kParamExpected;
const char* const QX_ErrDefs::errParamListEnd = kParamListEnd;
// AbbruchMitEscape returns this like any other error, so a calculation stops at that record and
// the records before it keep their changes.
const char* const QX_ErrDefs::errUserAbort = kUserAbort;
