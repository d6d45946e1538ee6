// Symbol tables of the calculation language.
//
// Every name a statement may use is a QX_Symbol of a QX_DataBase: keywords and
// math names (kind = their token code, data null), fields, host functions and
// variables (kinds below, data their entry). There is one table per statement
// (512 buckets) and the program-wide GlobalSymbolTable() (256 buckets), which
// holds the keywords and the variables declared "global" and is never
// destroyed. A lookup searches the table and then the global table; every
// defining operation with the global flag set works on the global table.
//
// Symbols, entries and name copies come from the table's pool and live as
// long as the table. Keyword names are not copied: their texts must outlive
// the global table.
#pragma once

#include <cstdint>

#include "calc/ErrDefs.h"
#include "calc/MemPool.h"

class QX_Expression;

// Kinds of the names that are not keywords; also their token codes.
struct QX_SymKind {
    enum : uint16_t { Field = 0x1000, Function = 0x2000, Variable = 0x4000 };
};

// Callback of a host-defined function: sets *result to its result text (kept
// by the callback side; null counts as "") and returns 0 or an error text.
// The first n argument texts are the call's arguments, the others null.
typedef const char* (*QX_Callback)(const char** result, void* context,
                                   const char* arg1, const char* arg2,
                                   const char* arg3, const char* arg4);

struct QX_Symbol {
    QX_Symbol* next;   // next symbol of the same bucket
    uint16_t hash;     // QX_DataBase::Hash of the name
    uint16_t kind;     // token code of a keyword, or a QX_SymKind
    const char* name;
    void* data;        // the entry of a function, variable or field; else null
};

struct QX_FunctionEntry {
    QX_FunctionEntry* next;
    const char* name;
    QX_Callback callback;
    void* context;      // handed to the callback
    uint16_t argCount;  // 0 to 4
};

struct QX_VariableEntry {
    QX_VariableEntry* next;
    const char* name;
    QX_Expression* value;  // a QX_NumExpr or QX_StrExpr, owned by the entry
};

struct QX_FieldEntry {
    QX_FieldEntry* next;
    const char* name;
    uint16_t index;  // 0 to 63
};

class QX_DataBase : public QX_Utilities {
public:
    static constexpr int FieldSlots = 64;  // field indexes 0 to 63
    static constexpr int MaxArgCount = 4;

    // bucketCount must be a power of two.
    QX_DataBase(uint16_t bucketCount, uint16_t segmentSize);
    // Deletes the variables' values and frees the pool.
    ~QX_DataBase();
    QX_DataBase(const QX_DataBase&) = delete;
    QX_DataBase& operator=(const QX_DataBase&) = delete;

    // "Identifier ist bereits definiert" when Find knows the name;
    // "Speicherreservierung fehlgeschlagen" when the pool is exhausted.
    // A call node has room for MaxArgCount arguments: a larger argCount is
    // refused with "')' als Ende der Parameterliste erwartet".
    const char* DefineFunction(const char* name, bool global, QX_Callback callback,
                               void* context, uint16_t argCount);
    // As DefineFunction; an index outside 0 to 63: "illegaler Feldindex".
    const char* DefineField(const char* name, bool global, int index);
    // Searches this table only: a symbol of the name that is no variable gives
    // "Variablen-Name erwartet"; an existing variable gets the new value (its
    // old value is deleted, its entry kept). On success the table owns value;
    // on an error it stays the caller's. *entry receives the variable's entry.
    const char* DefineVariable(const char* name, bool global, QX_Expression* value,
                               QX_VariableEntry** entry = nullptr);
    // The symbol of the name in this table (kind and data unchanged when it
    // exists), or null when the pool is exhausted. name is not copied.
    QX_Symbol* Enter(const char* name, bool global, uint16_t kind, void* data);
    // This table first, then the global table; null when neither has it.
    QX_Symbol* Find(const char* name) const;

    // h = (h + c) * 21163 modulo 65536 over the name's bytes taken as signed
    // 8-bit values, from h = 0.
    static uint16_t Hash(const char* name);

    uint16_t FunctionCount() const { return functionCount_; }
    uint16_t VariableCount() const { return variableCount_; }
    uint16_t FieldCount() const { return fieldCount_; }
    uint16_t SymbolCount() const { return symbolCount_; }
    uint16_t BucketCount() const { return bucketCount_; }
    const QX_FunctionEntry* Functions() const { return functions_; }
    const QX_FieldEntry* Fields() const { return fields_; }

private:
    QX_Symbol* FindHere(const char* name, uint16_t hash) const;
    const char* CopyName(const char* name, const char** copy);
    template <class Entry> Entry* NewEntry();
    const char* CheckNewName(const char* name) const;

    QX_FunctionEntry* functions_ = nullptr;  // newest first
    QX_VariableEntry* variables_ = nullptr;
    QX_FieldEntry* fields_ = nullptr;
    QX_Symbol** buckets_;                    // hash chains, newest first
    uint16_t functionCount_ = 0;
    uint16_t variableCount_ = 0;
    uint16_t fieldCount_ = 0;
    uint16_t symbolCount_ = 0;
    uint16_t bucketCount_;
    MemStack pool_;
};

// The program-wide table (256 buckets), built on first use before anything
// else needs it and never destroyed.
QX_DataBase& GlobalSymbolTable();

// For tests: replaces the global table by a new empty one, dropping its
// keywords and global variables. No statement compiled before may be used
// afterwards; the next scanner construction enters the keywords again.
void ResetGlobalSymbolTable();
