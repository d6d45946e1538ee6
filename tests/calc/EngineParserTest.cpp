// Parser trees (through the tree printer) and the error, its position and
// its token for every kind of faulty statement.
#include "EngineFixture.h"

#include <string>

#include "calc/Parser.h"

namespace {

using E = QX_ErrDefs;

// A statement and the complete printout of its tree, compared as one string, so indentation and
// line ends count too.
struct TreeCase {
    const char* statement;
    const char* tree;  // printed at level 1
};

// Operands are converted only where their type is not already right: in 2 * a the variable gets a
// tonum because its type can change at run time, the literal does not. A field already counts as
// text, so Name & 1 converts only the number. Comparisons and conditions take operands
// unconverted. Signs before numbers are folded, so -(5) prints num(-5) and --2 prints num(2), and
// @2.9 is cut to field 2. Empty blocks leave no node, yet "x := 1; {}" keeps a seq with a single
// child.
const TreeCase kTreeCases[] = {
    {"x := 2 * a;",
     "  ass(\n    var('x')\n    mul(\n      num(2)\n      tonum(\n        var('a')\n      )\n    )\n  )\n"},
    {"2 + 3 * 4;", "  add(\n    num(2)\n    mul(\n      num(3)\n      num(4)\n    )\n  )\n"},
    {"10 - 4 - 3;", "  sub(\n    sub(\n      num(10)\n      num(4)\n    )\n    num(3)\n  )\n"},
    {"8 / 2 * 2;", "  mul(\n    div(\n      num(8)\n      num(2)\n    )\n    num(2)\n  )\n"},
    {"Name & 1;", "  &(\n    @(0)\n    tostr(\n      num(1)\n    )\n  )\n"},
    {"1; 2; 3;", "  seq(\n    seq(\n      num(1)\n      num(2)\n    )\n    num(3)\n  )\n"},
    {"{ 1; } { 2; }", "  seq(\n    num(1)\n    num(2)\n  )\n"},
    {"x := 1; {}", "  seq(\n    ass(\n      var('x')\n      num(1)\n    )\n  )\n"},
    {"{} {} 7;", "  num(7)\n"},
    {"wenn a = 1 dann b := 2; sonst b := 3;",
     "  cond(\n    eq(\n      var('a')\n      num(1)\n    )\n    ass(\n      var('b')\n      num(2)\n    )\n"
     "    ass(\n      var('b')\n      num(3)\n    )\n  )\n"},
    {"wenn 1 dann wenn 2 dann 3; sonst 4;",
     "  cond(\n    num(1)\n    cond(\n      num(2)\n      num(3)\n      num(4)\n    )\n  )\n"},
    {"solange a mache { }", "  while(\n    var('a')\n  )\n"},
    {"wiederhole x := x + 1; bis x > 10;",
     "  repeat(\n    ass(\n      var('x')\n      add(\n        tonum(\n          var('x')\n        )\n        num(1)\n"
     "      )\n    )\n    gt(\n      var('x')\n      num(10)\n    )\n  )\n"},
    {"x := y := 1;", "  ass(\n    var('x')\n    ass(\n      var('y')\n      num(1)\n    )\n  )\n"},
    {"1 ? \"a\" : \"b\";", "  if(\n    num(1)\n    str(\"a\",0)\n    str(\"b\",0)\n  )\n"},
    {"Feld[1 + 1] := ^\"a\";",
     "  ass(\n    field (\n      add(\n        num(1)\n        num(1)\n      )\n    )\n    upcase(\n      str(\"a\",0)\n    )\n  )\n"},
    {"nicht #$@2;", "  not(\n    tonum(\n      tostr(\n        @(2)\n      )\n    )\n  )\n"},
    {"^a;", "  upcase(\n    tostr(\n      var('a')\n    )\n  )\n"},
    {"sqrt(4) - mod(7, 2) * pow(2, 3);",
     "  sub(\n    sqrt(\n      num(4)\n    )\n    mul(\n      mod(\n        num(7)\n        num(2)\n      )\n"
     "      pow(\n        num(2)\n        num(3)\n      )\n    )\n  )\n"},
    {"Paar(1, \"b\");", "  fnc 'Paar' (\n    tostr(\n      num(1)\n    )\n    str(\"b\",0)\n  )\n"},
    {"Eins;", "  fnc 'Eins' (\n  )\n"},
    {"1 < 2 und 3 >= 4 oder 5 <> 6;",
     "  or(\n    and(\n      lt(\n        num(1)\n        num(2)\n      )\n      ge(\n        num(3)\n        num(4)\n      )\n"
     "    )\n    ne(\n      num(5)\n      num(6)\n    )\n  )\n"},
    {"a <= 1 oder b = 2;",
     "  or(\n    le(\n      var('a')\n      num(1)\n    )\n    eq(\n      var('b')\n      num(2)\n    )\n  )\n"},
    {"\"a\" *= b;", "  search(\n    str(\"a\",0)\n    tostr(\n      var('b')\n    )\n  )\n"},
    {"-(5) * --2;", "  mul(\n    num(-5)\n    num(2)\n  )\n"},
    {"#1 + $2;", "  add(\n    tonum(\n      num(1)\n    )\n    tonum(\n      tostr(\n        num(2)\n      )\n    )\n  )\n"},
    {"var z := 1;", "  ass(\n    var('z')\n    num(1)\n  )\n"},
    {"global var g := 1;", "  ass(\n    var('g')\n    num(1)\n  )\n"},
    {"@63 & @2.9;", "  &(\n    @(63)\n    @(2)\n  )\n"},
};

class EngineTree : public EngineTest, public ::testing::WithParamInterface<TreeCase> {};

// A statement that does not compile shows up as "error: ..." in place of the tree, so the mismatch
// itself tells what went wrong.
TEST_P(EngineTree, PrintsAsExpected) {
    EXPECT_EQ(Tree(GetParam().statement), GetParam().tree) << GetParam().statement;
}

INSTANTIATE_TEST_SUITE_P(Table, EngineTree, ::testing::ValuesIn(kTreeCases));

struct ErrorCase {
    const char* statement;
    const char* error;
    // Offset from 0 of the token at which parsing stopped, not of the construct it belongs to. At
    // the end of the input it equals the length of the statement: "a = 1" gives 5.
    uint32_t position;
    // Text of that token, empty at the end of the input. An unclosed text is given without its
    // opening quote, though the position points at the quote.
    const char* token;
};

// The error is often noticed one token late. In "-(2 * 3);" the minus accepts only a number, which
// is known once the parenthesis is closed, so the position is 8, the semicolon. Comparisons do not
// chain: "a < b < c;" is complete after b, and the second "<" at 6 stands where a semicolon
// should. Eins takes no parameters and therefore no parentheses, hence the error at 4. A constant
// index such as @64 is refused while compiling, whereas Feld[64] compiles and fails when
// evaluated.
const ErrorCase kErrorCases[] = {
    {"", E::errEmptyInput, 0, ""},
    {"   ", E::errEmptyInput, 3, ""},
    {"a = 1", E::errSemicolonExpected, 5, ""},
    {"a < b < c;", E::errSemicolonExpected, 6, "<"},
    {"x := 1 y := 2;", E::errSemicolonExpected, 7, "y"},
    {"a = 1;;", E::errSyntax, 6, ";"},
    {"1 := x;", E::errIllegalAssign, 2, ":="},
    {"a + 1 := x;", E::errIllegalAssign, 6, ":="},
    {"Eins();", E::errSemicolonExpected, 4, "("},
    {"Paar(1);", E::errParamExpected, 6, ")"},
    {"Echo(\"a\", \"b\");", E::errParamListEnd, 8, ","},
    {"Echo 1;", E::errParamListStart, 5, "1"},
    {"sqrt 4;", E::errParamListStart, 5, "4"},
    {"mod(1);", E::errParamExpected, 5, ")"},
    {"sqrt(1, 2);", E::errParamListEnd, 6, ","},
    {"-PI;", E::errNumArgExpected, 3, ";"},
    {"-a;", E::errNumArgExpected, 2, ";"},
    {"-(2 * 3);", E::errNumArgExpected, 8, ";"},
    {"@64;", E::errBadFieldIndex, 1, "64"},
    {"@3000000000;", E::errIntOverflow, 1, "3000000000"},
    {"@(1);", E::errNumArgExpected, 1, "("},
    {"global x := 1;", E::errVarExpected, 7, "x"},
    {"global 5;", E::errVarExpected, 7, "5"},
    {"var sin := 1;", E::errVarNameExpected, 4, "sin"},
    {"var Name := 1;", E::errVarNameExpected, 4, "Name"},
    {"var Eins := 1;", E::errVarNameExpected, 4, "Eins"},
    {"var 5 := 1;", E::errVarNameExpected, 4, "5"},
    {"var ! := 1;", E::errIllegalChar, 4, "!"},
    {"var x 1;", E::errAssignExpected, 6, "1"},
    {"var x := ;", E::errSyntax, 9, ";"},
    {"{ a := 1;", E::errBraceExpected, 9, ""},
    {"{ { a := 1; }", E::errBraceExpected, 13, ""},
    {"wenn a dann", E::errSyntax, 11, ""},
    {"wenn a b := 1;", E::errThenExpected, 7, "b"},
    {"wenn a dann 1; sonst", E::errSyntax, 20, ""},
    {"solange a b := 1;", E::errDoExpected, 10, "b"},
    {"wiederhole a := 1; a > 1;", E::errUntilExpected, 19, "a"},
    {"wiederhole a := 1; bis a > 1", E::errSemicolonExpected, 28, ""},
    {"a ? 1 2;", E::errColonExpected, 6, "2"},
    {"(1;", E::errParenExpected, 2, ";"},
    {"Feld 1;", E::errLBracketExpected, 5, "1"},
    {"Feld[1;", E::errRBracketExpected, 6, ";"},
    {"unbekannt;", E::errUnknownIdent, 0, "unbekannt"},
    {"a := unbekannt;", E::errUnknownIdent, 5, "unbekannt"},
    {"a := \"abc", E::errMissingQuote, 5, "abc"},
    {"a ! 1;", E::errIllegalChar, 2, "!"},
    {"x := 1e5000;", E::errFloatOverflow, 5, "1e5000"},
    {";", E::errSyntax, 0, ";"},
    {")", E::errSyntax, 0, ")"},
    {"}", E::errSyntax, 0, "}"},
    {"dann;", E::errSyntax, 0, "dann"},
    {"sonst 1;", E::errSyntax, 0, "sonst"},
    {"a := * 2;", E::errSyntax, 5, "*"},
    {"1 +;", E::errSyntax, 3, ";"},
    {"? 1 : 2;", E::errSyntax, 0, "?"},
};

class EngineParseError : public EngineTest, public ::testing::WithParamInterface<ErrorCase> {};

// Checks the state after a failed compile as well as the error: position and token must describe
// the failure, and no tree may be left to evaluate.
TEST_P(EngineParseError, ReportsErrorPositionAndToken) {
    const ErrorCase& c = GetParam();
    EXPECT_EQ(query->Compile(c.statement), c.error) << c.statement;
    EXPECT_EQ(query->GetErrorPosition(), c.position) << c.statement;
    EXPECT_STREQ(query->GetErrorText(), c.token) << c.statement;
    // Starts as true so that the last check proves Evaluate sets it to false even when it returns
    // an error.
    bool truth = true;
    EXPECT_EQ(query->Evaluate(truth), QX_ErrDefs::errNoQuery) << c.statement;
    EXPECT_FALSE(truth);
}

INSTANTIATE_TEST_SUITE_P(Table, EngineParseError, ::testing::ValuesIn(kErrorCases));

TEST_F(EngineTest, VariableOfAFailedDeclarationStaysDefined) {
    // The name is entered before the parser reaches the missing value. The second statement would
    // otherwise end in errUnknownIdent; instead it compiles and reads 0.
    EXPECT_EQ(query->Compile("var neu := ;"), QX_ErrDefs::errSyntax);
    EXPECT_EQ(Run("neu;").text, "0");
}

// Compiling succeeds because empty blocks are valid, but there is nothing to evaluate. A caller
// therefore cannot take a null result from Compile as a promise that Evaluate will work.
TEST_F(EngineTest, EmptyBlocksAloneCompileToNoTree) {
    EXPECT_EQ(query->Compile("{}"), nullptr);
    EXPECT_EQ(query->Compile("{ {} } {}"), nullptr);
    bool truth = true;
    EXPECT_EQ(query->Evaluate(truth), QX_ErrDefs::errNoQuery);
}

// Nesting is limited so that neither the parser nor the evaluation can
// exhaust the stack; sequences of statements are not nesting.
std::string Repeated(const std::string& part, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += part;
    return text;
}

TEST_F(EngineTest, DeepNestingIsRefusedAtTheLimit) {
    // Ordinary nesting well below the limit has to keep working, so a lower limit would show up
    // here.
    EXPECT_EQ(Run((Repeated("(", 150) + "1" + Repeated(")", 150) + ";").c_str()).text, "1");
    const std::string deep = Repeated("(", 100000) + "1" + Repeated(")", 100000) + ";";
    EXPECT_EQ(query->Compile(deep.c_str()), QX_ErrDefs::errNoMemory);
    // Each parenthesis is one byte, so a small position shows that the parser gave up near the
    // limit and did not first descend through all 100000.
    EXPECT_LT(query->GetErrorPosition(), 1000u);
    // Each prefix nests through a different construct: operators, blocks, conditions, loops and
    // chained assignments. The blocks are never closed, so the depth error must also come before
    // any complaint about a missing brace.
    for (const char* part : {"nicht ", "-", "{", "wenn 1 dann ", "solange 0 mache ", "x := "}) {
        const std::string text = Repeated(part, 100000) + "1;";
        EXPECT_EQ(query->Compile(text.c_str()), QX_ErrDefs::errNoMemory) << part;
    }
}

// A chain without parentheses still builds a deep tree, since each operator takes the whole chain
// before it as its left operand. Its length therefore has to count towards the limit, which the
// last line checks with 100000 operators.
TEST_F(EngineTest, LongChainsOfOperatorsWorkUpToTheLimit) {
    EXPECT_EQ(Run(("0" + Repeated(" + 1", 1500) + ";").c_str()).text, "1500");
    EXPECT_EQ(Run(("1" + Repeated(" und 1", 1500) + ";").c_str()).text, "1");
    EXPECT_EQ(Run(("\"\"" + Repeated(" & \"a\"", 1500) + ";").c_str()).text, Repeated("a", 1500));
    EXPECT_EQ(query->Compile(("0" + Repeated(" + 1", 100000) + ";").c_str()), QX_ErrDefs::errNoMemory);
}

TEST_F(EngineTest, NestingAtTheLimitEvaluates) {
    // A statement and its expression take two levels of nesting.
    const int room = QX_Parser::MaxDepth - 2 * QX_Parser::NestingCost;
    // Each operator in the chain takes one level, so exactly room of them fit and one more is
    // refused. The sum of that many ones is room itself.
    EXPECT_EQ(Run(("0" + Repeated(" + 1", room) + ";").c_str()).text, std::to_string(room));
    EXPECT_EQ(query->Compile(("0" + Repeated(" + 1", room + 1) + ";").c_str()), QX_ErrDefs::errNoMemory);
    // Each nicht flips the truth value: an odd number of them turns 1 into 0, an even number gives
    // 1 again.
    EXPECT_EQ(Run((Repeated("nicht ", room) + "1;").c_str()).text, room % 2 ? "0" : "1");
    // A parenthesis costs NestingCost levels instead of one. The division drops the remainder, so
    // one more pair no longer fits: with a room of 10 and a cost of 4, two pairs would use 8 and a
    // third would need 12.
    const int parentheses = room / QX_Parser::NestingCost;
    EXPECT_EQ(Run((Repeated("(", parentheses) + "1" + Repeated(")", parentheses) + ";").c_str()).text, "1");
    EXPECT_EQ(query->Compile((Repeated("(", parentheses + 1) + "1" + Repeated(")", parentheses + 1) + ";").c_str()),
              QX_ErrDefs::errNoMemory);
}

TEST_F(EngineTest, LongSequencesCompileEvaluatePrintAndDelete) {
    // The tree grows one seq level per statement, yet must not run into the nesting limit. Code
    // that walks or deletes it by recursing once per statement would need 200000 stack frames. x
    // starts at 0, so the result equals the number of statements run.
    const std::string text = Repeated("x := x + 1; ", 200000);
    EXPECT_EQ(Run(text.c_str()).text, "200000");
    std::ostringstream out;
    // The statement text is a temporary that is gone before Print runs, so the tree must not
    // depend on it.
    ASSERT_EQ(query->Compile(Repeated("1; ", 3).c_str()), nullptr);
    query->Print(out);
    // Sequences lean to the left: the first two statements form the inner seq and the third is
    // added around it.
    EXPECT_EQ(out.str(), "  seq(\n    seq(\n      num(1)\n      num(1)\n    )\n    num(1)\n  )\n");
}

}  // namespace
