// The fixed error texts of the calculation language.
//
// Every operation of the language reports a failure by returning one of these
// pointers; a null pointer means success. Callers compare the pointers and
// show the texts, they never copy them, so each text exists exactly once.
// The texts are Windows-1252.
#pragma once

class QX_ErrDefs {
public:
    static constexpr int ErrorCount = 40;

    // All forty texts in their fixed order (number n is ErrorTexts[n - 1]).
    static const char* const ErrorTexts[ErrorCount];

    static const char* const errNoMemory;           //  1 "Speicherreservierung fehlgeschlagen"
    static const char* const errNoQuery;            //  2 "keine gültige Abfrage definiert"
    static const char* const errEmptyInput;         //  3 "leerer Eingabestring"
    static const char* const errNumArgExpected;     //  4 "numerisches Argument erwartet"
    static const char* const errFloatDomain;        //  5 "Gleitkomma-Argument nicht im erlaubten Bereich"
    static const char* const errFloatOverflow;      //  6 "Gleitkomma-Wertebereich überschritten"
    static const char* const errFloatUnderflow;     //  7 "Gleitkomma-Wertebereich unterschritten"
    static const char* const errDivByZero;          //  8 "Division durch 0"
    static const char* const errArithmetic;         //  9 "Arithmetischer Fehler"
    static const char* const errIntOverflow;        // 10 "Integer-Wertebereich überschritten"
    static const char* const errStrArgExpected;     // 11 "String-Argument erwartet"
    static const char* const errVarExpected;        // 12 "'var' erwartet"
    static const char* const errVarNameExpected;    // 13 "Variablen-Name erwartet"
    static const char* const errTooManyDefs;        // 14 "maximal mögliche Anzahl an Definitionen überschritten"
    static const char* const errAlreadyDefined;     // 15 "Identifier ist bereits definiert"
    static const char* const errUnknownIdent;       // 16 "unbekannter Identifier"
    static const char* const errBadFieldIndex;      // 17 "illegaler Feldindex"
    static const char* const errFieldAccess;        // 18 "Feld-Zugriff fehlgeschlagen"
    static const char* const errAssignFailed;       // 19 "Zuweisung fehlgeschlagen"
    static const char* const errReadOnlyField;      // 20 "Zuweisung an schreibgeschütztes Feld"
    static const char* const errNameTooLong;        // 21 "Eingabe-Name zu lang"
    static const char* const errStringTooLong;      // 22 "Eingabe-String zu lang"
    static const char* const errMissingQuote;       // 23 "fehlendes Anführungszeichen am Stringende"
    static const char* const errIllegalChar;        // 24 "illegales Zeichen"
    static const char* const errSyntax;             // 25 "Syntax Fehler"
    static const char* const errIllegalAssign;      // 26 "illegale Zuweisung"
    static const char* const errAssignExpected;     // 27 "':=' Zuweisung"
    static const char* const errThenExpected;       // 28 "'dann' erwartet"
    static const char* const errDoExpected;         // 29 "'mache' erwartet"
    static const char* const errUntilExpected;      // 30 "'bis' erwartet"
    static const char* const errSemicolonExpected;  // 31 "';' erwartet"
    static const char* const errColonExpected;      // 32 "':' erwartet"
    static const char* const errBraceExpected;      // 33 "'}' erwartet"
    static const char* const errParenExpected;      // 34 "')' erwartet"
    static const char* const errLBracketExpected;   // 35 "'[' erwartet"
    static const char* const errRBracketExpected;   // 36 "']' erwartet"
    static const char* const errParamListStart;     // 37 "'(' als Anfang der Parameterliste erwartet"
    static const char* const errParamExpected;      // 38 "',' bzw. Parameter erwartet"
    static const char* const errParamListEnd;       // 39 "')' als Ende der Parameterliste erwartet"
    static const char* const errUserAbort;          // 40 "Abbruch durch Benutzer!"
};

// Common base of the scanner, the symbol table, the expression nodes and the
// document binding.
class QX_Utilities : public QX_ErrDefs {};
