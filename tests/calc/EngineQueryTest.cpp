// The facade: truth values, the Empty and Compiled states, variables that
// outlive a compilation or the object, and the default field operations.
#include "EngineFixture.h"

namespace {

// One row of the truth table: a complete statement list, ending in a semicolon, and the truth
// value its result must convert to.
struct TruthCase {
    const char* statement;
    bool truth;
};

// A number is true when it is not zero, so 0.001 counts as true. A text is true when it is not
// empty, so "0" is true although it reads as zero. An assignment yields the assigned value; a loop
// that never runs and a wenn without sonst whose condition fails are false.
const TruthCase kTruthCases[] = {
    {"x := 0;", false},
    {"x := 2;", true},
    {"\"a\";", true},
    {"\"\";", false},
    {"\"0\";", true},
    {"0.001;", true},
    {"solange 0 mache { }", false},
    {"wenn 0 dann 1;", false},
    {"Name = \"Meier\";", true},
    {"Name *= \"ei\" und #Betrag > 100 oder Zahl >= 5;", true},
    {"Ort = \"Haus\" und Betrag < 100;", false},
};

class EngineTruth : public EngineTest, public ::testing::WithParamInterface<TruthCase> {};

TEST_P(EngineTruth, EvaluatesToTruthValue) {
    ASSERT_EQ(query->Compile(GetParam().statement), nullptr) << GetParam().statement;
    // Starts as the opposite of the expected value, so an Evaluate that succeeds without writing
    // its result fails the test.
    bool truth = !GetParam().truth;
    ASSERT_EQ(query->Evaluate(truth), nullptr);
    EXPECT_EQ(truth, GetParam().truth) << GetParam().statement;
}

INSTANTIATE_TEST_SUITE_P(Table, EngineTruth, ::testing::ValuesIn(kTruthCases));

TEST_F(EngineTest, FailedCompilationRemovesThePreviousTree) {
    ASSERT_EQ(query->Compile("1;"), nullptr);
    // The tree of "1;" must be gone after this failure. If it survived, the evaluation below would
    // succeed with a stale result instead of reporting errNoQuery.
    EXPECT_EQ(query->Compile("1 +;"), QX_ErrDefs::errSyntax);
    std::unique_ptr<char[]> text;
    EXPECT_EQ(query->EvaluateText(text), QX_ErrDefs::errNoQuery);
    EXPECT_EQ(text, nullptr);
}

TEST_F(EngineTest, ClearRemovesTheTree) {
    ASSERT_EQ(query->Compile("1;"), nullptr);
    query->Clear();
    bool truth = true;
    EXPECT_EQ(query->Evaluate(truth), QX_ErrDefs::errNoQuery);
}

TEST_F(EngineTest, VariablesOfEarlierCompilationsStayDefined) {
    ASSERT_EQ(Run("var k := 7;").error, nullptr);
    EXPECT_EQ(Run("k * 2;").text, "14");
}

TEST_F(EngineTest, GlobalVariablesOutliveTheQueryAndAreSharedByAll) {
    // The third assignment fails before it stores anything, so g keeps the 2 from the second one.
    EXPECT_EQ(Run("global var g := 1; g := 2; g := 1/0;").error, QX_ErrDefs::errDivByZero);
    EXPECT_EQ(Run("g;").text, "2");

    CalcHostQuery<QueryExpr> other;
    std::unique_ptr<char[]> text;
    // Without the word global, var still reaches the existing global g: 2 + 1 is stored there, and
    // the first query then reads 3 as well.
    ASSERT_EQ(other.Compile("var g := g + 1; g;"), nullptr);
    ASSERT_EQ(other.EvaluateText(text), nullptr);
    EXPECT_STREQ(text.get(), "3");
    EXPECT_EQ(Run("g;").text, "3");

    // A per-statement variable of the same name hides the global one.
    CalcHostQuery<QueryExpr> hiding;
    ASSERT_EQ(hiding.DefineNumberVariable("g", false, 5), nullptr);
    ASSERT_EQ(hiding.Compile("g;"), nullptr);
    ASSERT_EQ(hiding.EvaluateText(text), nullptr);
    EXPECT_STREQ(text.get(), "5");
}

// The variable keeps the pointer, not a copy: a change made after Compile shows up in the result.
// The caller's buffer must therefore stay alive and in place while the variable can be evaluated.
TEST_F(EngineTest, TextVariableRefersToTheCallersText) {
    static char text[] = "alt";
    ASSERT_EQ(query->DefineTextVariable("T", false, text), nullptr);
    ASSERT_EQ(query->Compile("T;"), nullptr);
    text[0] = 'A';
    std::unique_ptr<char[]> result;
    ASSERT_EQ(query->EvaluateText(result), nullptr);
    EXPECT_STREQ(result.get(), "Alt");
}

TEST_F(EngineTest, DefinitionsPassOnTheSymbolTableErrors) {
    // A taken name gives errAlreadyDefined for a field but errVarNameExpected for a variable.
    // Index 64 is the first one past the allowed 0 to 63.
    EXPECT_EQ(query->DefineField("und", false, 1), QX_ErrDefs::errAlreadyDefined);
    EXPECT_EQ(query->DefineField("Neu", false, 64), QX_ErrDefs::errBadFieldIndex);
    EXPECT_EQ(query->DefineNumberVariable("Name", false, 1), QX_ErrDefs::errVarNameExpected);
    EXPECT_EQ(query->DefineTextVariable("Eins", false, "x"), QX_ErrDefs::errVarNameExpected);
}

// Positions count from 0, so the semicolon after 70000 blanks is at 70000. A 16-bit counter would
// wrap to 4464.
TEST_F(EngineTest, ErrorPositionCountsBeyond65535) {
    const std::string text = std::string(70000, ' ') + ";";
    EXPECT_EQ(query->Compile(text.c_str()), QX_ErrDefs::errSyntax);
    EXPECT_EQ(query->GetErrorPosition(), 70000u);
}

// Returns as many characters as its first argument says; numbers reach a callback as text. The
// static string keeps the result alive after the return, until the next call overwrites it.
const char* LongResult(const char** result, void*, const char* length, const char*, const char*, const char*) {
    static std::string text;
    text.assign(std::stoul(length), 'x');
    *result = text.c_str();
    return nullptr;
}

// The longest text has 65534 characters. Joining it with an empty text stays at the limit, while
// one more character makes 65535 and is refused, just like a function result of that length.
TEST_F(EngineTest, FunctionResultLongerThanATextIsRefused) {
    ASSERT_EQ(query->DefineFunction("Lang", false, LongResult, nullptr, 1), nullptr);
    EXPECT_EQ(Run("Lang(65534);").text.size(), 65534u);
    EXPECT_EQ(Run("Lang(65535);").error, QX_ErrDefs::errStringTooLong);
    EXPECT_EQ(Run("Lang(65534) & \"\";").error, nullptr);
    EXPECT_EQ(Run("Lang(65534) & \"x\";").error, QX_ErrDefs::errStringTooLong);
}

// Compile accepts both statements because a field is touched only during evaluation. Reading and
// assigning then fail with different errors.
TEST(EngineDefaultHost, FieldOperationsFail) {
    ResetGlobalSymbolTable();
    QueryExpr query;
    std::unique_ptr<char[]> text;
    ASSERT_EQ(query.Compile("@0;"), nullptr);
    EXPECT_EQ(query.EvaluateText(text), QX_ErrDefs::errFieldAccess);
    ASSERT_EQ(query.Compile("@0 := 1;"), nullptr);
    EXPECT_EQ(query.EvaluateText(text), QX_ErrDefs::errAssignFailed);
}

// The pointer has the base type, so reset needs a virtual destructor in QueryExpr to reach the
// derived part. Compiling first gives the object a tree to release.
TEST(EngineDefaultHost, DeletingThroughTheBaseDestroysTheHost) {
    ResetGlobalSymbolTable();
    std::unique_ptr<QueryExpr> query = std::make_unique<CalcHostQuery<QueryExpr>>();
    ASSERT_EQ(query->Compile("Feld[0];"), nullptr);
    query.reset();  // AddressSanitizer reports a leak or a mismatched delete otherwise
}

}  // namespace
