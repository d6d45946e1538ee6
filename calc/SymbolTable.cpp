/*
 * Keeps names in hash chains and their entries in lists, with both taken from the table's pool. A
 * defining method checks the name, allocates the entry, copies the name, enters the symbol and
 * only then fills and links the entry, so a failure on the way leaves no symbol behind. Calls with
 * the global flag are passed on to the global table with the flag cleared, and lookups fall back
 * to that table.
 */
#include "calc/SymbolTable.h"

#include <cassert>
#include <cstring>
#include <new>

#include "calc/Values.h"

namespace {

// Pieces of the pool are kept aligned for the pointers they hold.
constexpr size_t kPieceAlign = alignof(void*);

// Rounds up to the next multiple of the alignment, which must be a power of two: with 8, a size of
// 13 gives (13 + 7) & ~7 = 16.
constexpr size_t PieceSize(size_t size)
{
    return (size + kPieceAlign - 1) & ~(kPieceAlign - 1);
}

// A name copy takes its length plus the terminator, rounded up; as such
// copies are at most 65535 bytes, a name of 65532 or more characters cannot
// be copied.
constexpr size_t kMaxNameLength = 65531;

// Set to null before any initializer runs, so a static object elsewhere may call
// GlobalSymbolTable() at any point of the start-up.
QX_DataBase* g_globalTable = nullptr;

}  // namespace

QX_DataBase& GlobalSymbolTable()
{
    if (g_globalTable == nullptr)
        g_globalTable = new QX_DataBase(256, 1024);
    return *g_globalTable;
}

// References obtained from GlobalSymbolTable() before this call dangle afterwards.
void ResetGlobalSymbolTable()
{
    delete g_globalTable;
    g_globalTable = new QX_DataBase(256, 1024);
}

// Built before the program's main function runs.
static const bool g_globalTableBuilt = (GlobalSymbolTable(), true);

QX_DataBase::QX_DataBase(uint16_t bucketCount, uint16_t segmentSize)
    : buckets_(new (std::nothrow) QX_Symbol*[bucketCount]()),
      bucketCount_(bucketCount),
      pool_(segmentSize, 0)
{
    // The bucket is picked with hash & (bucketCount - 1), which reaches every bucket only for a
    // power of two. If the bucket array could not be allocated, buckets_ is null: lookups then
    // find nothing here and Enter returns null.
    assert(bucketCount != 0 && (bucketCount & (bucketCount - 1)) == 0);
}

QX_DataBase::~QX_DataBase()
{
    // The values are separate heap objects that the pool knows nothing of. They must go while the
    // entries can still be read, before pool_ is destroyed.
    for (QX_VariableEntry* entry = variables_; entry != nullptr; entry = entry->next)
        delete entry->value;
    delete[] buckets_;
    // The pool frees every symbol, entry and name copy at once.
}

// For "a" this gives 97 * 21163 modulo 65536 = 21195, which is bucket 203 of 256. The cast to
// signed char makes bytes above 127 count the same whether plain char is signed or not, and the
// unsigned factor lets the product wrap without undefined behaviour.
uint16_t QX_DataBase::Hash(const char* name)
{
    uint16_t h = 0;
    for (const char* p = name; *p != '\0'; ++p)
        h = static_cast<uint16_t>((h + static_cast<signed char>(*p)) * 21163u);
    return h;
}

QX_Symbol* QX_DataBase::FindHere(const char* name, uint16_t hash) const
{
    if (buckets_ == nullptr)
        return nullptr;
    // Names match byte for byte: case counts, and no locale may call two
    // different names equal.
    for (QX_Symbol* symbol = buckets_[hash & (bucketCount_ - 1)]; symbol != nullptr;
         symbol = symbol->next)
        if (symbol->hash == hash && std::strcmp(symbol->name, name) == 0)
            return symbol;
    return nullptr;
}

// One hash serves both tables, as it does not depend on the bucket count. A name in this table
// hides the same name in the global one.
QX_Symbol* QX_DataBase::Find(const char* name) const
{
    uint16_t hash = Hash(name);
    if (QX_Symbol* symbol = FindHere(name, hash))
        return symbol;
    return GlobalSymbolTable().FindHere(name, hash);
}

// The symbol keeps the name pointer itself, so the text must live as long as the table; the
// defining methods pass a pool copy. An existing symbol is returned even if its kind differs from
// the one asked for.
QX_Symbol* QX_DataBase::Enter(const char* name, bool global, uint16_t kind, void* data)
{
    if (global)
        return GlobalSymbolTable().Enter(name, false, kind, data);
    uint16_t hash = Hash(name);
    if (QX_Symbol* symbol = FindHere(name, hash))
        return symbol;
    if (buckets_ == nullptr)
        return nullptr;
    auto* symbol = static_cast<QX_Symbol*>(pool_.Alloc(PieceSize(sizeof(QX_Symbol))));
    if (symbol == nullptr)
        return nullptr;
    // A reference to the bucket's slot: the new symbol takes the old head as its next before the
    // slot is overwritten.
    QX_Symbol*& head = buckets_[hash & (bucketCount_ - 1)];
    *symbol = QX_Symbol{head, hash, kind, name, data};
    head = symbol;
    ++symbolCount_;
    return symbol;
}

const char* QX_DataBase::CopyName(const char* name, const char** copy)
{
    size_t length = std::strlen(name);
    if (length > kMaxNameLength)
        return errNoMemory;
    auto* text = static_cast<char*>(pool_.Alloc(PieceSize(length + 1)));
    if (text == nullptr)
        return errNoMemory;
    std::memcpy(text, name, length + 1);
    *copy = text;
    return nullptr;
}

template <class Entry>
Entry* QX_DataBase::NewEntry()
{
    // The pool's memory is zero-filled: the entry starts with every member 0.
    return static_cast<Entry*>(pool_.Alloc(PieceSize(sizeof(Entry))));
}

const char* QX_DataBase::DefineFunction(const char* name, bool global, QX_Callback callback,
                                        void* context, uint16_t argCount)
{
    if (global)
        return GlobalSymbolTable().DefineFunction(name, false, callback, context, argCount);
    if (argCount > MaxArgCount)
        return errParamListEnd;
    // Find also sees the global table, so a statement cannot redefine a keyword or a global name.
    // In a global definition this runs on the global table and does not notice names of a
    // statement's own table.
    if (Find(name) != nullptr)
        return errAlreadyDefined;
    auto* entry = NewEntry<QX_FunctionEntry>();
    const char* copy = nullptr;
    // Pieces already taken stay in the pool unused until the table is destroyed.
    if (entry == nullptr || CopyName(name, &copy) != nullptr)
        return errNoMemory;
    if (Enter(copy, false, QX_SymKind::Function, entry) == nullptr)
        return errNoMemory;
    ++functionCount_;
    *entry = QX_FunctionEntry{functions_, copy, callback, context, argCount};
    functions_ = entry;
    return nullptr;
}

const char* QX_DataBase::DefineField(const char* name, bool global, int index)
{
    if (global)
        return GlobalSymbolTable().DefineField(name, false, index);
    if (Find(name) != nullptr)
        return errAlreadyDefined;
    // Checked before the cast to 16 bits, which would turn -1 into 65535.
    if (index < 0 || index >= FieldSlots)
        return errBadFieldIndex;
    auto* entry = NewEntry<QX_FieldEntry>();
    const char* copy = nullptr;
    if (entry == nullptr || CopyName(name, &copy) != nullptr)
        return errNoMemory;
    if (Enter(copy, false, QX_SymKind::Field, entry) == nullptr)
        return errNoMemory;
    ++fieldCount_;
    *entry = QX_FieldEntry{fields_, copy, static_cast<uint16_t>(index)};
    fields_ = entry;
    return nullptr;
}

const char* QX_DataBase::DefineVariable(const char* name, bool global, QX_Expression* value,
                                        QX_VariableEntry** entryOut)
{
    if (global)
        return GlobalSymbolTable().DefineVariable(name, false, value, entryOut);
    QX_VariableEntry* entry = nullptr;
    // Unlike the other definitions this skips the global table, so a statement's variable may hide
    // a global name.
    if (QX_Symbol* symbol = FindHere(name, Hash(name))) {
        if (symbol->kind != QX_SymKind::Variable)
            return errVarNameExpected;
        entry = static_cast<QX_VariableEntry*>(symbol->data);
        // The value passed in must not be the one the entry already holds, as that is deleted
        // here. The entry keeps its address, so pointers to it stay valid and see the new value.
        delete entry->value;
    } else {
        entry = NewEntry<QX_VariableEntry>();
        const char* copy = nullptr;
        if (entry == nullptr || CopyName(name, &copy) != nullptr)
            return errNoMemory;
        if (Enter(copy, false, QX_SymKind::Variable, entry) == nullptr)
            return errNoMemory;
        ++variableCount_;
        *entry = QX_VariableEntry{variables_, copy, nullptr};
        variables_ = entry;
    }
    // Ownership passes only here, after the last step that can fail.
    entry->value = value;
    if (entryOut != nullptr)
        *entryOut = entry;
    return nullptr;
}
