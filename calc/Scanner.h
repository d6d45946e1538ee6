// The scanner of the calculation language: cuts a statement text into tokens.
//
// The scanner knows no keyword by itself: its construction enters the
// keywords and math names into the global symbol table, and from then on a
// keyword is a name whose symbol kind is the keyword's token code. Names are
// looked up in the scanner's table, then in the global table.
#pragma once

#include <cstddef>
#include <cstdint>

#include "calc/ErrDefs.h"
#include "calc/SymbolTable.h"

// Token codes. Names have the kind of their symbol as code: a keyword its
// code below, a field, function or variable name FieldName, FunctionName or
// VariableName. Codes 6 to 9, 17, 18, 32, 36, 38, 39, 58 and 59 are unused.
struct QX_Tok {
    enum : uint16_t {
        End = 0,          // the terminating zero byte
        Error = 1,        // the token's error tells why
        Number = 2,
        Text = 3,         // "..."
        At = 4,           // @
        Feld = 5,         // Feld
        Question = 10,    // ?
        Colon = 11,       // :
        And = 12,         // und
        Or = 13,          // oder
        Not = 14,         // nicht
        Minus = 15,       // -
        Plus = 16,        // +
        Less = 19,        // <
        LessEqual = 20,   // <=
        Equal = 21,       // =
        NotEqual = 22,    // <>
        GreaterEqual = 23,// >=
        Greater = 24,     // >
        Contains = 25,    // *=
        Upcase = 26,      // ^
        ToNumber = 27,    // #
        ToText = 28,      // $
        LParen = 29,      // (
        RParen = 30,      // )
        LBrace = 31,      // {
        RBrace = 33,      // }
        LBracket = 34,    // [
        RBracket = 35,    // ]
        Comma = 37,       // ,
        Abs = 40, Acos = 41, Asin = 42, Atan = 43, Ceil = 44, Cosh = 45,
        Cos = 46, Exp = 47, Floor = 48, Log10 = 49, Log = 50, Mod = 51,
        Pow = 52, Sinh = 53, Sin = 54, Sqrt = 55, Tanh = 56, Tan = 57,
        FirstMath = Abs, LastMath = Tan,
        Semicolon = 60,   // ;
        Wenn = 61,
        Dann = 62,
        Sonst = 63,
        Assign = 64,      // :=
        Times = 65,       // *
        Divide = 66,      // /
        Concat = 67,      // &
        Global = 68,
        Var = 69,
        Solange = 70,
        Mache = 71,
        Wiederhole = 72,
        Bis = 73,
        FieldName = QX_SymKind::Field,
        FunctionName = QX_SymKind::Function,
        VariableName = QX_SymKind::Variable,
    };
};

// The spelling of a math name by its token code (FirstMath..LastMath).
const char* QX_MathName(uint16_t code);

struct QX_Token {
    // A name, text or number of 1023 or more characters is an error; its
    // first 1023 characters are kept.
    static constexpr size_t TextSize = 1024;

    uint16_t code = QX_Tok::End;
    const char* error = nullptr;  // null when the token is valid
    uint32_t position = 0;        // offset of the first character in the statement
    uint16_t length = 0;          // characters in text
    QX_Symbol* symbol = nullptr;  // for a name that was found
    long double number = 0;       // for a number
    char text[TextSize] = {};     // the token's characters, zero-terminated
};

class QX_Scanner : public QX_Utilities {
public:
    // Enters the keywords into the global table (only the first construction
    // adds them; their texts are loaded from the string table once).
    explicit QX_Scanner(QX_DataBase* symbolTable);

    // Scanning starts at the beginning of text (zero-terminated).
    void SetText(const char* text) { start = current = text; }

    // Reads the next token; returns 0 or its error (token.error). At the end
    // of the text it keeps returning the end token.
    const char* NextToken(QX_Token& token);

protected:
    QX_DataBase* symbolTable;  // the statement's table
    const char* start = "";    // first character of the statement text
    const char* current = "";  // next character to read

private:
    void ScanName(QX_Token& token);
    void ScanText(QX_Token& token);
    void ScanNumber(QX_Token& token);
    void ScanOperator(QX_Token& token);
    void ScanIllegal(QX_Token& token);
    void Fail(QX_Token& token, const char* error);
};
