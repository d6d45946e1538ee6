/*
 * Computes the values of expression trees and prints the trees. A node runs an operand's Evaluate
 * through QX_EvaluateOperand, holds the fresh value in a QX_Owned, and passes ownership up with
 * QX_Yield, often reusing the operand's value for the result. Errors travel as const char*: null
 * means success, and an early return frees the values held so far. Operands run left before right,
 * except in an assignment, where the value is computed before the target's index; since operands
 * may themselves assign, this order shows in the results.
 */
#include "calc/Nodes.h"

#include <cmath>
#include <ostream>
#include <string>
#include <string_view>

#include "calc/QueryExpr.h"
#include "support/Collate.h"

// Ownership is taken before the error is looked at, so a value delivered together with an error is
// still freed. A null value without an error becomes the number 0, so after success callers can
// dereference value unchecked, but even a text operand may then turn out to be a number.
const char* QX_EvaluateOperand(const QX_Expression& operand, QX_Owned& value) {
    QX_Expression* raw = nullptr;
    const char* error = operand.Evaluate(&raw);
    value.reset(raw);
    if (!error && !value) value = std::make_unique<QX_NumExpr>(0);  // an operand always yields
    return error;
}

namespace {

QX_Owned NumberValue(long double number) { return std::make_unique<QX_NumExpr>(number); }
QX_Owned TruthValue(bool truth) { return NumberValue(truth ? 1 : 0); }

// A text value of the program's maximum length or less.
const char* NewTextValue(std::string&& text, QX_Owned& value) {
    // A text of 65534 bytes passes, one of 65535 is an error and leaves value as it was.
    if (text.size() > QX_MaxTextLength) return QX_ErrDefs::errStringTooLong;
    value = std::make_unique<QX_StrExpr>(std::move(text));
    return nullptr;
}

std::string_view TextOf(const QX_StrExpr& value) { return {value.Text(), value.Length()}; }

// The value's text; a number is written with "%.18Lg" into buffer.
const char* TextOrNumberText(const QX_Expression& value, char (&buffer)[NumberTextSize]) {
    // The result is borrowed from value or from buffer, so both must outlive its use.
    if (const QX_StrExpr* text = AsStrValue(&value)) return text->Text();
    long double number = 0;
    ValueToNumber(&value, number);
    return NumberToText(number, buffer);
}

// The number behind a value, as a number value that can take the result:
// the value itself when it is one.
const char* TakeNumber(QX_Owned& value, long double& number) {
    // The number is read first because replacing the value destroys the text it came from. After
    // success the value is certain to be a number value, which is why callers use AsNumValue on it
    // without a null check.
    if (const char* error = ValueToNumber(value.get(), number)) return error;
    if (!AsNumValue(value.get())) value = NumberValue(number);
    return nullptr;
}

std::ostream& PrintLine(std::ostream& out, uint16_t level, std::string_view text) {
    return Indent(out, level) << text << std::endl;
}

}  // namespace

void QX_PrintOperand(std::ostream& out, const QX_Expression* operand, uint16_t level) {
    if (operand) operand->Print(out, level);
}

QX_Owned QX_AsNumber(QX_Owned operand) {
    // The operand must not be null. A node that does not promise a number is wrapped even if it
    // may turn out to yield one; the conversion then passes that value through.
    if (operand->IsNumber()) return operand;
    return std::make_unique<QX_ToNumExpr>(std::move(operand));
}

QX_Owned QX_AsText(QX_Owned operand) {
    if (operand->IsText()) return operand;
    return std::make_unique<QX_ToStrExpr>(std::move(operand));
}

// ---- QX_VarExpr ----

uint16_t QX_VarExpr::GetKind() const {
    // The kind follows the current value, so it can change with each assignment; a variable
    // without a value counts as a number.
    return entry_->value ? entry_->value->GetKind() : uint16_t(QX_ExprKind::Num);
}

const char* QX_VarExpr::Evaluate(QX_Expression** value) const {
    if (const QX_StrExpr* text = AsStrValue(entry_->value)) {
        *value = QX_StrExpr::Share(*text);
        return nullptr;
    }
    long double number = 0;
    ValueToNumber(entry_->value, number);
    *value = new QX_NumExpr(number);
    return nullptr;
}

std::ostream& QX_VarExpr::Print(std::ostream& out, uint16_t level) const {
    return Indent(out, level) << "var('" << entry_->name << "')" << std::endl;
}

const char* QX_VarExpr::Assign(const QX_Expression* value) const {
    QX_Expression* fresh;
    if (const QX_StrExpr* text = AsStrValue(value)) {
        // An owned text can be shared safely; a shared one may be a caller's
        // text that lives only as long as the variable that held it.
        fresh = text->IsShared() ? new QX_StrExpr(text->Text(), 0) : QX_StrExpr::Share(*text);
    } else {
        long double number = 0;
        ValueToNumber(value, number);
        fresh = new QX_NumExpr(number);
    }
    // The old value goes only after the new one is built, because value may share its text: in x
    // := x, the text read above belongs to the entry's old value. On a first assignment this
    // deletes null, which does nothing.
    delete entry_->value;
    entry_->value = fresh;
    return nullptr;
}

// ---- QX_FncExpr ----

QX_FncExpr::QX_FncExpr(const QX_FunctionEntry* entry, QX_Owned args[QX_DataBase::MaxArgCount])
    : entry_(entry) {
    // Each of the first argCount arguments must be present, since QX_AsText dereferences it. Slots
    // beyond them stay null, which ends the loop in Evaluate and makes the deletes in the
    // destructor harmless.
    for (int i = 0; i < entry_->argCount && i < QX_DataBase::MaxArgCount; ++i)
        args_[i] = QX_AsText(std::move(args[i])).release();
}

QX_FncExpr::~QX_FncExpr() {
    for (QX_Expression* arg : args_) delete arg;
}

const char* QX_FncExpr::Evaluate(QX_Expression** value) const {
    // The texts handed to the callback are only borrowed from these two arrays, so both have to
    // live until the callback has returned.
    QX_Owned values[QX_DataBase::MaxArgCount];
    char numberTexts[QX_DataBase::MaxArgCount][NumberTextSize];
    const char* texts[QX_DataBase::MaxArgCount] = {};
    for (int i = 0; i < QX_DataBase::MaxArgCount && args_[i]; ++i) {
        // Arguments run from first to last, and the first error returns before the host function
        // is called.
        if (const char* error = QX_EvaluateOperand(*args_[i], values[i])) return error;
        texts[i] = TextOrNumberText(*values[i], numberTexts[i]);
    }
    const char* result = nullptr;
    // The callback takes four texts in any case; those past the last argument are null.
    if (const char* error = entry_->callback(&result, entry_->context, texts[0], texts[1], texts[2], texts[3]))
        return error;
    // A null result is not an error, but it must be handled before the copy below, as a
    // std::string cannot be built from null.
    if (!result) {
        *value = new QX_StrExpr(nullptr, 1);
        return nullptr;
    }
    QX_Owned copy;
    // The copy makes the value independent of the host's buffer, and the length limit applies to
    // host results too.
    if (const char* error = NewTextValue(std::string(result), copy)) return error;
    return QX_Yield(std::move(copy), value);
}

std::ostream& QX_FncExpr::Print(std::ostream& out, uint16_t level) const {
    Indent(out, level) << "fnc '" << entry_->name << "' (" << std::endl;
    // The whole array can be walked because QX_PrintOperand skips the null slots.
    for (const QX_Expression* arg : args_) QX_PrintOperand(out, arg, level + 1);
    return PrintLine(out, level, ")");
}

// ---- fields ----

namespace {

// Field n of the host as a value. The host keeps its text only until the
// field is assigned or the record changes, which can happen while the value
// is still in use (Ort & (Ort := "x"), a function that moves to another
// record), so the value takes a copy.
const char* ReadField(QueryExpr* host, uint16_t index, QX_Expression** value) {
    const char* text = nullptr;
    // On an error *value is not written; QX_EvaluateOperand starts from null, so it finds nothing
    // to free.
    if (const char* error = host->GetFieldValue(&text, index)) return error;
    *value = new QX_StrExpr(text, 0);
    return nullptr;
}

const char* WriteField(QueryExpr* host, uint16_t index, const QX_Expression* value) {
    char buffer[NumberTextSize];
    // A number's text sits in the buffer above and is lent to the host for this call only.
    return host->SetFieldValue(index, TextOrNumberText(*value, buffer));
}

}  // namespace

const char* QX_FIdxExpr::Evaluate(QX_Expression** value) const {
    return ReadField(host_, index_, value);
}

const char* QX_FIdxExpr::FieldText(const char** text) const {
    return host_->GetFieldValue(text, index_);
}

std::ostream& QX_FIdxExpr::Print(std::ostream& out, uint16_t level) const {
    return Indent(out, level) << "@(" << index_ << ")" << std::endl;
}

const char* QX_FIdxExpr::Assign(const QX_Expression* value) const {
    return WriteField(host_, index_, value);
}

const char* QX_FArrExpr::EvaluateIndex(uint16_t& index) const {
    QX_Owned value;
    if (const char* error = QX_EvaluateOperand(*index_, value)) return error;
    int32_t number = 0;
    if (const char* error = ValueToInteger(value.get(), number)) return error;
    // The range is tested on the 32-bit number, before narrowing: cast first, -1 would become
    // 65535 and 65536 would become 0, a valid slot. Accepted are 0 to FieldSlots - 1.
    if (number < 0 || number >= QX_DataBase::FieldSlots) return errBadFieldIndex;
    index = uint16_t(number);
    return nullptr;
}

const char* QX_FArrExpr::Evaluate(QX_Expression** value) const {
    uint16_t index = 0;
    if (const char* error = EvaluateIndex(index)) return error;
    return ReadField(host_, index, value);
}

std::ostream& QX_FArrExpr::Print(std::ostream& out, uint16_t level) const {
    PrintLine(out, level, "field (");
    index_->Print(out, level + 1);
    return PrintLine(out, level, ")");
}

const char* QX_FArrExpr::Assign(const QX_Expression* value) const {
    uint16_t index = 0;
    // QX_AssExpr has already evaluated the right side when the index is computed, so Feld[i] := (i
    // := 2) writes slot 2. A bad index returns before the host is touched.
    if (const char* error = EvaluateIndex(index)) return error;
    return WriteField(host_, index, value);
}

// ---- one operand ----

std::ostream& QX_UnaryExpr::Print(std::ostream& out, uint16_t level) const {
    Indent(out, level) << GetName() << "(" << std::endl;
    QX_PrintOperand(out, operand_, level + 1);
    return PrintLine(out, level, ")");
}

const char* QX_NotExpr::Evaluate(QX_Expression** value) const {
    QX_Owned operand;
    if (const char* error = QX_EvaluateOperand(*operand_, operand)) return error;
    return QX_Yield(TruthValue(!ValueIsTrue(operand.get())), value);
}

QX_UpcaseExpr::QX_UpcaseExpr(QX_Owned operand) : QX_UnaryExpr(QX_AsText(std::move(operand))) {
    // A literal is folded once, not on every evaluation.
    if (const QX_StrExpr* literal = AsStrValue(operand_)) {
        // The fold works on a copy, so operand_ keeps the literal as written and Print still shows
        // it.
        std::string text(literal->Text(), literal->Length());
        FoldCase(text.data(), text.size());
        folded_ = std::make_unique<QX_StrExpr>(std::move(text));
    }
}

const char* QX_UpcaseExpr::Evaluate(QX_Expression** value) const {
    if (folded_) return folded_->Evaluate(value);
    QX_Owned operand;
    if (const char* error = QX_EvaluateOperand(*operand_, operand)) return error;
    QX_StrExpr* text = AsStrValue(operand.get());
    // Even behind QX_AsText the operand can be a number value: a node that promises text but
    // yields null gets the 0 of QX_EvaluateOperand.
    if (!text) return errStrArgExpected;
    // Folding writes in place, and a variable's value may share its text with the variable, hence
    // OwnText and not Text here.
    FoldCase(text->OwnText(), text->Length());
    return QX_Yield(std::move(operand), value);
}

const char* QX_ToNumExpr::Evaluate(QX_Expression** value) const {
    QX_Owned operand;
    if (const char* error = QX_EvaluateOperand(*operand_, operand)) return error;
    long double number = 0;
    // A text is replaced by a new number value; a number value stays the same object and is passed
    // on.
    if (const char* error = TakeNumber(operand, number)) return error;
    return QX_Yield(std::move(operand), value);
}

const char* QX_ToStrExpr::Evaluate(QX_Expression** value) const {
    QX_Owned operand;
    if (const char* error = QX_EvaluateOperand(*operand_, operand)) return error;
    // The number's text is copied into the new value before buffer goes out of scope. An operand
    // that yielded nothing arrives as the number 0 and is converted like other numbers.
    if (!AsStrValue(operand.get())) {
        char buffer[NumberTextSize];
        long double number = 0;
        ValueToNumber(operand.get(), number);
        operand = std::make_unique<QX_StrExpr>(std::string(NumberToText(number, buffer)));
    }
    return QX_Yield(std::move(operand), value);
}

// ---- math functions ----

QX_Opn1Expr::QX_Opn1Expr(const char* name, QX_MathFn1 function, QX_Owned operand)
    : QX_UnaryExpr(QX_AsNumber(std::move(operand))), name_(name), function_(function) {}

const char* QX_Opn1Expr::Evaluate(QX_Expression** value) const {
    QX_Owned operand;
    if (const char* error = QX_EvaluateOperand(*operand_, operand)) return error;
    long double x = 0;
    if (const char* error = TakeNumber(operand, x)) return error;
    // Cleared after the operand has run and right before the call, because the operand may itself
    // call math functions whose error state must not be taken for this one's.
    ClearMathError();
    long double y = function_(x);
    if (const char* error = MathResultError(y)) return error;
    AsNumValue(operand.get())->SetNumber(y);
    return QX_Yield(std::move(operand), value);
}

// ---- two operands ----

QX_BinaryExpr::~QX_BinaryExpr() {
    // A left operand taken out by ReleaseLeft is null here, and deleting null does nothing.
    delete left_;
    delete right_;
}

std::ostream& QX_BinaryExpr::Print(std::ostream& out, uint16_t level) const {
    Indent(out, level) << GetName() << "(" << std::endl;
    QX_PrintOperand(out, left_, level + 1);
    QX_PrintOperand(out, right_, level + 1);
    return PrintLine(out, level, ")");
}

namespace {

// Evaluates left, then right, as numbers; the left value is kept to take
// the result.
const char* EvaluateNumbers(const QX_Expression& left, const QX_Expression& right,
                            QX_Owned& leftValue, long double& x, long double& y) {
    if (const char* error = QX_EvaluateOperand(left, leftValue)) return error;
    // The left number is copied into x before the right operand runs, so a later assignment cannot
    // change it: with a = 2, a + (a := 5) gives 2 + 5 = 7. It also means that a left operand that
    // cannot be converted stops the evaluation before the right one has any effect.
    if (const char* error = TakeNumber(leftValue, x)) return error;
    QX_Owned rightValue;
    if (const char* error = QX_EvaluateOperand(right, rightValue)) return error;
    return ValueToNumber(rightValue.get(), y);
}

// Evaluates left, then right, both as texts.
const char* EvaluateTexts(const QX_Expression& left, const QX_Expression& right,
                          QX_Owned& leftValue, QX_Owned& rightValue) {
    if (const char* error = QX_EvaluateOperand(left, leftValue)) return error;
    if (const char* error = QX_EvaluateOperand(right, rightValue)) return error;
    // Types are checked only after both operands have run, unlike in EvaluateNumbers, so the right
    // one's effects have happened even when the left is no text.
    if (!AsStrValue(leftValue.get()) || !AsStrValue(rightValue.get())) return QX_ErrDefs::errStrArgExpected;
    return nullptr;
}

}  // namespace

QX_Opn2Expr::QX_Opn2Expr(const char* name, QX_MathFn2 function, QX_Owned left, QX_Owned right)
    : QX_BinaryExpr(QX_AsNumber(std::move(left)), QX_AsNumber(std::move(right))),
      name_(name), function_(function) {}

const char* QX_Opn2Expr::Evaluate(QX_Expression** value) const {
    QX_Owned result;
    long double x = 0, y = 0;
    if (const char* error = EvaluateNumbers(*left_, *right_, result, x, y)) return error;
    // Both operands are finished by now, so the error state read below can come only from
    // function_ itself.
    ClearMathError();
    long double z = function_(x, y);
    if (const char* error = MathResultError(z)) return error;
    AsNumValue(result.get())->SetNumber(z);
    return QX_Yield(std::move(result), value);
}

QX_ArithExpr::QX_ArithExpr(QX_Owned left, QX_Owned right)
    : QX_BinaryExpr(QX_AsNumber(std::move(left)), QX_AsNumber(std::move(right))) {}

const char* QX_ArithExpr::Evaluate(QX_Expression** value) const {
    QX_Owned result;
    long double x = 0, y = 0;
    if (const char* error = EvaluateNumbers(*left_, *right_, result, x, y)) return error;
    long double z = 0;
    // The left value is overwritten only after this and the finite check have passed; on an error
    // it is freed with result.
    if (const char* error = Apply(x, y, z)) return error;
    // A result beyond the 80-bit range would be written as "inf" and read
    // back as 0: it is an error instead.
    if (!std::isfinite(z)) return errFloatOverflow;
    AsNumValue(result.get())->SetNumber(z);
    return QX_Yield(std::move(result), value);
}

const char* QX_AddExpr::Apply(long double x, long double y, long double& z) const { z = x + y; return nullptr; }
const char* QX_SubExpr::Apply(long double x, long double y, long double& z) const { z = x - y; return nullptr; }
const char* QX_MulExpr::Apply(long double x, long double y, long double& z) const { z = x * y; return nullptr; }

const char* QX_DivExpr::Apply(long double x, long double y, long double& z) const {
    // Tested before dividing, since 1/0 gives infinity and 0/0 gives NaN, and Evaluate would
    // report both as an overflow. A negative zero compares equal to 0 and is caught as well.
    if (y == 0) return errDivByZero;
    z = x / y;
    return nullptr;
}

QX_AppExpr::QX_AppExpr(QX_Owned left, QX_Owned right)
    : QX_BinaryExpr(QX_AsText(std::move(left)), QX_AsText(std::move(right))) {}

const char* QX_AppExpr::Evaluate(QX_Expression** value) const {
    QX_Owned leftValue, rightValue;
    if (const char* error = EvaluateTexts(*left_, *right_, leftValue, rightValue)) return error;
    // The views point into leftValue and rightValue, which must stay alive and unchanged until the
    // joined text is built.
    std::string_view left = TextOf(*AsStrValue(leftValue.get()));
    std::string_view right = TextOf(*AsStrValue(rightValue.get()));
    // Checked before anything is joined, so an oversized text is not built first: 40000 and 30000
    // bytes make 70000, above 65534. The test in NewTextValue then cannot fail here.
    if (left.size() + right.size() > QX_MaxTextLength) return errStringTooLong;
    std::string joined;
    joined.reserve(left.size() + right.size());
    joined.append(left).append(right);
    QX_Owned result;
    if (const char* error = NewTextValue(std::move(joined), result)) return error;
    return QX_Yield(std::move(result), value);
}

QX_SearchExpr::QX_SearchExpr(QX_Owned left, QX_Owned right)
    : QX_BinaryExpr(QX_AsText(std::move(left)), QX_AsText(std::move(right))) {}

namespace {

// Operands whose text is read without a value: a literal, a field slot
// known when compiling, either under ^. Reading them has no effects, so a
// field's text stays as the host keeps it while the other is read.
bool ReadsInPlace(const QX_Expression& operand) {
    // The kind decides which static_cast is valid, here and in TextInPlace, so the two must accept
    // the same operands. A doubled ^ is not taken: the outer one has neither a folded literal nor
    // a field directly below it, and the search evaluates it instead.
    const uint16_t kind = operand.GetKind();
    if (kind == QX_ExprKind::Upcase) {
        const auto& upcase = static_cast<const QX_UpcaseExpr&>(operand);
        return upcase.Folded() || upcase.Operand().GetKind() == QX_ExprKind::FIdx;
    }
    return kind == QX_ExprKind::FIdx || AsStrValue(&operand);
}

// The text of an operand ReadsInPlace takes; a field's under ^ is folded
// into scratch.
const char* TextInPlace(const QX_Expression& operand, std::string& scratch, std::string_view& text) {
    if (const QX_StrExpr* literal = AsStrValue(&operand)) {
        text = TextOf(*literal);
        return nullptr;
    }
    const QX_Expression* field = &operand;
    bool fold = false;
    if (operand.GetKind() == QX_ExprKind::Upcase) {
        const auto& upcase = static_cast<const QX_UpcaseExpr&>(operand);
        if (upcase.Folded()) {
            text = TextOf(*upcase.Folded());
            return nullptr;
        }
        field = &upcase.Operand();
        fold = true;
    }
    const char* fetched = nullptr;
    // The cast relies on ReadsInPlace having accepted the operand: what is neither a literal nor a
    // folded one can only be a field slot here.
    if (const char* error = static_cast<const QX_FIdxExpr*>(field)->FieldText(&fetched)) return error;
    // A null text from the host is searched as an empty one, since a string_view cannot be built
    // from null.
    text = fetched ? fetched : "";
    if (!fold) return nullptr;
    // FoldCase writes in place, so it gets a copy; the host's own text must keep its case.
    scratch.assign(text);
    FoldCase(scratch.data(), scratch.size());
    text = scratch;
    return nullptr;
}

// Both texts of a search, left first, when both read in place; false
// when they do not, and they are to be evaluated.
bool TextsInPlace(const QX_Expression& left, const QX_Expression& right, std::string_view& leftText,
                  std::string_view& rightText, const char*& error) {
    // Both have to qualify. If one were borrowed while the other was evaluated, that evaluation
    // could assign the field and leave the borrowed text invalid.
    if (!ReadsInPlace(left) || !ReadsInPlace(right)) return false;
    // Two buffers, so that folding the right field does not overwrite the left one's text. They
    // keep their memory from search to search, and views into them hold only until the next search
    // on the same thread.
    thread_local std::string scratch[2];
    error = TextInPlace(left, scratch[0], leftText);
    if (!error) error = TextInPlace(right, scratch[1], rightText);
    // True even when reading failed: the caller must look at error before it uses the texts.
    return true;
}

}  // namespace

const char* QX_SearchExpr::Evaluate(QX_Expression** value) const {
    std::string_view leftText, rightText;
    const char* error = nullptr;
    if (TextsInPlace(*left_, *right_, leftText, rightText, error)) {
        if (error) return error;
        // An empty right text occurs in every left text, because find returns position 0 for it,
        // so the search yields 1.
        return QX_Yield(TruthValue(leftText.find(rightText) != std::string_view::npos), value);
    }
    // The general way, for operands such as variables, calls and concatenations: here the texts
    // belong to the two values, which outlive the views.
    QX_Owned leftValue, rightValue;
    if (const char* error = EvaluateTexts(*left_, *right_, leftValue, rightValue)) return error;
    std::string_view text = TextOf(*AsStrValue(leftValue.get()));
    std::string_view word = TextOf(*AsStrValue(rightValue.get()));
    return QX_Yield(TruthValue(text.find(word) != std::string_view::npos), value);
}

namespace {

// und and oder: the left operand decides alone when its truth is decisive.
const char* EvaluateLogical(const QX_Expression& left, const QX_Expression& right, bool decisive,
                            QX_Expression** value) {
    QX_Owned operand;
    if (const char* error = QX_EvaluateOperand(left, operand)) return error;
    // For und the decisive truth is false: a false left operand yields 0 and the right one never
    // runs. For oder it is true, and a true left operand yields 1 in the same way.
    if (ValueIsTrue(operand.get()) == decisive) return QX_Yield(TruthValue(decisive), value);
    // Here the left truth was not decisive, so the right one alone is the result. Its value
    // replaces the left one, and the result is still 1 or 0, not the operand's own value.
    if (const char* error = QX_EvaluateOperand(right, operand)) return error;
    return QX_Yield(TruthValue(ValueIsTrue(operand.get())), value);
}

}  // namespace

const char* QX_AndExpr::Evaluate(QX_Expression** value) const {
    return EvaluateLogical(*left_, *right_, false, value);
}

const char* QX_OrExpr::Evaluate(QX_Expression** value) const {
    return EvaluateLogical(*left_, *right_, true, value);
}

const char* QX_CompareExpr::Compare(long double& difference) const {
    // The operands are not wrapped in conversions, so the types of the values at this moment
    // choose the comparison: the same variable can compare as text once and as a number after
    // another assignment.
    QX_Owned leftValue, rightValue;
    if (const char* error = QX_EvaluateOperand(*left_, leftValue)) return error;
    if (const char* error = QX_EvaluateOperand(*right_, rightValue)) return error;
    const QX_StrExpr* leftText = AsStrValue(leftValue.get());
    const QX_StrExpr* rightText = AsStrValue(rightValue.get());
    if (leftText && rightText) {
        difference = CollateCompare(TextOf(*leftText), TextOf(*rightText));
        return nullptr;
    }
    long double x = 0, y = 0;
    if (const char* error = ValueToNumber(leftValue.get(), x)) return error;
    if (const char* error = ValueToNumber(rightValue.get(), y)) return error;
    // The number 3 against the text "10" gives 3 - 10 = -7, so lt, le and ne hold. A text that
    // ValueToNumber rejects has already ended the comparison with its error.
    difference = x - y;
    return nullptr;
}

const char* QX_CompareExpr::Evaluate(QX_Expression** value) const {
    long double difference = 0;
    if (const char* error = Compare(difference)) return error;
    return QX_Yield(TruthValue(Holds(difference)), value);
}

const char* QX_AssExpr::Evaluate(QX_Expression** value) const {
    QX_Owned assigned;
    // The value comes first, so when it fails the target is left untouched.
    if (const char* error = QX_EvaluateOperand(*right_, assigned)) return error;
    if (const char* error = left_->Assign(assigned.get())) return error;
    // What is yielded is the value as computed, not as stored: Ort := 5 gives the field the text
    // "5" but yields the number 5. That matches IsText and IsNumber, which ask the right operand.
    return QX_Yield(std::move(assigned), value);
}
