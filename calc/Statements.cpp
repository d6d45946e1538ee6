/*
 * Runs statement trees: each Evaluate returns null or an error text and hands its result out
 * through the value pointer. QX_Owned holds the values in between, so an early return on an error
 * frees them. Branches, bodies and list items go through QX_EvaluateStatement, which accepts a
 * missing node, while conditions go through EvaluateCondition and must be present. The loops share
 * one round counter for their stop test.
 */
#include "calc/Statements.h"
#include "calc/ErrDefs.h"
#include "storage/utils/Host.h"

#include <ostream>
#include <vector>

// The old value is freed before the statement runs, so value stays null if the statement is
// missing or yields nothing. Whatever was stored in raw is taken over before the error is
// returned, so it is freed even on a failure.
const char* QX_EvaluateStatement(const QX_Expression* statement, QX_Owned& value) {
    value.reset();
    if (!statement) return nullptr;
    QX_Expression* raw = nullptr;
    const char* error = statement->Evaluate(&raw);
    value.reset(raw);
    return error;
}

namespace {

// The truth of a condition.
const char* EvaluateCondition(const QX_Expression& condition, bool& truth) {
    QX_Owned value;
    if (const char* error = QX_EvaluateOperand(condition, value)) return error;
    truth = ValueIsTrue(value.get());
    return nullptr;
}

// A loop whose condition never changes would freeze the program: every so
// many rounds the loops take the stop test, and Esc or Enter ends them. The
// rounds of all loops count together, so that loops nested in a long run
// take it as often as a single one.
constexpr unsigned kRoundsBetweenStopTests = 256;
// Not reset between runs, so the first test of a loop comes after 1 to 256 rounds. Wrapping around
// to 0 keeps the spacing, as the range of unsigned is a multiple of 256.
unsigned loopRounds = 0;

const char* CheckLoopStop() {
    if (++loopRounds % kRoundsBetweenStopTests != 0) return nullptr;
    bool stop = false;
    TheHost().CheckUserAbort(stop);
    return stop ? QX_ErrDefs::errUserAbort : nullptr;
}

}  // namespace

// ---- QX_TernaryExpr ----

QX_TernaryExpr::~QX_TernaryExpr() {
    delete first_;
    delete second_;
    delete third_;
}

// A missing branch makes this false, since the node may then yield no value at all.
bool QX_TernaryExpr::IsText() const {
    return second_ && third_ && second_->IsText() && third_->IsText();
}

bool QX_TernaryExpr::IsNumber() const {
    return second_ && third_ && second_->IsNumber() && third_->IsNumber();
}

std::ostream& QX_TernaryExpr::Print(std::ostream& out, uint16_t level) const {
    Indent(out, level) << GetName() << "(" << std::endl;
    QX_PrintOperand(out, first_, level + 1);
    QX_PrintOperand(out, second_, level + 1);
    QX_PrintOperand(out, third_, level + 1);
    return Indent(out, level) << ")" << std::endl;
}

// *value is written only on success. If the chosen branch is missing it becomes null, as for a
// false condition without a third operand.
const char* QX_TernaryExpr::EvaluateChoice(QX_Expression** value) const {
    bool truth = false;
    if (const char* error = EvaluateCondition(*first_, truth)) return error;
    QX_Owned result;
    if (const char* error = QX_EvaluateStatement(truth ? second_ : third_, result)) return error;
    *value = result.release();
    return nullptr;
}

// ---- QX_SeqExpr ----

namespace {
const QX_SeqExpr* AsSequence(const QX_Expression* node) {
    return node && node->GetKind() == QX_ExprKind::Seq ? static_cast<const QX_SeqExpr*>(node) : nullptr;
}
}  // namespace

QX_SeqExpr::~QX_SeqExpr() {
    // Unlinks the chain on the left one sequence at a time, so that deleting
    // a long statement list needs no deep recursion.
    QX_Expression* earlier = ReleaseLeft();
    while (earlier && earlier->GetKind() == QX_ExprKind::Seq) {
        QX_SeqExpr* sequence = static_cast<QX_SeqExpr*>(earlier);
        earlier = sequence->ReleaseLeft();
        delete sequence;
    }
    // What remains is the first statement of the list, or null.
    delete earlier;
}

// For seq(seq(s1, s2), s3) the spine is the outer node, then the inner one, and *first is s1.
// *first may be null when the list starts with an empty statement.
void QX_SeqExpr::Spine(std::vector<const QX_SeqExpr*>& spine, const QX_Expression** first) const {
    const QX_SeqExpr* sequence = this;
    while (sequence) {
        spine.push_back(sequence);
        *first = sequence->left_;
        sequence = AsSequence(sequence->left_);
    }
}

const char* QX_SeqExpr::Evaluate(QX_Expression** value) const {
    std::vector<const QX_SeqExpr*> spine;
    const QX_Expression* first = nullptr;
    Spine(spine, &first);
    QX_Owned result;
    if (const char* error = QX_EvaluateStatement(first, result)) return error;
    // Walking the spine backwards restores the written order: after s1 come the inner node's s2
    // and the outer node's s3. Each statement replaces result, so only the last one's value is
    // left, or null if that one yields none.
    for (auto sequence = spine.rbegin(); sequence != spine.rend(); ++sequence)
        if (const char* error = QX_EvaluateStatement((*sequence)->right_, result)) return error;
    *value = result.release();
    return nullptr;
}

std::ostream& QX_SeqExpr::Print(std::ostream& out, uint16_t level) const {
    std::vector<const QX_SeqExpr*> spine;
    const QX_Expression* first = nullptr;
    Spine(spine, &first);
    const size_t depth = spine.size();
    // Opens all sequences first, then closes them from the inside out. With two nodes at level 0,
    // "seq(" is printed at levels 0 and 1, s1 and s2 at level 2, ")" at 1, s3 at 1 and ")" at 0.
    for (size_t i = 0; i < depth; ++i) Indent(out, uint16_t(level + i)) << GetName() << "(" << std::endl;
    QX_PrintOperand(out, first, uint16_t(level + depth));
    for (size_t i = depth; i-- > 0;) {
        QX_PrintOperand(out, spine[i]->right_, uint16_t(level + i + 1));
        Indent(out, uint16_t(level + i)) << ")" << std::endl;
    }
    return out;
}

// ---- loops ----

const char* QX_WhileExpr::Evaluate(QX_Expression**) const {
    for (;;) {
        // Tested before the condition, so that a loop with an empty body can be stopped too.
        if (const char* error = CheckLoopStop()) return error;
        bool truth = false;
        if (const char* error = EvaluateCondition(*left_, truth)) return error;
        if (!truth) return nullptr;
        // Declared inside the loop, so the value of each round is dropped before the next one
        // starts.
        QX_Owned body;
        if (const char* error = QX_EvaluateStatement(right_, body)) return error;
    }
}

const char* QX_RepeatExpr::Evaluate(QX_Expression**) const {
    for (;;) {
        // As the counter is shared with other loops, a stop request can end even the first round
        // before the body has run.
        if (const char* error = CheckLoopStop()) return error;
        QX_Owned body;
        if (const char* error = QX_EvaluateStatement(left_, body)) return error;
        bool truth = false;
        if (const char* error = EvaluateCondition(*right_, truth)) return error;
        if (truth) return nullptr;
    }
}
