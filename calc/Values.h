// Values of the calculation language and the conversions all nodes share.
//
// A value is an expression node of one of the two literal classes: QX_StrExpr
// (a text) or QX_NumExpr (an 80-bit number). Evaluate(&value) is called with
// *value null; on success it stores a new value node that the caller owns
// (and deletes, also after an error) and returns null, or it returns one of
// the fixed error texts. A statement may yield no value: *value stays null.
// Evaluation changes no node of the tree, hence the const operations.
#pragma once

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <new>
#include <string>

#include "calc/ErrDefs.h"

static_assert(LDBL_MANT_DIG == 64, "numbers of the calculation language are 80-bit extended reals");

// Kind numbers of the node classes (GetKind). On a value, Str (0) and Num (1)
// tell text from number. Kind 2 is not used.
struct QX_ExprKind {
    enum : uint16_t {
        Str = 0, Num = 1, Fnc = 3, Opn1 = 4, Opn2 = 5, FIdx = 6, FArr = 7,
        Seq = 8, Cond = 9, While = 10, Repeat = 11, Ass = 12, If = 13,
        App = 14, Mul = 15, Div = 16, Add = 17, Sub = 18, And = 19, Or = 20,
        Not = 21, Lt = 22, Le = 23, Eq = 24, Ne = 25, Ge = 26, Gt = 27,
        Search = 28, Upcase = 29, ToNum = 30, ToStr = 31,
    };
};

class QX_Expression : public QX_Utilities {
public:
    // Which of the two value classes a node is, told without a cast.
    enum class ValueClass : uint8_t { None, Str, Num };

    QX_Expression() = default;
    QX_Expression(const QX_Expression&) = delete;
    QX_Expression& operator=(const QX_Expression&) = delete;
    virtual ~QX_Expression() = default;

    // What the node always yields, whatever the data; a node for which both
    // are false (a variable, a statement) is typed only by its value.
    virtual bool IsText() const { return false; }
    virtual bool IsNumber() const { return false; }
    // Whether the node may stand left of ":=".
    virtual bool IsAssignable() const { return false; }

    virtual uint16_t GetKind() const = 0;
    virtual const char* GetName() const = 0;
    virtual const char* Evaluate(QX_Expression** value) const = 0;
    // Writes the node as indented lines (Indent before each line, each line
    // ended by std::endl); returns out.
    virtual std::ostream& Print(std::ostream& out, uint16_t level) const = 0;
    // Stores the value (read, not taken over). The base fails with
    // "illegale Zuweisung".
    virtual const char* Assign(const QX_Expression* value) const;

    ValueClass Class() const { return class_; }

protected:
    explicit QX_Expression(ValueClass valueClass) : class_(valueClass) {}

private:
    ValueClass class_ = ValueClass::None;
};

// Values are made and dropped a few times per record of a run over a
// document: their memory, and that of their texts' buffers, comes from
// small pools of the thread (Values.cpp) rather than the heap.

// A text value or text literal. The shared flag is 0 when the node owns its
// text and 1 when the text is someone else's.
//
// Shared texts come in two sorts. Sharing another QX_StrExpr's text (Share)
// keeps that text alive for as long as any value refers to it, so a value
// stays valid when its source is deleted or replaced (x := x). A foreign text
// (the constructor with shared = 1: a host's field text, a caller's text) is
// only referred to: its owner must keep it valid while the value lives; a
// node that cannot promise that copies it (shared = 0).
class QX_StrExpr final : public QX_Expression {
public:
    static void* operator new(size_t size);
    static void* operator new(size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* block, size_t size) noexcept;

    // shared == 0: the node owns a copy of text; shared == 1: it refers to
    // the foreign text without copying. A null text counts as "".
    QX_StrExpr(const char* text, uint16_t shared);
    // Owns the given text.
    explicit QX_StrExpr(std::string&& text);

    // A new value (shared flag 1) on source's text.
    static QX_StrExpr* Share(const QX_StrExpr& source);

    const char* Text() const { return text_; }
    size_t Length() const { return length_; }
    uint16_t IsShared() const { return shared_; }

    // Makes the text the node's own (copies it unless the node is its only
    // holder) and clears the shared flag; returns the text for changing in
    // place (its length stays Length()).
    char* OwnText();

    bool IsText() const override { return true; }
    uint16_t GetKind() const override { return QX_ExprKind::Str; }
    const char* GetName() const override { return "str"; }
    // A new value sharing this node's text.
    const char* Evaluate(QX_Expression** value) const override;
    std::ostream& Print(std::ostream& out, uint16_t level) const override;

private:
    QX_StrExpr(std::shared_ptr<std::string> buffer, const char* text, size_t length, uint16_t shared);

    std::shared_ptr<std::string> buffer_;  // null for a foreign text
    const char* text_;
    size_t length_;
    uint16_t shared_;
};

// A number value or number literal: one 80-bit extended real.
class QX_NumExpr final : public QX_Expression {
public:
    static void* operator new(size_t size);
    static void* operator new(size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* block, size_t size) noexcept;

    explicit QX_NumExpr(long double number) : QX_Expression(ValueClass::Num), number_(number) {}

    long double Number() const { return number_; }
    void SetNumber(long double number) { number_ = number; }

    bool IsNumber() const override { return true; }
    uint16_t GetKind() const override { return QX_ExprKind::Num; }
    const char* GetName() const override { return "num"; }
    // A new value with this node's number.
    const char* Evaluate(QX_Expression** value) const override;
    // "num(" the number in the stream's own notation ")".
    std::ostream& Print(std::ostream& out, uint16_t level) const override;

private:
    long double number_;
};

// The math error state (see ClearMathError below).
enum class QX_MathError { None, Domain, Range };

// The value classes behind a value pointer, or null for any other node.
inline const QX_StrExpr* AsStrValue(const QX_Expression* value)
{
    return value && value->Class() == QX_Expression::ValueClass::Str ? static_cast<const QX_StrExpr*>(value) : nullptr;
}
inline QX_StrExpr* AsStrValue(QX_Expression* value)
{
    return const_cast<QX_StrExpr*>(AsStrValue(static_cast<const QX_Expression*>(value)));
}
inline const QX_NumExpr* AsNumValue(const QX_Expression* value)
{
    return value && value->Class() == QX_Expression::ValueClass::Num ? static_cast<const QX_NumExpr*>(value) : nullptr;
}
inline QX_NumExpr* AsNumValue(QX_Expression* value)
{
    return const_cast<QX_NumExpr*>(AsNumValue(static_cast<const QX_Expression*>(value)));
}

// The value helpers read values and never delete them.

// A number value gives its number, a text value TextToNumber of its text.
const char* ValueToNumber(const QX_Expression* value, long double& number);
// ValueToNumber, then NumberToInteger.
const char* ValueToInteger(const QX_Expression* value, int32_t& integer);
// A number is true when it is not 0 (NaN is false); a text when it is not
// empty ("0" and " " are true). No value is false.
bool ValueIsTrue(const QX_Expression* value);

// Reads the leading decimal number of a text (blanks skipped, the point as
// decimal separator, the rest ignored). No number is 0 without an error; out
// of the 80-bit range: "Gleitkomma-Wertebereich überschritten" or, for a
// magnitude too small, "...unterschritten".
const char* TextToNumber(const char* text, long double& number);

// The decimal number at text (no blanks skipped) as TextToNumber reads it;
// *end is set past it (to text when there is none). *range is Range when the
// number lies beyond the 80-bit range: then the result is 0 for a magnitude
// too small and the largest value of its sign for one too large.
long double ReadDecimalNumber(const char* text, const char** end, QX_MathError* range);

// x truncated toward zero; "Integer-Wertebereich überschritten" outside the
// signed 32-bit range (tested before truncating) and for NaN.
const char* NumberToInteger(long double x, int32_t& integer);

// Number to text: "%.18Lg" with a point as decimal separator, at most 26
// characters, written into a buffer of NumberTextSize bytes; returns buffer.
constexpr size_t NumberTextSize = 32;
char* NumberToText(long double x, char* buffer);

// The math error state: one state per thread, none, domain error or range
// error. A domain error is an argument outside the domain, a singularity
// (log(0)) or a total loss of significance; a range error an overflow, or an
// underflow to 0 (a tiny result that is not 0 is kept as it is).
//
// The math functions of the language are those of MathFunction1/2: each sets
// the state by these rules on every platform (the run time's own functions do
// not report every case: MinGW's give exp(-100000) as 0 and log(0) as an
// overflow). Around every call:
//     ClearMathError();
//     long double y = MathFunction1(QX_Tok::Sqrt)(x);
//     if (const char* error = MathResultError(y)) ... fail with error
typedef long double (*QX_MathFn1)(long double);
typedef long double (*QX_MathFn2)(long double, long double);
// By token code: abs ... tan (one argument; null for mod, pow and other
// codes) and mod, pow (two arguments; null otherwise). mod is the remainder
// with the sign of x, and mod(x, 0) is 0 without an error.
QX_MathFn1 MathFunction1(uint16_t code);
QX_MathFn2 MathFunction2(uint16_t code);

void ClearMathError();
// Adds what the last operations reported (floating-point exceptions, errno)
// to the state and returns it; result is what the operation gave.
QX_MathError TestMathError(long double result);
// Null when TestMathError finds no error, else MathErrorText(result).
const char* MathResultError(long double result);
// For a set state: domain error "Gleitkomma-Argument nicht im erlaubten
// Bereich"; range error or an infinite x: "...unterschritten" for x == 0,
// else "...überschritten"; otherwise "numerisches Argument erwartet".
const char* MathErrorText(long double x);

// Blank (32) and the characters 9 to 13.
inline bool IsBlank(char c) { return c == ' ' || (c >= 9 && c <= 13); }

// Two blanks per level.
std::ostream& Indent(std::ostream& out, uint16_t level);
