/*
 * Checks how names are stored and found in the symbol tables. Each QX_DataBase holds its own
 * symbols and shares one global table; a lookup tries its own table first and then the global one.
 * Keywords live in the global table, entered by the constructor of a scanner, so the fixture
 * resets that table and then makes a scanner before each test. Definitions report a conflict as an
 * error and leave the table as it was.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "calc/Scanner.h"
#include "calc/SymbolTable.h"
#include "calc/Values.h"

namespace {

using E = QX_ErrDefs;

// Used for its address only: the tests compare the stored pointer and never call it.
const char* Callback(const char** result, void*, const char*, const char*, const char*, const char*)
{
    *result = "";
    return nullptr;
}

class SymbolTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalSymbolTable();
        // Needed only for its constructor. The keywords stay in the global table after this local
        // object is gone.
        QX_Scanner scanner(&table);  // enters the keywords
    }
    void TearDown() override { ResetGlobalSymbolTable(); }

    QX_DataBase table{512, 1024};
};

// The bucket is the low bits of the hash: 21195 & 511 is 203 for 512 buckets, and 51705 gives 505
// there but 249 with 256. The name with a byte above 127 pins a value that must not depend on
// whether plain char is signed. The empty name hashes to 0.
TEST_F(SymbolTable, HashOfTheExamples)
{
    struct Case {
        const char* name;
        uint16_t hash;
    } cases[] = {{"a", 21195}, {"PI", 1171}, {"und", 51705}, {"\xE4", 62796}, {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(QX_DataBase::Hash(c.name), c.hash) << c.name;
    EXPECT_EQ(QX_DataBase::Hash("a") & 511, 203);
    EXPECT_EQ(QX_DataBase::Hash("PI") & 511, 147);
    EXPECT_EQ(QX_DataBase::Hash("und") & 511, 505);
    EXPECT_EQ(QX_DataBase::Hash("und") & 255, 249);
}

// The kind of a keyword symbol is its token code, so these numbers must agree with the codes the
// scanner returns. Keywords have no entry behind them, hence the null data.
TEST_F(SymbolTable, KeywordsAreInTheGlobalTableWithTheirTokenCodes)
{
    struct Case {
        const char* name;
        uint16_t kind;
    } cases[] = {
        {"Feld", 5},   {"und", 12},     {"oder", 13},      {"nicht", 14},  {"abs", 40},
        {"acos", 41},  {"asin", 42},    {"atan", 43},      {"ceil", 44},   {"cosh", 45},
        {"cos", 46},   {"exp", 47},     {"floor", 48},     {"log10", 49},  {"log", 50},
        {"mod", 51},   {"pow", 52},     {"sinh", 53},      {"sin", 54},    {"sqrt", 55},
        {"tanh", 56},  {"tan", 57},     {"wenn", 61},      {"dann", 62},   {"sonst", 63},
        {"global", 68}, {"var", 69},    {"solange", 70},   {"mache", 71},  {"wiederhole", 72},
        {"bis", 73},
    };
    for (const Case& c : cases) {
        QX_Symbol* symbol = table.Find(c.name);
        ASSERT_NE(symbol, nullptr) << c.name;
        EXPECT_EQ(symbol->kind, c.kind) << c.name;
        EXPECT_EQ(symbol->data, nullptr);
        EXPECT_EQ(GlobalSymbolTable().Find(c.name), symbol);
    }
    // The keywords were found through this table but are not stored in it; all 31 are in the
    // global one.
    EXPECT_EQ(table.SymbolCount(), 0);
    EXPECT_EQ(GlobalSymbolTable().SymbolCount(), 31);
    // Names are case-sensitive.
    EXPECT_EQ(table.Find("Wenn"), nullptr);
    EXPECT_EQ(table.Find("UND"), nullptr);
}

// Every new scanner enters the keywords again. They must neither be duplicated nor move, because
// symbol pointers handed out earlier still refer to them.
TEST_F(SymbolTable, EnteringTheKeywordsAgainChangesNothing)
{
    QX_Symbol* before = table.Find("wenn");
    QX_DataBase other(512, 1024);
    QX_Scanner second(&other);
    EXPECT_EQ(other.Find("wenn"), before);
    EXPECT_EQ(GlobalSymbolTable().SymbolCount(), 31);
}

// For a known name, the new kind and data are ignored without an error: the second call passes 9,
// but the symbol keeps 7. A caller has to check the kind of the symbol it gets back.
TEST_F(SymbolTable, EnterReturnsAnExistingSymbolUnchanged)
{
    QX_Symbol* symbol = table.Enter("name", false, 7, nullptr);
    ASSERT_NE(symbol, nullptr);
    int data = 0;
    EXPECT_EQ(table.Enter("name", false, 9, &data), symbol);
    EXPECT_EQ(symbol->kind, 7);
    EXPECT_EQ(symbol->data, nullptr);
    EXPECT_EQ(table.SymbolCount(), 1);
    QX_Symbol* global = table.Enter("elsewhere", true, 3, nullptr);
    EXPECT_EQ(GlobalSymbolTable().Find("elsewhere"), global);
    EXPECT_EQ(table.SymbolCount(), 1);
}

// A name can have one meaning only, whichever kind took it first. Keywords count as taken although
// they sit in the global table and the new definition is not global.
TEST_F(SymbolTable, NamesTakenByKeywordsOrDefinitionsCannotBeDefinedAgain)
{
    int context = 0;
    ASSERT_EQ(table.DefineFunction("AktDatum", false, Callback, &context, 0), nullptr);
    ASSERT_EQ(table.DefineField("Name", false, 3), nullptr);
    const char* taken[] = {"und", "sin", "global", "AktDatum", "Name"};
    for (const char* name : taken) {
        EXPECT_EQ(table.DefineFunction(name, false, Callback, nullptr, 1), E::errAlreadyDefined) << name;
        EXPECT_EQ(table.DefineField(name, false, 1), E::errAlreadyDefined) << name;
    }
    // The refused attempts must not leave entries behind, so each count stays at the one
    // successful definition.
    EXPECT_EQ(table.FunctionCount(), 1);
    EXPECT_EQ(table.FieldCount(), 1);
    EXPECT_EQ(table.Find("Name")->kind, QX_SymKind::Field);
}

TEST_F(SymbolTable, DefinitionsFillTheirEntries)
{
    int context = 0;
    ASSERT_EQ(table.DefineFunction("Meldungsfenster", false, Callback, &context, 1), nullptr);
    ASSERT_EQ(table.DefineField("Vorname", false, 63), nullptr);
    QX_Symbol* function = table.Find("Meldungsfenster");
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(function->kind, QX_SymKind::Function);
    auto* f = static_cast<QX_FunctionEntry*>(function->data);
    // The symbol points straight at the table's own entry, which is the first one here.
    EXPECT_EQ(f, table.Functions());
    EXPECT_EQ(f->callback, &Callback);
    EXPECT_EQ(f->context, &context);
    EXPECT_EQ(f->argCount, 1);
    EXPECT_STREQ(f->name, "Meldungsfenster");
    // Compares pointers on purpose: the symbol and the entry share one copy of the name.
    EXPECT_EQ(function->name, f->name);

    auto* field = static_cast<QX_FieldEntry*>(table.Find("Vorname")->data);
    EXPECT_EQ(field->index, 63);
    EXPECT_EQ(field, table.Fields());
}

TEST_F(SymbolTable, NameIsCopiedIntoThePool)
{
    std::string name = "Nachname";
    ASSERT_EQ(table.DefineField(name.c_str(), false, 0), nullptr);
    // Changing the caller's string must not rename the field, so callers may pass temporary names.
    name[0] = 'X';
    ASSERT_NE(table.Find("Nachname"), nullptr);
    EXPECT_EQ(table.Find("Xachname"), nullptr);
}

// Valid indexes run from 0 to 63. A refused definition must not enter its name either, or the name
// would count as taken afterwards.
TEST_F(SymbolTable, FieldIndexOutsideTheSlots)
{
    EXPECT_EQ(table.DefineField("a", false, 64), E::errBadFieldIndex);
    EXPECT_EQ(table.DefineField("b", false, -1), E::errBadFieldIndex);
    EXPECT_EQ(table.Find("a"), nullptr);
    EXPECT_EQ(table.DefineField("c", false, 0), nullptr);
}

// Four is the number of text arguments in the callback's signature.
TEST_F(SymbolTable, FunctionsTakeAtMostFourArguments)
{
    EXPECT_EQ(table.DefineFunction("f4", false, Callback, nullptr, 4), nullptr);
    EXPECT_EQ(table.DefineFunction("f5", false, Callback, nullptr, 5), E::errParamListEnd);
    EXPECT_EQ(table.Find("f5"), nullptr);
}

// The entry keeps its address while its value is exchanged, here even from a number to a text.
// Whoever holds the entry pointer therefore sees the new value.
TEST_F(SymbolTable, RedefiningAVariableReplacesItsValueAndKeepsTheEntry)
{
    QX_VariableEntry* first = nullptr;
    ASSERT_EQ(table.DefineVariable("x", false, new QX_NumExpr(1), &first), nullptr);
    ASSERT_NE(first, nullptr);
    QX_VariableEntry* second = nullptr;
    ASSERT_EQ(table.DefineVariable("x", false, new QX_StrExpr("zwei", 0), &second), nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(table.VariableCount(), 1);
    ASSERT_NE(AsStrValue(first->value), nullptr);
    EXPECT_STREQ(AsStrValue(first->value)->Text(), "zwei");
    EXPECT_EQ(table.Find("x")->kind, QX_SymKind::Variable);
}

TEST_F(SymbolTable, VariableNameHeldAsSomethingElse)
{
    ASSERT_EQ(table.DefineField("Name", false, 1), nullptr);
    // A failed definition leaves the value with the caller, so the unique_ptr keeps it and passes
    // only the plain pointer. Both calls below fail and can use the same object.
    auto value = std::make_unique<QX_NumExpr>(1);
    EXPECT_EQ(table.DefineVariable("Name", false, value.get()), E::errVarNameExpected);
    // Nor can a keyword become a global variable.
    EXPECT_EQ(table.DefineVariable("wenn", true, value.get()), E::errVarNameExpected);
    EXPECT_EQ(table.VariableCount(), 0);
}

TEST_F(SymbolTable, GlobalFlagDefinesInTheGlobalTable)
{
    QX_VariableEntry* entry = nullptr;
    ASSERT_EQ(table.DefineVariable("g", true, new QX_NumExpr(7), &entry), nullptr);
    EXPECT_EQ(table.VariableCount(), 0);
    EXPECT_EQ(GlobalSymbolTable().VariableCount(), 1);
    // A table created after the definition still finds g, and gets the same entry, not a copy.
    QX_DataBase other(512, 1024);
    QX_Symbol* symbol = other.Find("g");
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->data, entry);
    // A global variable's name cannot become a field or function.
    EXPECT_EQ(other.DefineField("g", false, 1), E::errAlreadyDefined);
    ASSERT_EQ(table.DefineField("Global", true, 2), nullptr);
    EXPECT_EQ(GlobalSymbolTable().FieldCount(), 1);
}

// Both variables exist side by side. The first table finds its own v with 2, while a table without
// a v of its own still reaches the global one.
TEST_F(SymbolTable, PerStatementVariableHidesAGlobalOne)
{
    QX_VariableEntry* global = nullptr;
    QX_VariableEntry* local = nullptr;
    ASSERT_EQ(table.DefineVariable("v", true, new QX_NumExpr(1), &global), nullptr);
    ASSERT_EQ(table.DefineVariable("v", false, new QX_NumExpr(2), &local), nullptr);
    EXPECT_NE(global, local);
    EXPECT_EQ(table.Find("v")->data, local);
    QX_DataBase other(512, 1024);
    EXPECT_EQ(other.Find("v")->data, global);
}

TEST_F(SymbolTable, NamesAreCaseSensitive)
{
    ASSERT_EQ(table.DefineField("Name", false, 1), nullptr);
    ASSERT_EQ(table.DefineField("name", false, 2), nullptr);
    EXPECT_EQ(static_cast<QX_FieldEntry*>(table.Find("Name")->data)->index, 1);
    EXPECT_EQ(static_cast<QX_FieldEntry*>(table.Find("name")->data)->index, 2);
}

TEST_F(SymbolTable, ChainsHoldNamesOfOneBucket)
{
    // More names than buckets: every one is still found.
    QX_DataBase small(4, 1024);
    // With 50 names in 4 buckets, at least one chain holds 13 or more, so lookup has to compare
    // names and not just buckets. The remainder keeps the index in the allowed range should the
    // count be raised.
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(small.DefineField(("f" + std::to_string(i)).c_str(), false, i % 64), nullptr);
    for (int i = 0; i < 50; ++i) {
        QX_Symbol* symbol = small.Find(("f" + std::to_string(i)).c_str());
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(static_cast<QX_FieldEntry*>(symbol->data)->index, i % 64);
    }
    EXPECT_EQ(small.SymbolCount(), 50);
}

// The table accepts longer names than the scanner can read. With its terminator the longest one
// takes 65532 bytes, a multiple of 4. One more character makes 65533, which rounds up to 65536 and
// no longer fits in 16 bits, so it is refused as out of memory.
TEST_F(SymbolTable, LongNamesAndTheLimitOfANameCopy)
{
    std::string name(1100, 'n');
    ASSERT_EQ(table.DefineField(name.c_str(), false, 1), nullptr);
    EXPECT_NE(table.Find(name.c_str()), nullptr);
    std::string longest(65531, 'm');
    EXPECT_EQ(table.DefineField(longest.c_str(), false, 2), nullptr);
    std::string tooLong(65532, 'l');
    EXPECT_EQ(table.DefineField(tooLong.c_str(), false, 3), E::errNoMemory);
    EXPECT_EQ(table.DefineFunction(tooLong.c_str(), false, Callback, nullptr, 0), E::errNoMemory);
    auto value = std::make_unique<QX_NumExpr>(1);
    EXPECT_EQ(table.DefineVariable(tooLong.c_str(), false, value.get()), E::errNoMemory);
}

}  // namespace
