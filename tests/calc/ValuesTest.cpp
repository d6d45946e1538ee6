/*
 * Checks number parsing and formatting, integer conversion, the text and number values of the
 * calculation language, and its math errors. Many checks are table rows run by a loop, with errors
 * returned as text pointers and nullptr for success. The value tests turn on ownership: a text
 * value owns its characters, refers to foreign ones or shares them with another value, and OwnText
 * separates it before a write. Math errors pass through a common state that is cleared before a
 * call and read after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>

#include "calc/Scanner.h"
#include "calc/Values.h"

namespace {

using E = QX_ErrDefs;

// Reading stops at the first character that does not fit, and a text that starts with no number
// gives 0 without an error; "1e" gives 1 because no digit follows the e. Out of range the number
// becomes plus or minus LDBL_MAX, or 0 for underflow. The last row spells LDBL_MAX of an 80-bit
// long double and still counts as in range.
TEST(TextToNumber, ReadsTheLeadingDecimalNumber)
{
    struct Case {
        const char* text;
        long double number;
        const char* error;
    } cases[] = {
        {"", 0, nullptr},
        {"   ", 0, nullptr},
        {" 12abc", 12, nullptr},
        {"\t\n\v\f\r7", 7, nullptr},
        {"abc", 0, nullptr},
        {"1,5", 1, nullptr},
        {"-2.5e3", -2500, nullptr},
        {"+4", 4, nullptr},
        {"3.", 3, nullptr},
        {"1e", 1, nullptr},
        {"0x10", 0, nullptr},   // decimal only
        {"inf", 0, nullptr},
        {"Info", 0, nullptr},
        {"nan", 0, nullptr},
        {"0e99999", 0, nullptr},
        {"1e5000", LDBL_MAX, E::errFloatOverflow},
        {"-1e5000", -LDBL_MAX, E::errFloatOverflow},
        {"1e-5000", 0, E::errFloatUnderflow},
        {"1.18973149535723176502e4932", LDBL_MAX, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No row expects -99, so a 0 found below was stored by the function even where the text
        // holds no number.
        long double number = -99;
        EXPECT_EQ(TextToNumber(c.text, number), c.error);
        EXPECT_EQ(number, c.number);
    }
}

// The fraction counts for the range: 2147483647.5 would truncate to the valid 2147483647, yet it
// is refused. Inside the range the cut goes toward zero, so -3.7 gives -3. NaN and infinity end as
// overflow too.
TEST(NumberToInteger, TestsTheRangeBeforeTruncating)
{
    struct Case {
        long double x;
        int32_t integer;
        const char* error;
    } cases[] = {
        {2147483647.0L, 2147483647, nullptr},
        {2147483647.5L, 0, E::errIntOverflow},
        {2147483648.0L, 0, E::errIntOverflow},
        {-2147483648.0L, INT32_MIN, nullptr},
        {-2147483648.5L, 0, E::errIntOverflow},
        {-3.7L, -3, nullptr},
        {2.9L, 2, nullptr},
        {0, 0, nullptr},
        {NAN, 0, E::errIntOverflow},
        {INFINITY, 0, E::errIntOverflow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.x));
        int32_t integer = 0;
        EXPECT_EQ(NumberToInteger(c.x, integer), c.error);
        if (c.error == nullptr) {
            EXPECT_EQ(integer, c.integer);
        }
    }
}

// The form changes as with printf's %Lg at precision 18: plain digits for decimal exponents from
// -4 to 17, otherwise an exponent. 123456789012345678 has exponent 17 and stays plain, while 1e18
// and 0.00001 do not. Trailing zeros fall away.
TEST(NumberToText, WritesEighteenSignificantDigits)
{
    struct Case {
        long double x;
        const char* text;
    } cases[] = {
        {100, "100"},
        {0.5L, "0.5"},
        {1.0L / 3, "0.333333333333333333"},
        {10.0L / 4, "2.5"},
        {1e20L, "1e+20"},
        {0.0001L, "0.0001"},
        {0.00001L, "1e-05"},
        {-2500, "-2500"},
        {123456789012345678.0L, "123456789012345678"},
        {1e18L, "1e+18"},
        {-1.0L / 3 * 1e-300L, "-3.33333333333333333e-301"},
    };
    for (const Case& c : cases) {
        char buffer[NumberTextSize];
        EXPECT_STREQ(NumberToText(c.x, buffer), c.text);
    }
    // Sign, 18 digits, point and "e-4932" make 1 + 18 + 1 + 6 = 26 characters; the terminating
    // null needs one more place.
    char buffer[NumberTextSize];
    // The longest text fits the buffer.
    EXPECT_LE(std::strlen(NumberToText(-LDBL_MIN / 3, buffer)), 26u);
}

// A number is true unless it is 0 or NaN. A text is true as soon as it has a character, so "0" is
// true although it converts to the number 0.
TEST(Values, TruthOfNumbersAndTexts)
{
    struct Case {
        std::unique_ptr<QX_Expression> value;
        bool truth;
    };
    Case cases[] = {
        {std::make_unique<QX_NumExpr>(0), false},
        {std::make_unique<QX_NumExpr>(0.001L), true},
        {std::make_unique<QX_NumExpr>(-1), true},
        {std::make_unique<QX_NumExpr>(NAN), false},
        {std::make_unique<QX_StrExpr>("", 0), false},
        {std::make_unique<QX_StrExpr>("0", 0), true},
        {std::make_unique<QX_StrExpr>(" ", 1), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValueIsTrue(c.value.get()), c.truth);
    EXPECT_FALSE(ValueIsTrue(nullptr));
}

TEST(Values, ConversionsOfValues)
{
    long double number = 0;
    int32_t integer = 0;
    QX_StrExpr text(" 42.9xyz", 0);
    EXPECT_EQ(ValueToNumber(&text, number), nullptr);
    EXPECT_EQ(number, 42.9L);
    EXPECT_EQ(ValueToInteger(&text, integer), nullptr);
    EXPECT_EQ(integer, 42);
    QX_NumExpr big(3e9L);
    EXPECT_EQ(ValueToInteger(&big, integer), E::errIntOverflow);
    QX_StrExpr huge("9e9999", 0);
    EXPECT_EQ(ValueToNumber(&huge, number), E::errFloatOverflow);
}

TEST(Values, KindsNamesAndFlags)
{
    QX_StrExpr text("a", 0);
    QX_NumExpr number(1);
    EXPECT_EQ(text.GetKind(), 0);
    EXPECT_STREQ(text.GetName(), "str");
    EXPECT_TRUE(text.IsText());
    EXPECT_FALSE(text.IsNumber());
    EXPECT_FALSE(text.IsAssignable());
    EXPECT_EQ(number.GetKind(), 1);
    EXPECT_STREQ(number.GetName(), "num");
    EXPECT_TRUE(number.IsNumber());
    EXPECT_FALSE(number.IsText());
    EXPECT_EQ(number.Assign(&text), E::errIllegalAssign);
    EXPECT_EQ(text.Assign(&number), E::errIllegalAssign);
}

TEST(Values, EvaluatingALiteralGivesANewValue)
{
    QX_NumExpr number(2.5L);
    QX_Expression* value = nullptr;
    ASSERT_EQ(number.Evaluate(&value), nullptr);
    // Evaluate hands over an object the caller must delete; taking it at once frees it even when
    // an ASSERT below leaves the test.
    std::unique_ptr<QX_Expression> owned(value);
    ASSERT_NE(AsNumValue(value), nullptr);
    EXPECT_NE(value, &number);
    EXPECT_EQ(AsNumValue(value)->Number(), 2.5L);

    QX_StrExpr text("abc", 0);
    value = nullptr;
    ASSERT_EQ(text.Evaluate(&value), nullptr);
    // Deletes the number value. As owned was declared before text, it is destroyed after it, so
    // the shared value outlives its source at the end and must not depend on it.
    owned.reset(value);
    const QX_StrExpr* shared = AsStrValue(value);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->IsShared(), 1);
    EXPECT_EQ(shared->Text(), text.Text());  // shared, not copied
    EXPECT_EQ(AsNumValue(value), nullptr);
}

// The second argument chooses the ownership: 0 copies the characters, 1 keeps the caller's
// pointer, whose memory must then stay valid while the value is in use. A null pointer reads as
// the empty text.
TEST(Values, OwnedAndForeignTexts)
{
    char foreign[] = "foreign";
    QX_StrExpr copy(foreign, 0);
    QX_StrExpr refers(foreign, 1);
    EXPECT_NE(copy.Text(), foreign);
    EXPECT_EQ(refers.Text(), foreign);
    EXPECT_EQ(copy.IsShared(), 0);
    EXPECT_EQ(refers.IsShared(), 1);
    EXPECT_EQ(refers.Length(), 7u);
    QX_StrExpr none(nullptr, 1);
    EXPECT_STREQ(none.Text(), "");
    QX_StrExpr moved(std::string("moved"));
    EXPECT_STREQ(moved.Text(), "moved");
    EXPECT_EQ(moved.IsShared(), 0);
}

// OwnText returns a writable pointer that still belongs to the value. It is tried on a foreign
// array first, then on a text held by two values.
TEST(Values, OwnTextCopiesASharedTextBeforeItChanges)
{
    char foreign[] = "m\xFCller";
    QX_StrExpr refers(foreign, 1);
    char* own = refers.OwnText();
    EXPECT_NE(own, foreign);
    EXPECT_EQ(refers.IsShared(), 0);
    own[0] = 'M';
    EXPECT_STREQ(foreign, "m\xFCller");
    EXPECT_STREQ(refers.Text(), "M\xFCller");

    auto literal = std::make_unique<QX_StrExpr>("abc", 0);
    std::unique_ptr<QX_StrExpr> value(QX_StrExpr::Share(*literal));
    value->OwnText()[0] = 'X';
    EXPECT_STREQ(literal->Text(), "abc");
    EXPECT_STREQ(value->Text(), "Xbc");

    // An owned text with no other holder stays where it is.
    const char* before = value->Text();
    EXPECT_EQ(value->OwnText(), before);
}

TEST(Values, ASharedValueOutlivesItsSource)
{
    // x := x: the value read from the variable stays valid when the
    // variable's old value is deleted.
    auto variableValue = std::make_unique<QX_StrExpr>("old text", 0);
    std::unique_ptr<QX_StrExpr> read(QX_StrExpr::Share(*variableValue));
    // The new value is built from read->Text() before the assignment deletes the old one. If read
    // merely pointed into the old value, the checks below would read freed memory.
    variableValue = std::make_unique<QX_StrExpr>(read->Text(), 0);
    EXPECT_STREQ(read->Text(), "old text");
    EXPECT_EQ(read->Length(), 8u);
}

// The figure after a text is its shared flag. Numbers are written with the stream's default six
// digits, so 1/3 appears as 0.333333 and not with the 18 digits of NumberToText.
TEST(Values, PrintWritesOneIndentedLine)
{
    std::ostringstream out;
    QX_StrExpr("Haus", 0).Print(out, 2);
    QX_StrExpr("x", 1).Print(out, 0);
    QX_NumExpr(2).Print(out, 1);
    QX_NumExpr(1.0L / 3).Print(out, 1);
    EXPECT_EQ(out.str(), "    str(\"Haus\",0)\nstr(\"x\",1)\n  num(2)\n  num(0.333333)\n");
}

TEST(Values, BlanksAreSpaceAndNineToThirteen)
{
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(IsBlank(static_cast<char>(c)), c == 32 || (c >= 9 && c <= 13)) << c;
}

// The math functions of the language with their error texts.
TEST(MathErrors, ErrorsOfTheMathFunctionsBecomeTexts)
{
    using T = QX_Tok;
    // The y of a row is passed on for two-argument functions only. mod takes the sign of its first
    // argument, so mod(-7, 2) is -1, and a divisor of 0 gives 0 without an error.
    struct Case {
        const char* what;
        uint16_t code;
        long double x, y;
        long double result;  // checked when there is no error
        const char* error;
    } cases[] = {
        {"sqrt(-1)", T::Sqrt, -1, 0, 0, E::errFloatDomain},
        {"log(0)", T::Log, 0, 0, 0, E::errFloatDomain},
        {"log(-1)", T::Log, -1, 0, 0, E::errFloatDomain},
        {"log10(0)", T::Log10, 0, 0, 0, E::errFloatDomain},
        {"acos(2)", T::Acos, 2, 0, 0, E::errFloatDomain},
        {"asin(-2)", T::Asin, -2, 0, 0, E::errFloatDomain},
        {"exp(100000)", T::Exp, 100000, 0, 0, E::errFloatOverflow},
        {"exp(-100000)", T::Exp, -100000, 0, 0, E::errFloatUnderflow},
        {"cosh(100000)", T::Cosh, 100000, 0, 0, E::errFloatOverflow},
        {"sinh(-100000)", T::Sinh, -100000, 0, 0, E::errFloatOverflow},
        {"pow(0, -1)", T::Pow, 0, -1, 0, E::errFloatDomain},
        {"pow(-8, 0.5)", T::Pow, -8, 0.5L, 0, E::errFloatDomain},
        {"pow(10, 10000)", T::Pow, 10, 10000, 0, E::errFloatOverflow},
        {"pow(10, -10000)", T::Pow, 10, -10000, 0, E::errFloatUnderflow},
        {"pow(0, 2)", T::Pow, 0, 2, 0, nullptr},
        {"pow(2, 10)", T::Pow, 2, 10, 1024, nullptr},
        {"mod(7, -2)", T::Mod, 7, -2, 1, nullptr},
        {"mod(-7, 2)", T::Mod, -7, 2, -1, nullptr},
        {"mod(5, 0)", T::Mod, 5, 0, 0, nullptr},
        {"mod(4, 2)", T::Mod, 4, 2, 0, nullptr},
        {"sqrt(16)", T::Sqrt, 16, 0, 4, nullptr},
        {"log(1)", T::Log, 1, 0, 0, nullptr},
        {"log10(1000)", T::Log10, 1000, 0, 3, nullptr},
        {"exp(0)", T::Exp, 0, 0, 1, nullptr},
        {"sin(0)", T::Sin, 0, 0, 0, nullptr},
        {"cos(0)", T::Cos, 0, 0, 1, nullptr},
        {"tan(0)", T::Tan, 0, 0, 0, nullptr},
        {"atan(0)", T::Atan, 0, 0, 0, nullptr},
        {"tanh(0)", T::Tanh, 0, 0, 0, nullptr},
        {"abs(-2.5)", T::Abs, -2.5L, 0, 2.5L, nullptr},
        {"floor(-0.5)", T::Floor, -0.5L, 0, -1, nullptr},
        {"floor(0.5)", T::Floor, 0.5L, 0, 0, nullptr},
        {"ceil(-0.5)", T::Ceil, -0.5L, 0, 0, nullptr},
        {"ceil(1.2)", T::Ceil, 1.2L, 0, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The error state outlives the call that set it; without this, one row's error would carry
        // over into the next.
        ClearMathError();
        long double y = 0;
        if (QX_MathFn1 f = MathFunction1(c.code))
            y = f(c.x);
        else if (QX_MathFn2 g = MathFunction2(c.code))
            y = g(c.x, c.y);
        else
            FAIL() << "no function";
        EXPECT_EQ(MathResultError(y), c.error);
        if (c.error == nullptr) {
            EXPECT_NEAR(static_cast<double>(y), static_cast<double>(c.result), 1e-15);
        }
    }
}

// A code in the range has a function with either one argument or two, and the other lookup gives
// nullptr. Codes just outside the range must not yield a neighbour's function.
TEST(MathErrors, FunctionsByTokenCode)
{
    for (uint16_t code = QX_Tok::FirstMath; code <= QX_Tok::LastMath; ++code) {
        bool two = code == QX_Tok::Mod || code == QX_Tok::Pow;
        EXPECT_EQ(MathFunction1(code) == nullptr, two) << code;
        EXPECT_EQ(MathFunction2(code) == nullptr, !two) << code;
    }
    EXPECT_EQ(MathFunction1(QX_Tok::FirstMath - 1), nullptr);
    EXPECT_EQ(MathFunction1(QX_Tok::LastMath + 1), nullptr);
    EXPECT_EQ(MathFunction2(QX_Tok::Semicolon), nullptr);
}

TEST(MathErrors, ClearedStateGivesNoErrorAndTextDependsOnTheState)
{
    ClearMathError();
    EXPECT_EQ(TestMathError(5), QX_MathError::None);
    // No state set: only an infinite number has a text of its own.
    EXPECT_EQ(MathErrorText(1), E::errNumArgExpected);
    EXPECT_EQ(MathErrorText(INFINITY), E::errFloatOverflow);
    long double number = 0;
    // Leaves an underflow in the state. MathErrorText does not clear it, so both lines below meet
    // the same state, and the number decides the text: 0 gives underflow, 3 gives overflow.
    TextToNumber("1e-9999", number);
    EXPECT_EQ(MathErrorText(0), E::errFloatUnderflow);
    EXPECT_EQ(MathErrorText(3), E::errFloatOverflow);
    ClearMathError();
    EXPECT_EQ(TestMathError(0), QX_MathError::None);
}

TEST(Values, IndentWritesTwoBlanksPerLevel)
{
    std::ostringstream out;
    Indent(out, 3) << '|';
    Indent(out, 0) << '|';
    EXPECT_EQ(out.str(), "      ||");
}

}  // namespace
