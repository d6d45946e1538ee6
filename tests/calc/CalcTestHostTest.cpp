/*
 * Runs the calculation test host by itself, with no statement compiled or evaluated. The fixture
 * puts three slots in use and has the host enter its names in a symbol table. From there the tests
 * take two paths: they call the field operations on the host directly, or find a function's entry
 * in the table and invoke its callback with the context stored there. Both paths end in the same
 * host object, whose counters and call log are then compared.
 */
#include <gtest/gtest.h>

#include "CalcTestHost.h"
#include "calc/Scanner.h"

namespace {

using E = QX_ErrDefs;

// The name must already be defined, since the result of Find is dereferenced without a check.
// Arguments left out reach the callback as null and appear as "-" in the log.
const char* Call(CalcTestHost& host, QX_DataBase& table, const char* name, const char** result,
                 const char* a1 = nullptr, const char* a2 = nullptr, const char* a3 = nullptr,
                 const char* a4 = nullptr)
{
    auto* entry = static_cast<QX_FunctionEntry*>(table.Find(name)->data);
    return entry->callback(result, entry->context, a1, a2, a3, a4);
}

class TestHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetGlobalSymbolTable();
        QX_Scanner scanner(&table);
        host.SetField(0, "Meier", "Name");
        host.SetField(1, "12", "Zahl", false);
        // In use but unnamed: an empty text is still a text, so slot 5 can be read and assigned
        // although DefineNames passes it over.
        host.SetField(5, "");
        ASSERT_EQ(host.DefineNames(table), nullptr);
    }
    void TearDown() override { ResetGlobalSymbolTable(); }

    CalcTestHost host;
    QX_DataBase table{512, 1024};
};

TEST_F(TestHost, FieldsKeepTheFieldContract)
{
    const char* text = "stale";
    EXPECT_EQ(host.GetFieldValue(&text, 0), nullptr);
    EXPECT_STREQ(text, "Meier");
    // text still points to "Meier" from the read before, so the null below shows that a failed
    // read clears it.
    EXPECT_EQ(host.GetFieldValue(&text, 2), E::errBadFieldIndex);
    EXPECT_EQ(text, nullptr);
    // The slots run from 0 to 63, so 64 is the first index out of range.
    EXPECT_EQ(host.GetFieldValue(&text, 64), E::errBadFieldIndex);
    EXPECT_EQ(host.SetFieldValue(1, "13"), E::errReadOnlyField);
    EXPECT_EQ(host.Field(1), "12");
    EXPECT_EQ(host.SetFieldValue(9, "x"), E::errBadFieldIndex);
    char buffer[] = "neu";
    EXPECT_EQ(host.SetFieldValue(5, buffer), nullptr);
    buffer[0] = 'X';  // the host copied the text
    EXPECT_EQ(host.Field(5), "neu");
    EXPECT_EQ(host.Reads(0), 1);
    EXPECT_EQ(host.Writes(5), 1);
    // The refused assignment of "13" above must not count as a write.
    EXPECT_EQ(host.Writes(1), 0);
}

TEST_F(TestHost, NamesAreDefined)
{
    EXPECT_EQ(table.Find("Name")->kind, QX_SymKind::Field);
    EXPECT_EQ(static_cast<QX_FieldEntry*>(table.Find("Zahl")->data)->index, 1);
    // Three slots are in use, but only "Name" and "Zahl" carry names.
    EXPECT_EQ(table.FieldCount(), 2);
    EXPECT_EQ(table.FunctionCount(), CalcTestHost::Functions().size());
    EXPECT_EQ(static_cast<QX_FunctionEntry*>(table.Find("Vier")->data)->argCount, 4);
}

TEST_F(TestHost, FunctionsLogTheirCalls)
{
    const char* result = nullptr;
    EXPECT_EQ(Call(host, table, "Eins", &result), nullptr);
    EXPECT_STREQ(result, "1");
    EXPECT_EQ(Call(host, table, "Leer", &result), nullptr);
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(Call(host, table, "Zaehler", &result), nullptr);
    // Keeps the pointer, not a copy, so the next call can be shown to reuse the same buffer.
    const char* first = result;
    EXPECT_STREQ(first, "1");
    EXPECT_EQ(Call(host, table, "Zaehler", &result), nullptr);
    EXPECT_EQ(result, first);  // one buffer, overwritten
    EXPECT_STREQ(result, "2");
    EXPECT_EQ(Call(host, table, "Echo", &result, "hallo"), nullptr);
    EXPECT_STREQ(result, "hallo");
    EXPECT_EQ(Call(host, table, "Fehler", &result, "x"), E::errUserAbort);
    EXPECT_EQ(Call(host, table, "Paar", &result, "a", "b"), nullptr);
    EXPECT_STREQ(result, "a|b");
    EXPECT_EQ(Call(host, table, "Vier", &result, "1", "2", "3", "4"), nullptr);
    EXPECT_STREQ(result, "1|2|3|4");
    // The log holds the failing call too, and both calls of Zaehler, in the order they were made.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"Eins(-,-,-,-)", "Leer(-,-,-,-)", "Zaehler(-,-,-,-)",
                                                     "Zaehler(-,-,-,-)", "Echo(hallo,-,-,-)",
                                                     "Fehler(x,-,-,-)", "Paar(a,b,-,-)",
                                                     "Vier(1,2,3,4)"}));
}

}  // namespace
