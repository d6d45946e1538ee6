/*
 * Compiles one statement into a tree and evaluates that tree on demand, reporting failures as
 * returned error texts. The symbol table, filled through the Define calls, is shared with the
 * parser, so names have to be defined before the text that uses them is compiled. Compile replaces
 * the tree; Evaluate and EvaluateText both run it through EvaluateTree and differ only in how they
 * convert the resulting value. Running out of memory while parsing or evaluating is caught here
 * and becomes errNoMemory.
 */
#include "calc/QueryExpr.h"

#include <cstring>
#include <new>
#include <ostream>

#include "calc/Parser.h"
#include "calc/Statements.h"

QueryExpr::QueryExpr()
    : symbols_(std::make_unique<QX_DataBase>(512, 1024)),
      parser_(std::make_unique<QX_Parser>(symbols_.get(), this)) {}

// The tree refers to the table's variables: it goes first.
QueryExpr::~QueryExpr() {
    tree_.reset();
    // The parser was built on a plain pointer to the table, so it has to go before the table does.
    parser_.reset();
    symbols_.reset();
}

const char* QueryExpr::Compile(const char* text) {
    tree_.reset();
    try {
        QX_Expression* tree = nullptr;
        const char* error = parser_->Parse(text, &tree);
        // Taken over before the error is returned, so whatever tree Parse handed out has an owner;
        // if it set none, tree_ stays empty.
        tree_.reset(tree);
        return error;
    } catch (const std::bad_alloc&) {
        return errNoMemory;
    }
}

const char* QueryExpr::EvaluateTree(std::unique_ptr<QX_Expression>& value) {
    if (!tree_) return errNoQuery;
    try {
        return QX_EvaluateStatement(tree_.get(), value);
    } catch (const std::bad_alloc&) {
        return errNoMemory;
    }
}

const char* QueryExpr::Evaluate(bool& truth) {
    truth = false;
    QX_Owned value;
    if (const char* error = EvaluateTree(value)) return error;
    truth = ValueIsTrue(value.get());
    return nullptr;
}

const char* QueryExpr::EvaluateText(std::unique_ptr<char[]>& text) {
    text.reset();
    QX_Owned value;
    if (const char* error = EvaluateTree(value)) return error;
    try {
        if (const QX_StrExpr* str = AsStrValue(value.get())) {
            // make_unique zeroes the array, so the extra byte is already the terminator: "abc"
            // gets 4 bytes, 3 are copied and the last stays 0.
            text = std::make_unique<char[]>(str->Length() + 1);
            std::memcpy(text.get(), str->Text(), str->Length());
        } else if (const QX_NumExpr* num = AsNumValue(value.get())) {
            text = std::make_unique<char[]>(NumberTextSize);
            NumberToText(num->Number(), text.get());
        } else {
            // One zeroed byte is the empty text, so success never leaves the caller with null.
            text = std::make_unique<char[]>(1);
        }
    } catch (const std::bad_alloc&) {
        return errNoMemory;
    }
    return nullptr;
}

uint32_t QueryExpr::GetErrorPosition() const {
    return parser_->Token().position;
}

const char* QueryExpr::GetErrorText() const {
    return parser_->Token().text;
}

const char* QueryExpr::DefineField(const char* name, bool global, int index) {
    return symbols_->DefineField(name, global, index);
}

const char* QueryExpr::DefineFunction(const char* name, bool global, QX_Callback callback, void* context,
                                      uint16_t argCount) {
    return symbols_->DefineFunction(name, global, callback, context, argCount);
}

const char* QueryExpr::DefineTextVariable(const char* name, bool global, const char* text) {
    QX_StrExpr* value = new (std::nothrow) QX_StrExpr(text, 1);
    if (!value) return errNoMemory;
    const char* error = symbols_->DefineVariable(name, global, value);
    // The table owns the value only once it has accepted the name; after an error it is still ours
    // to delete.
    if (error) delete value;
    return error;
}

const char* QueryExpr::DefineNumberVariable(const char* name, bool global, double number) {
    QX_NumExpr* value = new (std::nothrow) QX_NumExpr(number);
    if (!value) return errNoMemory;
    const char* error = symbols_->DefineVariable(name, global, value);
    if (error) delete value;
    return error;
}

void QueryExpr::Clear() {
    tree_.reset();
}

void QueryExpr::Print(std::ostream& out) const {
    if (tree_) tree_->Print(out, 1);
}

const char* QueryExpr::GetFieldValue(const char** text, uint16_t) {
    *text = nullptr;
    return errFieldAccess;
}

const char* QueryExpr::SetFieldValue(uint16_t, const char*) {
    return errAssignFailed;
}
