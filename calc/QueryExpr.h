// The calculation language's facade: one object compiles one statement text
// (a query or a calculation) and evaluates it as often as its host wants,
// for example once per record.
//
// The host defines its names (fields, functions, constants) before compiling
// and reaches into the evaluation only through the two field operations,
// which a host overrides. Every operation returns null for success or one of
// the fixed error texts; nothing is thrown.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>

#include "calc/ErrDefs.h"
#include "calc/SymbolTable.h"

class QX_Expression;
class QX_Parser;

class QueryExpr : public QX_ErrDefs {
public:
    // A per-statement symbol table (512 buckets, pool segments of 1024
    // bytes) and the parser; constructing the parser's scanner enters the
    // keywords into the global table. No tree.
    QueryExpr();
    // Virtual, so that a host deleted through this type is destroyed whole.
    virtual ~QueryExpr();
    QueryExpr(const QueryExpr&) = delete;
    QueryExpr& operator=(const QueryExpr&) = delete;

    // Deletes the current tree and parses text. On failure there is no tree,
    // and GetErrorPosition and GetErrorText tell where. Names defined by the
    // host and variables declared by earlier compilations stay defined.
    const char* Compile(const char* text);
    // The truth of the statement's value: a number other than 0, a text that
    // is not empty; a statement that yields no value is false. Without a
    // tree: "keine gültige Abfrage definiert". Statements executed before an
    // error keep their effects.
    const char* Evaluate(bool& truth);
    // The statement's value as a new text: a number written with "%.18Lg",
    // a text copied, no value the empty text.
    const char* EvaluateText(std::unique_ptr<char[]>& text);

    // After a failed compilation: the offset of the token in error in the
    // statement text, and that token's text.
    uint32_t GetErrorPosition() const;
    const char* GetErrorText() const;

    // Names, with the symbol table's errors. The hosts pass global = false:
    // what they define belongs to this statement.
    const char* DefineField(const char* name, bool global, int index);
    const char* DefineFunction(const char* name, bool global, QX_Callback callback, void* context,
                               uint16_t argCount);
    // The variable's value refers to text without copying it: text must stay
    // valid as long as the variable keeps that value.
    const char* DefineTextVariable(const char* name, bool global, const char* text);
    const char* DefineNumberVariable(const char* name, bool global, double value);

    // Deletes the tree.
    void Clear();
    // Writes the tree as indented lines at level 1.
    void Print(std::ostream& out) const;

    // Field n (0 to 63) of the current record as a text that the host keeps
    // valid at least until the next assignment to that field or the next
    // record; null counts as "". The default fails.
    virtual const char* GetFieldValue(const char** text, uint16_t index);
    // Assigns a text to field n; the host copies it. The default fails.
    virtual const char* SetFieldValue(uint16_t index, const char* text);

private:
    const char* EvaluateTree(std::unique_ptr<QX_Expression>& value);

    std::unique_ptr<QX_DataBase> symbols_;
    std::unique_ptr<QX_Parser> parser_;
    std::unique_ptr<QX_Expression> tree_;
};
