// Statement nodes: sequences, "wenn ... dann ... sonst", the loops "solange
// ... mache" and "wiederhole ... bis", and the conditional expression
// "? :".
//
// A statement may yield no value (its value pointer stays null): the loops
// never yield one, a "wenn" whose condition is false and that has no "sonst"
// yields none, a sequence yields what its last statement yields. A missing
// child (an empty block "{ }") is an empty statement: it does nothing and
// yields no value. Conditions are taken by their truth value, whatever
// their type. The first error stops the evaluation; nothing is undone.
#pragma once

#include <vector>

#include "calc/Nodes.h"

// Evaluates a statement that may be missing; a missing one yields no value.
const char* QX_EvaluateStatement(const QX_Expression* statement, QX_Owned& value);

class QX_TernaryExpr : public QX_Expression {
public:
    QX_TernaryExpr(QX_Owned first, QX_Owned second, QX_Owned third)
        : first_(first.release()), second_(second.release()), third_(third.release()) {}
    ~QX_TernaryExpr() override;

    // True only when both branches answer true.
    bool IsText() const override;
    bool IsNumber() const override;
    // Name "(", the three operands one level deeper (a missing one prints
    // nothing), ")".
    std::ostream& Print(std::ostream& out, uint16_t level) const override;

protected:
    // Evaluates the condition and then the branch it chooses.
    const char* EvaluateChoice(QX_Expression** value) const;

    QX_Expression* first_;
    QX_Expression* second_;
    QX_Expression* third_;
};

// The statements before; the next statement. A list of statements is a
// chain leaning to the left: s1 s2 s3 is seq(seq(s1, s2), s3). Chains may
// be long, so they are walked without recursion.
class QX_SeqExpr final : public QX_BinaryExpr {
public:
    QX_SeqExpr(QX_Owned earlier, QX_Owned next) : QX_BinaryExpr(std::move(earlier), std::move(next)) {}
    ~QX_SeqExpr() override;

    bool IsText() const override { return right_ && right_->IsText(); }
    bool IsNumber() const override { return right_ && right_->IsNumber(); }
    uint16_t GetKind() const override { return QX_ExprKind::Seq; }
    const char* GetName() const override { return "seq"; }
    const char* Evaluate(QX_Expression** value) const override;
    std::ostream& Print(std::ostream& out, uint16_t level) const override;

private:
    // This node and the sequences on its left, this one first; *first is the
    // first statement of the chain.
    void Spine(std::vector<const QX_SeqExpr*>& spine, const QX_Expression** first) const;
};

// wenn condition dann statement [sonst statement].
class QX_CondExpr final : public QX_TernaryExpr {
public:
    using QX_TernaryExpr::QX_TernaryExpr;
    uint16_t GetKind() const override { return QX_ExprKind::Cond; }
    const char* GetName() const override { return "cond"; }
    const char* Evaluate(QX_Expression** value) const override { return EvaluateChoice(value); }
};

// condition ? value if true : value if false; the other branch is not
// evaluated.
class QX_IfExpr final : public QX_TernaryExpr {
public:
    using QX_TernaryExpr::QX_TernaryExpr;
    uint16_t GetKind() const override { return QX_ExprKind::If; }
    const char* GetName() const override { return "if"; }
    const char* Evaluate(QX_Expression** value) const override { return EvaluateChoice(value); }
};

// solange condition mache body: tests the condition first. The loop ends
// only by its condition or by an error inside it (the host's functions can
// end it on the user's request).
class QX_WhileExpr final : public QX_BinaryExpr {
public:
    QX_WhileExpr(QX_Owned condition, QX_Owned body) : QX_BinaryExpr(std::move(condition), std::move(body)) {}
    uint16_t GetKind() const override { return QX_ExprKind::While; }
    const char* GetName() const override { return "while"; }
    const char* Evaluate(QX_Expression** value) const override;
};

// wiederhole body bis condition: the body runs at least once; the loop ends
// when the condition is true.
class QX_RepeatExpr final : public QX_BinaryExpr {
public:
    QX_RepeatExpr(QX_Owned body, QX_Owned condition) : QX_BinaryExpr(std::move(body), std::move(condition)) {}
    uint16_t GetKind() const override { return QX_ExprKind::Repeat; }
    const char* GetName() const override { return "repeat"; }
    const char* Evaluate(QX_Expression** value) const override;
};
