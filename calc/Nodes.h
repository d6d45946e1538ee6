// Operator and leaf nodes of a compiled statement: variables, fields, calls of
// the host's functions, the math functions, the prefixes, the arithmetic,
// concatenation, search, comparison, "und", "oder" and ":=".
//
// Every node owns its operand expressions and deletes them with itself; the
// host, the symbol-table entries and the math functions are not owned. The
// constructors insert the conversions that make the language typed by
// context: a number operand where text is needed is wrapped in QX_ToStrExpr,
// a text where a number is needed in QX_ToNumExpr.
#pragma once

#include <cstdint>
#include <memory>

#include "calc/SymbolTable.h"
#include "calc/Values.h"

class QueryExpr;

// The longest text a value may hold, terminator not counted; a stored field
// keeps its length in 16 bits.
constexpr size_t QX_MaxTextLength = 65534;

using QX_Owned = std::unique_ptr<QX_Expression>;

// Evaluates an operand into a fresh owned value; returns its error.
const char* QX_EvaluateOperand(const QX_Expression& operand, QX_Owned& value);

// Prints an operand that may be missing (a missing one prints nothing).
void QX_PrintOperand(std::ostream& out, const QX_Expression* operand, uint16_t level);

// Hands an owned value to the caller's value pointer.
inline const char* QX_Yield(QX_Owned value, QX_Expression** out) {
    *out = value.release();
    return nullptr;
}

// ---- leaves ----

// A variable: the entry in its symbol table, whose value changes.
class QX_VarExpr final : public QX_Expression {
public:
    explicit QX_VarExpr(QX_VariableEntry* entry) : entry_(entry) {}

    bool IsAssignable() const override { return true; }
    uint16_t GetKind() const override;
    const char* GetName() const override { return "var"; }
    const char* Evaluate(QX_Expression** value) const override;
    std::ostream& Print(std::ostream& out, uint16_t level) const override;
    // Takes the value's type and contents; cannot fail.
    const char* Assign(const QX_Expression* value) const override;

private:
    QX_VariableEntry* entry_;
};

// A call of a host function with its first n argument expressions, each
// yielding text.
class QX_FncExpr final : public QX_Expression {
public:
    // args: MaxArgCount expressions, of which the first entry->argCount are
    // used and owned (the others must be null).
    QX_FncExpr(const QX_FunctionEntry* entry, QX_Owned args[QX_DataBase::MaxArgCount]);
    ~QX_FncExpr() override;

    bool IsText() const override { return true; }
    uint16_t GetKind() const override { return QX_ExprKind::Fnc; }
    const char* GetName() const override { return "fnc"; }
    const char* Evaluate(QX_Expression** value) const override;
    std::ostream& Print(std::ostream& out, uint16_t level) const override;

private:
    const QX_FunctionEntry* entry_;
    QX_Expression* args_[QX_DataBase::MaxArgCount] = {};
};

// A field slot known when compiling: a field name or @n.
class QX_FIdxExpr final : public QX_Expression {
public:
    QX_FIdxExpr(QueryExpr* host, uint16_t index) : host_(host), index_(index) {}

    bool IsText() const override { return true; }
    bool IsAssignable() const override { return true; }
    uint16_t GetKind() const override { return QX_ExprKind::FIdx; }
    const char* GetName() const override { return "@"; }
    const char* Evaluate(QX_Expression** value) const override;
    std::ostream& Print(std::ostream& out, uint16_t level) const override;
    const char* Assign(const QX_Expression* value) const override;
    // The field's text as the host keeps it, without a value: valid until
    // the field is assigned or the record changes.
    const char* FieldText(const char** text) const;

private:
    QueryExpr* host_;
    uint16_t index_;
};

// Feld[index]: the slot is computed at every evaluation, counted from 0.
class QX_FArrExpr final : public QX_Expression {
public:
    QX_FArrExpr(QueryExpr* host, QX_Owned index) : host_(host), index_(index.release()) {}
    ~QX_FArrExpr() override { delete index_; }

    bool IsText() const override { return true; }
    bool IsAssignable() const override { return true; }
    uint16_t GetKind() const override { return QX_ExprKind::FArr; }
    const char* GetName() const override { return "field"; }
    const char* Evaluate(QX_Expression** value) const override;
    std::ostream& Print(std::ostream& out, uint16_t level) const override;
    const char* Assign(const QX_Expression* value) const override;

private:
    const char* EvaluateIndex(uint16_t& index) const;

    QueryExpr* host_;
    QX_Expression* index_;
};

// ---- one operand ----

class QX_UnaryExpr : public QX_Expression {
public:
    explicit QX_UnaryExpr(QX_Owned operand) : operand_(operand.release()) {}
    ~QX_UnaryExpr() override { delete operand_; }

    // Name "(", the operand one level deeper, ")".
    std::ostream& Print(std::ostream& out, uint16_t level) const override;

protected:
    QX_Expression* operand_;
};

// nicht: 1 when the operand is not true, else 0.
class QX_NotExpr final : public QX_UnaryExpr {
public:
    using QX_UnaryExpr::QX_UnaryExpr;
    bool IsNumber() const override { return true; }
    uint16_t GetKind() const override { return QX_ExprKind::Not; }
    const char* GetName() const override { return "not"; }
    const char* Evaluate(QX_Expression** value) const override;
};

// ^: a to z become A to Z, every other byte stays.
class QX_UpcaseExpr final : public QX_UnaryExpr {
public:
    explicit QX_UpcaseExpr(QX_Owned operand);
    bool IsText() const override { return true; }
    uint16_t GetKind() const override { return QX_ExprKind::Upcase; }
    const char* GetName() const override { return "upcase"; }
    const char* Evaluate(QX_Expression** value) const override;

    const QX_Expression& Operand() const { return *operand_; }
    // A literal operand's text folded when compiling, or null.
    const QX_StrExpr* Folded() const { return folded_.get(); }

private:
    std::unique_ptr<QX_StrExpr> folded_;
};

// #: a text read as a number; a number passes through.
class QX_ToNumExpr final : public QX_UnaryExpr {
public:
    using QX_UnaryExpr::QX_UnaryExpr;
    bool IsNumber() const override { return true; }
    uint16_t GetKind() const override { return QX_ExprKind::ToNum; }
    const char* GetName() const override { return "tonum"; }
    const char* Evaluate(QX_Expression** value) const override;
};

// $: a number written with "%.18Lg"; a text passes through.
class QX_ToStrExpr final : public QX_UnaryExpr {
public:
    using QX_UnaryExpr::QX_UnaryExpr;
    bool IsText() const override { return true; }
    uint16_t GetKind() const override { return QX_ExprKind::ToStr; }
    const char* GetName() const override { return "tostr"; }
    const char* Evaluate(QX_Expression** value) const override;
};

// A math function of one argument (MathFunction1), of two (MathFunction2).
class QX_Opn1Expr final : public QX_UnaryExpr {
public:
    QX_Opn1Expr(const char* name, QX_MathFn1 function, QX_Owned operand);
    bool IsNumber() const override { return true; }
    uint16_t GetKind() const override { return QX_ExprKind::Opn1; }
    const char* GetName() const override { return name_; }
    const char* Evaluate(QX_Expression** value) const override;

private:
    const char* name_;
    QX_MathFn1 function_;
};

// ---- two operands ----

class QX_BinaryExpr : public QX_Expression {
public:
    QX_BinaryExpr(QX_Owned left, QX_Owned right) : left_(left.release()), right_(right.release()) {}
    ~QX_BinaryExpr() override;

    // Name "(", both operands one level deeper (a missing one prints
    // nothing), ")".
    std::ostream& Print(std::ostream& out, uint16_t level) const override;

protected:
    // Takes the left operand out of the node (for deleting long chains).
    QX_Expression* ReleaseLeft() { QX_Expression* left = left_; left_ = nullptr; return left; }

    QX_Expression* left_;
    QX_Expression* right_;
};

class QX_Opn2Expr final : public QX_BinaryExpr {
public:
    QX_Opn2Expr(const char* name, QX_MathFn2 function, QX_Owned left, QX_Owned right);
    bool IsNumber() const override { return true; }
    uint16_t GetKind() const override { return QX_ExprKind::Opn2; }
    const char* GetName() const override { return name_; }
    const char* Evaluate(QX_Expression** value) const override;

private:
    const char* name_;
    QX_MathFn2 function_;
};

// +, -, * and /: both operands read as numbers; the result reuses the left
// operand's number value.
class QX_ArithExpr : public QX_BinaryExpr {
public:
    QX_ArithExpr(QX_Owned left, QX_Owned right);
    bool IsNumber() const override { return true; }
    const char* Evaluate(QX_Expression** value) const override;

protected:
    // The result of left op right, or an error.
    virtual const char* Apply(long double left, long double right, long double& result) const = 0;
};

class QX_AddExpr final : public QX_ArithExpr {
public:
    using QX_ArithExpr::QX_ArithExpr;
    uint16_t GetKind() const override { return QX_ExprKind::Add; }
    const char* GetName() const override { return "add"; }
protected:
    const char* Apply(long double left, long double right, long double& result) const override;
};

class QX_SubExpr final : public QX_ArithExpr {
public:
    using QX_ArithExpr::QX_ArithExpr;
    uint16_t GetKind() const override { return QX_ExprKind::Sub; }
    const char* GetName() const override { return "sub"; }
protected:
    const char* Apply(long double left, long double right, long double& result) const override;
};

class QX_MulExpr final : public QX_ArithExpr {
public:
    using QX_ArithExpr::QX_ArithExpr;
    uint16_t GetKind() const override { return QX_ExprKind::Mul; }
    const char* GetName() const override { return "mul"; }
protected:
    const char* Apply(long double left, long double right, long double& result) const override;
};

class QX_DivExpr final : public QX_ArithExpr {
public:
    using QX_ArithExpr::QX_ArithExpr;
    uint16_t GetKind() const override { return QX_ExprKind::Div; }
    const char* GetName() const override { return "div"; }
protected:
    const char* Apply(long double left, long double right, long double& result) const override;
};

// &: the left text followed by the right text.
class QX_AppExpr final : public QX_BinaryExpr {
public:
    QX_AppExpr(QX_Owned left, QX_Owned right);
    bool IsText() const override { return true; }
    uint16_t GetKind() const override { return QX_ExprKind::App; }
    const char* GetName() const override { return "&"; }
    const char* Evaluate(QX_Expression** value) const override;
};

// *=: 1 when the right text occurs in the left one (case counts).
class QX_SearchExpr final : public QX_BinaryExpr {
public:
    QX_SearchExpr(QX_Owned left, QX_Owned right);
    bool IsNumber() const override { return true; }
    uint16_t GetKind() const override { return QX_ExprKind::Search; }
    const char* GetName() const override { return "search"; }
    const char* Evaluate(QX_Expression** value) const override;
};

// und, oder: 1 or 0; the right operand is evaluated only when it decides.
class QX_AndExpr final : public QX_BinaryExpr {
public:
    using QX_BinaryExpr::QX_BinaryExpr;
    bool IsNumber() const override { return true; }
    uint16_t GetKind() const override { return QX_ExprKind::And; }
    const char* GetName() const override { return "and"; }
    const char* Evaluate(QX_Expression** value) const override;
};

class QX_OrExpr final : public QX_BinaryExpr {
public:
    using QX_BinaryExpr::QX_BinaryExpr;
    bool IsNumber() const override { return true; }
    uint16_t GetKind() const override { return QX_ExprKind::Or; }
    const char* GetName() const override { return "or"; }
    const char* Evaluate(QX_Expression** value) const override;
};

// The six comparisons: a number against anything compares numerically, two
// texts in the program's text order.
class QX_CompareExpr : public QX_BinaryExpr {
public:
    using QX_BinaryExpr::QX_BinaryExpr;
    bool IsNumber() const override { return true; }
    // 1 when Holds(difference), else 0.
    const char* Evaluate(QX_Expression** value) const override;
    // Evaluates both operands; difference is left - right for numbers, the
    // sign of the text order for two texts.
    const char* Compare(long double& difference) const;

protected:
    virtual bool Holds(long double difference) const = 0;
};

#define QX_COMPARE_CLASS(Class, kind, name, test)                                  \
    class Class final : public QX_CompareExpr {                                    \
    public:                                                                        \
        using QX_CompareExpr::QX_CompareExpr;                                      \
        uint16_t GetKind() const override { return QX_ExprKind::kind; }            \
        const char* GetName() const override { return name; }                      \
    protected:                                                                     \
        bool Holds(long double d) const override { return test; }                  \
    };
QX_COMPARE_CLASS(QX_LtExpr, Lt, "lt", d < 0)
QX_COMPARE_CLASS(QX_LeExpr, Le, "le", d <= 0)
QX_COMPARE_CLASS(QX_EqExpr, Eq, "eq", d == 0)
QX_COMPARE_CLASS(QX_NeExpr, Ne, "ne", d != 0)
QX_COMPARE_CLASS(QX_GeExpr, Ge, "ge", d >= 0)
QX_COMPARE_CLASS(QX_GtExpr, Gt, "gt", d > 0)
#undef QX_COMPARE_CLASS

// target := value; yields the assigned value.
class QX_AssExpr final : public QX_BinaryExpr {
public:
    // target must be assignable.
    QX_AssExpr(QX_Owned target, QX_Owned value) : QX_BinaryExpr(std::move(target), std::move(value)) {}
    bool IsText() const override { return right_->IsText(); }
    bool IsNumber() const override { return right_->IsNumber(); }
    uint16_t GetKind() const override { return QX_ExprKind::Ass; }
    const char* GetName() const override { return "ass"; }
    const char* Evaluate(QX_Expression** value) const override;
};

// The operand itself when it always yields a number (text), else wrapped in
// a conversion to number (text).
QX_Owned QX_AsNumber(QX_Owned operand);
QX_Owned QX_AsText(QX_Owned operand);
