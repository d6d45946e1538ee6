// Evaluation of operators and statements: statement -> text of its value or
// the first error.
#include "EngineFixture.h"
#include "storage/utils/Host.h"

namespace {

using E = QX_ErrDefs;

// One row becomes one test. In the rows below, either text or error is set and the other is null,
// and the test looks at error first to choose what to check. A row with both set would have its
// text ignored; a row with neither would compare the result with a null pointer.
struct EvalCase {
    const char* statement;
    const char* text;   // expected text when error is null
    // Compared as a pointer, not letter by letter, so a row has to name the QX_ErrDefs constant
    // itself. A literal with the same wording could fail.
    const char* error;  // expected error, or null
};

// Each row gets its own fixture, so rows may assign variables and fields without affecting others;
// a, b, c, x and y start at 0. Truth depends on the type: the number 0 and the empty text are
// false, but the text "0" is true. In the last row x doubles each round: 15 rounds give 32768
// bytes, the 16th would give 65536 and fails. In texts with \xFC the next character must not be a
// hex digit, or C++ reads it as part of the escape.
const EvalCase kEvalCases[] = {
    // numbers: 80-bit, written with "%.18Lg"
    {"1/3;", "0.333333333333333333", nullptr},
    {"10/4;", "2.5", nullptr},
    {"1e20;", "1e+20", nullptr},
    {"0.00001;", "1e-05", nullptr},
    {"2 + 3 * 4;", "14", nullptr},
    {"10 - 4 - 3;", "3", nullptr},
    {"(2 + 3) * 4;", "20", nullptr},
    {"-5 + 2;", "-3", nullptr},
    {"--5;", "5", nullptr},
    {"-(5);", "-5", nullptr},
    {"+3.5;", "3.5", nullptr},
    {"4 - -3;", "7", nullptr},
    {"1/0;", nullptr, E::errDivByZero},
    {"0/0;", nullptr, E::errDivByZero},
    {"5 / \"x\";", nullptr, E::errDivByZero},
    // beyond the 80-bit range: an error, never "inf"
    {"#\"1e4932\" * 10;", nullptr, E::errFloatOverflow},
    {"#\"1e4932\" + #\"1e4932\";", nullptr, E::errFloatOverflow},
    // texts and conversions
    {"\"Text\";", "Text", nullptr},
    {"\"\";", "", nullptr},
    {"3 & 4;", "34", nullptr},
    {"1/4 & \"x\";", "0.25x", nullptr},
    {"\"12\" + 1;", "13", nullptr},
    {"\"1,5\" + 1;", "2", nullptr},
    {"\"abc\" * 2;", "0", nullptr},
    {"#\"-2.5e3\";", "-2500", nullptr},
    {"#\" 12abc\";", "12", nullptr},
    {"$(1/4);", "0.25", nullptr},
    {"#\"1e5000\";", nullptr, E::errFloatOverflow},
    {"#\"1e-5000\";", nullptr, E::errFloatUnderflow},
    {"^\"m\xFCller\";", "M\xFCLLER", nullptr},
    {"^12;", "12", nullptr},
    {"\"Haus\" *= \"aus\";", "1", nullptr},
    {"\"Haus\" *= \"AUS\";", "0", nullptr},
    {"\"Haus\" *= \"\";", "1", nullptr},
    {"\"\" *= \"\";", "1", nullptr},
    {"\"\" *= \"a\";", "0", nullptr},
    {"123 *= 2;", "1", nullptr},
    // searches in fields, read without values where both sides allow it
    {"Name *= \"ei\";", "1", nullptr},
    {"Name *= \"EI\";", "0", nullptr},
    {"^Name *= \"EI\";", "1", nullptr},
    {"^Name *= ^\"ei\";", "1", nullptr},
    {"\"Meier\" *= ^Name;", "0", nullptr},
    {"^Ort *= ^Ort;", "1", nullptr},
    {"Name *= Ort;", "0", nullptr},
    {"Frei *= \"\";", "1", nullptr},
    {"Frei *= \"a\";", "0", nullptr},
    {"@7 *= \"a\";", nullptr, E::errBadFieldIndex},
    {"\"a\" *= ^@7;", nullptr, E::errBadFieldIndex},
    {"Name *= (Name := \"Mei\") & \"er\";", "1", nullptr},
    {"^Name *= Name & \"x\";", "0", nullptr},
    {"^\"m\xFCller\" *= \"M\xFC\";", "1", nullptr},
    {"^\"ab\" & ^\"cd\" & ^Name;", "ABCDMEIER", nullptr},
    // comparisons: a number against anything is numeric, two texts by text order
    {"\"abc\" < \"abd\";", "1", nullptr},
    {"\"Abc\" = \"abc\";", "0", nullptr},
    {"\"Abc\" <> \"abc\";", "1", nullptr},
    {"\"\" < \"a\";", "1", nullptr},
    {"\"10\" > 9;", "1", nullptr},
    {"\"10\" < \"9\";", "1", nullptr},
    {"\"x\" = 0;", "1", nullptr},
    {"2 <= 2;", "1", nullptr},
    {"3 >= 4;", "0", nullptr},
    {"3 > 4;", "0", nullptr},
    {"#\"1e5000\" = 1;", nullptr, E::errFloatOverflow},
    // nicht, und, oder; prefixes bind tightest
    {"nicht \"\";", "1", nullptr},
    {"nicht \"0\";", "0", nullptr},
    {"nicht 0.5;", "0", nullptr},
    {"nicht 0;", "1", nullptr},
    {"nicht 1 = 0;", "1", nullptr},
    {"1 und 0;", "0", nullptr},
    {"2 und \"a\";", "1", nullptr},
    {"0 oder \"\";", "0", nullptr},
    {"0 oder 3;", "1", nullptr},
    {"1 < 2 und 3 >= 4 oder 5 > 4;", "1", nullptr},
    // math functions
    {"sqrt(-1);", nullptr, E::errFloatDomain},
    {"log(0);", nullptr, E::errFloatDomain},
    {"acos(2);", nullptr, E::errFloatDomain},
    {"exp(100000);", nullptr, E::errFloatOverflow},
    {"exp(-100000);", nullptr, E::errFloatUnderflow},
    {"sqrt(\"16\");", "4", nullptr},
    {"mod(7, -2);", "1", nullptr},
    {"mod(-7, 2);", "-1", nullptr},
    {"mod(5, 0);", "0", nullptr},
    {"pow(2, 10);", "1024", nullptr},
    {"abs(-3);", "3", nullptr},
    {"floor(2.7);", "2", nullptr},
    {"ceil(2.1);", "3", nullptr},
    {"log10(1000);", "3", nullptr},
    {"log(1);", "0", nullptr},
    {"exp(0);", "1", nullptr},
    {"cos(0) + cosh(0);", "2", nullptr},
    {"sin(0) + sinh(0) + tan(0) + tanh(0);", "0", nullptr},
    {"acos(1) + asin(0) + atan(0);", "0", nullptr},
    // fields, counted from 0
    {"Name;", "Meier", nullptr},
    {"@0;", "Meier", nullptr},
    {"Feld[1];", "150", nullptr},
    {"Feld[\"3\"];", "3", nullptr},
    {"Feld[2.9];", "Haus", nullptr},
    {"Feld[64];", nullptr, E::errBadFieldIndex},
    {"Feld[-1];", nullptr, E::errBadFieldIndex},
    {"Feld[\"1e20\"];", nullptr, E::errIntOverflow},
    {"@7;", nullptr, E::errBadFieldIndex},
    {"Betrag > 100;", "1", nullptr},
    {"Betrag > \"99\";", "0", nullptr},
    {"Frei;", "", nullptr},
    {"Fest := \"x\";", nullptr, E::errReadOnlyField},
    {"Ort := Ort & \"tor\";", "Haustor", nullptr},
    // host functions: results copied at once, arguments as texts
    {"Eins;", "1", nullptr},
    {"Leer;", "", nullptr},
    {"Eins & Zaehler & Zaehler;", "112", nullptr},
    {"Echo(1/4);", "0.25", nullptr},
    {"Paar(\"a\", 2);", "a|2", nullptr},
    {"Vier(1, 2, 3, Name);", "1|2|3|Meier", nullptr},
    {"Fehler(1);", nullptr, E::errUserAbort},
    {"Echo(1/0);", nullptr, E::errDivByZero},
    // the conditional expression
    {"1 ? \"a\" : \"b\";", "a", nullptr},
    {"\"\" ? \"a\" : \"b\";", "b", nullptr},
    {"0 ? 1/0 : 2;", "2", nullptr},
    // variables take the type of what they are given
    {"x := 5;", "5", nullptr},
    {"x := \"a\"; x & 1;", "a1", nullptr},
    {"x := \"a\"; x := x; x;", "a", nullptr},
    {"x := \"a\"; x := x & x; x := x & x; x;", "aaaa", nullptr},
    {"a := b := 3; a & b;", "33", nullptr},
    {"x := Name; x;", "Meier", nullptr},
    {"PI;", "3.14159265358979312", nullptr},
    {"TAB & TAB;", "\t\t", nullptr},
    // statements
    {"var z := 1; z + 1;", "2", nullptr},
    {"x := 0; solange x < 5 mache x := x + 1; x;", "5", nullptr},
    {"x := 0; solange 0 mache x := 1; x;", "0", nullptr},
    {"solange 0 mache x := 1;", "", nullptr},
    {"solange 0 mache { }", "", nullptr},
    {"x := 0; wiederhole x := x + 1; bis x >= 3; x;", "3", nullptr},
    {"x := 5; wiederhole x := x + 1; bis 1; x;", "6", nullptr},
    {"x := 0; wiederhole x := x + 1; bis x;", "", nullptr},
    {"wenn 0 dann x := 1;", "", nullptr},
    {"wenn 0 dann x := 1; sonst x := 2;", "2", nullptr},
    {"wenn \"0\" dann x := 1;", "1", nullptr},
    {"wenn 1 dann wenn 0 dann 3; sonst 4;", "4", nullptr},
    {"wenn 1 dann { }", "", nullptr},
    {"{ x := 1; y := 2; }", "2", nullptr},
    {"{ x := 1; { } }", "", nullptr},
    {"{ } 5;", "5", nullptr},
    {"x := \"\"; y := 0; solange y < 3 mache { x := x & y; y := y + 1; } x;", "012", nullptr},
    {"solange 1 mache Fehler(1);", nullptr, E::errUserAbort},
    {"wiederhole 1/0; bis 1;", nullptr, E::errDivByZero},
    {"solange 1/0 mache 1;", nullptr, E::errDivByZero},
    {"wenn sqrt(-1) dann 1;", nullptr, E::errFloatDomain},
    // a text is at most 65534 bytes long
    {"x := \"x\"; y := 0; solange y < 17 mache { x := x & x; y := y + 1; }", nullptr, E::errStringTooLong},
};

// Adds the row parameter to the common fixture. SetUp still runs before each row, which resets the
// symbol table, the fields and the variables.
class EngineEval : public EngineTest, public ::testing::WithParamInterface<EvalCase> {};

TEST_P(EngineEval, GivesValueOrError) {
    const EvalCase& c = GetParam();
    EngineResult result = Run(c.statement);
    // When an error is expected, the value is not examined. Run leaves the text empty on failure,
    // so the message prints the text only if the statement unexpectedly succeeded.
    if (c.error) {
        EXPECT_EQ(result.error, c.error) << c.statement << " gave " << (result.error ? result.error : result.text.c_str());
    } else {
        // Stops the row here if there was an error, because the empty text left by Run would only
        // add a second, misleading failure.
        ASSERT_EQ(result.error, nullptr) << c.statement << ": " << result.error;
        EXPECT_EQ(result.text, c.text) << c.statement;
    }
}

// The generated tests are numbered by row, so inserting a row renumbers those after it. The
// statement in each failure message identifies the row regardless.
INSTANTIATE_TEST_SUITE_P(Table, EngineEval, ::testing::ValuesIn(kEvalCases));

// The host's call log is the evidence here: the results alone would be the same if the right
// operand were evaluated and then ignored. All runs share one host, so the log carries on from run
// to run.
TEST_F(EngineTest, UndAndOderEvaluateTheRightOperandOnlyWhenItDecides) {
    EXPECT_EQ(Run("0 und Echo(1);").text, "0");
    EXPECT_EQ(Run("1 oder Echo(2);").text, "1");
    // A false left side settles "und" and a true one settles "oder", so neither Echo(1) nor
    // Echo(2) may have reached the host.
    EXPECT_TRUE(query->host.calls.empty());
    EXPECT_EQ(Run("1 und Echo(3);").text, "1");
    EXPECT_EQ(Run("0 oder Echo(\"\");").text, "0");
    // Only the two deciding calls are logged. An argument that was not passed appears as "-", an
    // empty one as nothing, which is why the second entry starts with a bare comma.
    EXPECT_EQ(query->host.calls, (std::vector<std::string>{"Echo(3,-,-,-)", "Echo(,-,-,-)"}));
}

TEST_F(EngineTest, FunctionArgumentsAreEvaluatedInOrderAndStopAtTheFirstError) {
    // Zaehler yields a higher number on each call, so "1|2" shows that the left argument is
    // evaluated first; the reverse order would give "2|1".
    EXPECT_EQ(Run("Paar(Zaehler, Zaehler);").text, "1|2");
    EXPECT_EQ(Run("Paar(Eins, 1/0);").error, QX_ErrDefs::errDivByZero);
    // Eins ran before 1/0 failed, and Paar was not called afterwards. Had the right argument gone
    // first, the last entry would still be the Paar call of the previous run.
    EXPECT_EQ(query->host.calls.back(), "Eins(-,-,-,-)");
}

TEST_F(EngineTest, FieldAssignmentStoresTheNumberTextAndYieldsTheNumber) {
    EngineResult result = Run("Feld[1] := 2/4;");
    ASSERT_EQ(result.error, nullptr);
    EXPECT_EQ(result.text, "0.5");
    EXPECT_EQ(query->host.Field(1), "0.5");
    // Zahl holds "3", so field 2, which is Ort, becomes "6". Joined with the unchanged Zahl this
    // gives "63", which also shows that the index and the name reach the same field.
    EXPECT_EQ(Run("@2 := Zahl * 2; Ort & Zahl;").text, "63");
}

TEST_F(EngineTest, ComputedFieldIndexOfAnAssignmentIsEvaluatedAfterTheValue) {
    // The value assigns x := 2 first, so the index x reads 2.
    ASSERT_EQ(Run("x := 1; Feld[x] := (x := 2) & \"!\";").error, nullptr);
    // The value is 2 joined with "!", and it lands in field 2. An index read before the value
    // would still be 1 and would overwrite "150", which the next check rules out.
    EXPECT_EQ(query->host.Field(2), "2!");
    EXPECT_EQ(query->host.Field(1), "150");
}

// The text being stored is the field's own current content, so it must survive the replacement.
// Both ways of naming the field, by computed index and by name, are tried.
TEST_F(EngineTest, FieldValueAssignedToItselfStaysValid) {
    EXPECT_EQ(Run("Feld[0] := Feld[0];").text, "Meier");
    EXPECT_EQ(Run("Name := Name;").text, "Meier");
    EXPECT_EQ(query->host.Field(0), "Meier");
}

TEST_F(EngineTest, FieldValueStaysValidWhileTheFieldIsAssigned) {
    const std::string long_text(100, 'a');
    // SetUp fills fields 0 to 6 only. Without this line @7 would be a bad field index.
    query->host.SetField(7, long_text);
    // The left operand is read before the right one overwrites the same field. The joined result
    // must still begin with the old hundred characters, followed by the new "b".
    EXPECT_EQ(Run("@7 & (@7 := \"b\");").text, long_text + "b");
    // x has to keep "c" after the field changes to "d"; a variable that merely pointed at the
    // field's text would give "dd".
    EXPECT_EQ(Run("@7 := \"c\"; x := @7; @7 := \"d\"; x & @7;").text, "cd");
}

TEST_F(EngineTest, ErrorStopsTheStatementAndKeepsEarlierEffects) {
    // The first declaration takes effect, the second fails, and v := 5 is not reached. The next
    // run reads v by name, so a declared variable outlives the statement that declared it.
    EXPECT_EQ(Run("var v := 1; var w := 1/0; v := 5;").error, QX_ErrDefs::errDivByZero);
    EXPECT_EQ(Run("v;").text, "1");
    // Fest was set up as read-only. Ort keeps "neu" from before the failure and does not get
    // "nie".
    EXPECT_EQ(Run("Ort := \"neu\"; Fest := 1; Ort := \"nie\";").error, QX_ErrDefs::errReadOnlyField);
    EXPECT_EQ(query->host.Field(2), "neu");
}

// Loops that never end stop when the user presses Esc or Enter, and so do
// long runs of short loops nested in one another.
TEST_F(EngineTest, EndlessLoopsEndAtTheStopKey) {
    // The first two loops have no end of their own. The nested ones would finish after 100 times
    // 100 inner passes, with no single loop exceeding 100, so the stop has to be noticed across
    // many short loops.
    for (const char* statement :
         {"solange 1 mache x := x + 1;", "wiederhole x := x + 1; bis 0;",
          "x := 0; solange x < 100 mache { y := 0; solange y < 100 mache y := y + 1; x := x + 1; }",
          "x := 0; wiederhole { y := 0; wiederhole y := y + 1; bis y >= 100; x := x + 1; } bis x >= 100;"}) {
        // Created inside the loop so that each statement meets a host that no earlier statement
        // has used.
        RecordingHost host;
        host.stopAtCheck = 3;
        // Declared after host and therefore destroyed before it. Its scope ends with each round,
        // so the run after the loop no longer uses the stopping host.
        ScopedHost scoped(host);
        EXPECT_EQ(Run(statement).error, QX_ErrDefs::errUserAbort) << statement;
    }
    // x is set to 0 in the statement because the aborted loops above leave it at whatever value
    // they had reached.
    EXPECT_EQ(Run("x := 0; solange x < 10000 mache x := x + 1; x;").text, "10000")
        << "the quiet host never stops a loop";
}

TEST_F(EngineTest, DeclarationRunsOnEveryEvaluation) {
    // Compile is called once and the evaluation repeated; Run would compile anew each time and
    // hide the difference. The declaration sets n back to 0 on each pass, so the result stays 1
    // instead of climbing to 3.
    ASSERT_EQ(query->Compile("var n := 0; n := n + 1;"), nullptr);
    std::unique_ptr<char[]> text;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(query->EvaluateText(text), nullptr);
        EXPECT_STREQ(text.get(), "1");
    }
    // The counterpart without a declaration: x keeps its value between evaluations of the same
    // tree and counts up from the 0 given in SetUp.
    ASSERT_EQ(query->Compile("x := x + 1;"), nullptr);
    for (const char* expected : {"1", "2", "3"}) {
        ASSERT_EQ(query->EvaluateText(text), nullptr);
        EXPECT_STREQ(text.get(), expected);
    }
}

}  // namespace
