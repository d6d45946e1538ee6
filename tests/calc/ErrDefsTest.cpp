/*
 * Pins the error messages by content, by order and by address. The first test walks the message
 * table, the list of expected texts and the list of named constants with one index, so all three
 * must keep the same order. The others check that no two messages share an address and that
 * umlauts take one byte. Addresses matter because an error is passed around as a pointer to its
 * text and compared as such.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "calc/ErrDefs.h"

namespace {

// The forty texts in their fixed order, Windows-1252.
const char* const kExpected[QX_ErrDefs::ErrorCount] = {
    "Speicherreservierung fehlgeschlagen",
    "keine g\xFCltige Abfrage definiert",
    "leerer Eingabestring",
    "numerisches Argument erwartet",
    "Gleitkomma-Argument nicht im erlaubten Bereich",
    "Gleitkomma-Wertebereich \xFC" "berschritten",
    "Gleitkomma-Wertebereich unterschritten",
    "Division durch 0",
    "Arithmetischer Fehler",
    "Integer-Wertebereich \xFC" "berschritten",
    "String-Argument erwartet",
    "'var' erwartet",
    "Variablen-Name erwartet",
    "maximal m\xF6gliche Anzahl an Definitionen \xFC" "berschritten",
    "Identifier ist bereits definiert",
    "unbekannter Identifier",
    "illegaler Feldindex",
    "Feld-Zugriff fehlgeschlagen",
    "Zuweisung fehlgeschlagen",
    "Zuweisung an schreibgesch\xFCtztes Feld",
    "Eingabe-Name zu lang",
    "Eingabe-String zu lang",
    "fehlendes Anf\xFChrungszeichen am Stringende",
    "illegales Zeichen",
    "Syntax Fehler",
    "illegale Zuweisung",
    "':=' Zuweisung",
    "'dann' erwartet",
    "'mache' erwartet",
    "'bis' erwartet",
    "';' erwartet",
    "':' erwartet",
    "'}' erwartet",
    "')' erwartet",
    "'[' erwartet",
    "']' erwartet",
    "'(' als Anfang der Parameterliste erwartet",
    "',' bzw. Parameter erwartet",
    "')' als Ende der Parameterliste erwartet",
    "Abbruch durch Benutzer!",
};

// The named constants in the same order.
const char* const* const kNamed[QX_ErrDefs::ErrorCount] = {
    &QX_ErrDefs::errNoMemory,          &QX_ErrDefs::errNoQuery,
    &QX_ErrDefs::errEmptyInput,        &QX_ErrDefs::errNumArgExpected,
    &QX_ErrDefs::errFloatDomain,       &QX_ErrDefs::errFloatOverflow,
    &QX_ErrDefs::errFloatUnderflow,    &QX_ErrDefs::errDivByZero,
    &QX_ErrDefs::errArithmetic,        &QX_ErrDefs::errIntOverflow,
    &QX_ErrDefs::errStrArgExpected,    &QX_ErrDefs::errVarExpected,
    &QX_ErrDefs::errVarNameExpected,   &QX_ErrDefs::errTooManyDefs,
    &QX_ErrDefs::errAlreadyDefined,    &QX_ErrDefs::errUnknownIdent,
    &QX_ErrDefs::errBadFieldIndex,     &QX_ErrDefs::errFieldAccess,
    &QX_ErrDefs::errAssignFailed,      &QX_ErrDefs::errReadOnlyField,
    &QX_ErrDefs::errNameTooLong,       &QX_ErrDefs::errStringTooLong,
    &QX_ErrDefs::errMissingQuote,      &QX_ErrDefs::errIllegalChar,
    &QX_ErrDefs::errSyntax,            &QX_ErrDefs::errIllegalAssign,
    &QX_ErrDefs::errAssignExpected,    &QX_ErrDefs::errThenExpected,
    &QX_ErrDefs::errDoExpected,        &QX_ErrDefs::errUntilExpected,
    &QX_ErrDefs::errSemicolonExpected, &QX_ErrDefs::errColonExpected,
    &QX_ErrDefs::errBraceExpected,     &QX_ErrDefs::errParenExpected,
    &QX_ErrDefs::errLBracketExpected,  &QX_ErrDefs::errRBracketExpected,
    &QX_ErrDefs::errParamListStart,    &QX_ErrDefs::errParamExpected,
    &QX_ErrDefs::errParamListEnd,      &QX_ErrDefs::errUserAbort,
};

// A new message needs an entry at the same index in both lists above. Both arrays are sized by
// ErrorCount, so a forgotten entry compiles and leaves a null pointer at the end, which the loop
// would dereference in kNamed. Texts with an umlaut before a letter from a to f are split into two
// literals, since a hex escape swallows every hex digit that follows it.
TEST(ErrDefs, TextsAreTheFixedOnesInOrder)
{
    for (int i = 0; i < QX_ErrDefs::ErrorCount; ++i) {
        // Failures are reported with numbers from 1, so index 0 shows up as message 1.
        SCOPED_TRACE(i + 1);
        EXPECT_STREQ(QX_ErrDefs::ErrorTexts[i], kExpected[i]);
        // The table and the named constant are one pointer, so callers may
        // compare addresses.
        EXPECT_EQ(QX_ErrDefs::ErrorTexts[i], *kNamed[i]);
    }
}

// Two messages at one address could not be told apart by callers that compare pointers. This could
// happen if two entries had the same wording, because a compiler may merge equal literals.
TEST(ErrDefs, EveryTextHasItsOwnAddress)
{
    std::set<const char*> addresses(std::begin(QX_ErrDefs::ErrorTexts), std::end(QX_ErrDefs::ErrorTexts));
    // The set drops repeated pointers, so its size reaches ErrorCount only if every address is
    // different.
    EXPECT_EQ(addresses.size(), size_t(QX_ErrDefs::ErrorCount));
}

TEST(ErrDefs, UmlautsAreSingleAnsiBytes)
{
    // "Gleitkomma-Wertebereich überschritten": 37 bytes in Windows-1252.
    EXPECT_EQ(std::strlen(QX_ErrDefs::errFloatOverflow), 37u);
    // The prefix "Gleitkomma-Wertebereich " has 24 characters, which puts the umlaut at index 24.
    // In UTF-8 it would take two bytes and the length would be 38. The cast is needed where plain
    // char is signed, as the byte would otherwise compare as -4.
    EXPECT_EQ(static_cast<unsigned char>(QX_ErrDefs::errFloatOverflow[24]), 0xFC);
}

}  // namespace
