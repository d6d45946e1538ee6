/*
 * Builds an expression tree from statement text. Parse loads the text into the scanner, Program
 * reads the first token, and Statement picks a rule by the token it sees. The expression rules
 * call each other from the loosest binding operator to the tightest, Assignment down to Primary,
 * and Primary goes back to Assignment for brackets and arguments. Rules share the current token
 * and the nesting depth, and hand nodes up through a QX_Owned parameter. The returned pointer is
 * null on success and an error text otherwise, so a caller tests it before it uses the node.
 * Whatever a rule needs from a token must be taken before the next Advance overwrites it.
 */
#include "calc/Parser.h"

#include <initializer_list>

#include "calc/Statements.h"

// Counts nesting while a rule runs; gives the depth back when it ends.
class QX_Parser::Nesting {
public:
    explicit Nesting(QX_Parser& parser) : parser_(parser) {}
    // Runs on every return path, so a rule that stops with an error still leaves depth as it found
    // it.
    ~Nesting() { parser_.depth -= added_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

    // Adds cost; "Speicherreservierung fehlgeschlagen" beyond MaxDepth.
    const char* Add(int cost) {
        // The cost is booked before the limit is tested, so the destructor gives back a refused
        // cost too. Example: a plain expression statement stands at 20 (Statement 10, Assignment
        // 10) and each bracket adds 10, so 198 nested brackets reach exactly 2000 and pass, while
        // the 199th is refused.
        added_ += cost;
        parser_.depth += cost;
        return parser_.depth > MaxDepth ? errNoMemory : nullptr;
    }

private:
    QX_Parser& parser_;
    int added_ = 0;
};

namespace {

bool IsOneOf(uint16_t code, std::initializer_list<uint16_t> codes) {
    for (uint16_t c : codes)
        if (c == code) return true;
    return false;
}

// The node of an infix operator on its two operands.
QX_Owned InfixNode(uint16_t code, QX_Owned left, QX_Owned right) {
    // The default stands for division. An operator added to a LeftChain list or to Comparison
    // therefore needs its own case here, or it would silently become a QX_DivExpr.
    switch (code) {
    case QX_Tok::Or: return std::make_unique<QX_OrExpr>(std::move(left), std::move(right));
    case QX_Tok::And: return std::make_unique<QX_AndExpr>(std::move(left), std::move(right));
    case QX_Tok::Less: return std::make_unique<QX_LtExpr>(std::move(left), std::move(right));
    case QX_Tok::LessEqual: return std::make_unique<QX_LeExpr>(std::move(left), std::move(right));
    case QX_Tok::Equal: return std::make_unique<QX_EqExpr>(std::move(left), std::move(right));
    case QX_Tok::NotEqual: return std::make_unique<QX_NeExpr>(std::move(left), std::move(right));
    case QX_Tok::GreaterEqual: return std::make_unique<QX_GeExpr>(std::move(left), std::move(right));
    case QX_Tok::Greater: return std::make_unique<QX_GtExpr>(std::move(left), std::move(right));
    case QX_Tok::Contains: return std::make_unique<QX_SearchExpr>(std::move(left), std::move(right));
    case QX_Tok::Concat: return std::make_unique<QX_AppExpr>(std::move(left), std::move(right));
    case QX_Tok::Plus: return std::make_unique<QX_AddExpr>(std::move(left), std::move(right));
    case QX_Tok::Minus: return std::make_unique<QX_SubExpr>(std::move(left), std::move(right));
    case QX_Tok::Times: return std::make_unique<QX_MulExpr>(std::move(left), std::move(right));
    default: return std::make_unique<QX_DivExpr>(std::move(left), std::move(right));
    }
}

// The node of a prefix operator other than the signs.
QX_Owned PrefixNode(uint16_t code, QX_Owned operand) {
    // The default stands for "$", the one remaining operator that Prefix passes on; a new prefix
    // operator needs a case of its own.
    switch (code) {
    case QX_Tok::Not: return std::make_unique<QX_NotExpr>(std::move(operand));
    case QX_Tok::Upcase: return std::make_unique<QX_UpcaseExpr>(std::move(operand));
    case QX_Tok::ToNumber: return std::make_unique<QX_ToNumExpr>(std::move(operand));
    default: return std::make_unique<QX_ToStrExpr>(std::move(operand));
    }
}

}  // namespace

const char* QX_Parser::Advance() {
    // A scan error comes back as the result and so ends the parse in every rule that calls this.
    // Declaration calls NextToken directly where such an error must not be final.
    return NextToken(token);
}

// The current token must be code; then the next one is read.
const char* QX_Parser::Expect(uint16_t code, const char* error) {
    // On a mismatch the token is not moved, so Token() still shows the one that was found instead
    // of the expected one.
    if (token.code != code) return error;
    return Advance();
}

const char* QX_Parser::Parse(const char* text, QX_Expression** tree) {
    *tree = nullptr;
    // A null text is parsed like an empty string.
    SetText(text ? text : "");
    depth = 0;
    QX_Owned result;
    // On failure result may already hold part of a tree; its destructor deletes that, and *tree
    // keeps the null set above. Only success releases the raw pointer to the caller.
    if (const char* error = Program(result)) return error;
    *tree = result.release();
    return nullptr;
}

// program = statement { statement } END
const char* QX_Parser::Program(QX_Owned& tree) {
    // The rules expect their first token to be current already, so one token must be read before
    // the first of them runs.
    if (const char* error = Advance()) return error;
    if (token.code == QX_Tok::End) return errEmptyInput;
    return Statements(tree, false);
}

// The statements of a program (up to the end) or a block (up to "}"),
// joined to the left: s1 s2 s3 is seq(seq(s1, s2), s3). An empty block at
// the start is skipped; anywhere else it is an empty statement.
const char* QX_Parser::Statements(QX_Owned& sequence, bool inBlock) {
    const uint16_t end = inBlock ? uint16_t(QX_Tok::RBrace) : uint16_t(QX_Tok::End);
    bool started = false;
    while (token.code != end) {
        // Reached only inside a block: the text ran out before the closing "}". For a program the
        // loop condition has already stopped at End.
        if (token.code == QX_Tok::End) return errBraceExpected;
        QX_Owned statement;
        if (const char* error = Statement(statement)) return error;
        // Once a first node exists, a null statement is joined as well. Example: "{} a; {} b;"
        // skips the first block, takes a as the start, then gives seq(a, null) and finally
        // seq(seq(a, null), b).
        if (started)
            sequence = std::make_unique<QX_SeqExpr>(std::move(sequence), std::move(statement));
        else if (statement) {
            sequence = std::move(statement);
            started = true;
        }
    }
    return nullptr;
}

// statement = block | wenn | solange | wiederhole | declaration | exprstmt
const char* QX_Parser::Statement(QX_Owned& node) {
    // Lives until the chosen rule returns, so the cost covers everything inside this statement,
    // while statements that follow one another do not add up.
    Nesting nesting(*this);
    if (const char* error = nesting.Add(NestingCost)) return error;
    switch (token.code) {
    case QX_Tok::LBrace: return Block(node);
    case QX_Tok::Wenn: return Wenn(node);
    case QX_Tok::Solange: return Solange(node);
    case QX_Tok::Wiederhole: return Wiederhole(node);
    case QX_Tok::Global:
    case QX_Tok::Var: return Declaration(node);
    default: return ExpressionStatement(node);
    }
}

// block = "{" { statement } "}"; an empty block yields no node.
const char* QX_Parser::Block(QX_Owned& node) {
    if (const char* error = Advance()) return error;
    if (const char* error = Statements(node, true)) return error;
    // Statements succeeds only with "}" current, so it can be passed without another test.
    return Advance();
}

// wenn = "wenn" assignment "dann" statement [ "sonst" statement ]
const char* QX_Parser::Wenn(QX_Owned& node) {
    QX_Owned condition, then, otherwise;
    if (const char* error = Advance()) return error;
    // The condition is a full assignment: "=" compares, ":=" stores.
    if (const char* error = Assignment(condition)) return error;
    if (const char* error = Expect(QX_Tok::Dann, errThenExpected)) return error;
    if (const char* error = Statement(then)) return error;
    // The innermost open wenn sees "sonst" first and takes it: in "wenn a dann wenn b dann x;
    // sonst y;" the y belongs to b. The ";" before "sonst" is part of the statement x. Without a
    // "sonst" the third child stays null.
    if (token.code == QX_Tok::Sonst) {
        if (const char* error = Advance()) return error;
        if (const char* error = Statement(otherwise)) return error;
    }
    node = std::make_unique<QX_CondExpr>(std::move(condition), std::move(then), std::move(otherwise));
    return nullptr;
}

// solange = "solange" assignment "mache" statement
const char* QX_Parser::Solange(QX_Owned& node) {
    QX_Owned condition, body;
    if (const char* error = Advance()) return error;
    if (const char* error = Assignment(condition)) return error;
    if (const char* error = Expect(QX_Tok::Mache, errDoExpected)) return error;
    // The body is a single statement, so several need a block; an empty block leaves body null.
    if (const char* error = Statement(body)) return error;
    node = std::make_unique<QX_WhileExpr>(std::move(condition), std::move(body));
    return nullptr;
}

// wiederhole = "wiederhole" statement "bis" exprstmt
const char* QX_Parser::Wiederhole(QX_Owned& node) {
    QX_Owned body, condition;
    if (const char* error = Advance()) return error;
    if (const char* error = Statement(body)) return error;
    if (const char* error = Expect(QX_Tok::Bis, errUntilExpected)) return error;
    // Unlike the conditions of wenn and solange, this one closes the statement and so includes the
    // ";".
    if (const char* error = ExpressionStatement(condition)) return error;
    node = std::make_unique<QX_RepeatExpr>(std::move(body), std::move(condition));
    return nullptr;
}

// declaration = [ "global" ] "var" name ":=" exprstmt
const char* QX_Parser::Declaration(QX_Owned& node) {
    // Must be noted first, because the next read overwrites the token.
    const bool global = token.code == QX_Tok::Global;
    // The word after "global" and the name after "var" may be unknown names,
    // so their scan errors are looked at here instead of ending the parse.
    if (global) {
        NextToken(token);
        if (token.code != QX_Tok::Var) return errVarExpected;
    }
    NextToken(token);
    QX_VariableEntry* entry = nullptr;
    // Has to run before Advance, since it reads the name, symbol and scan error from the current
    // token. It also comes before the value is scanned, so in "var n := n + 1;" a new n is already
    // defined when the right side is read, and holds 0 there.
    if (const char* error = DeclaredVariable(global, entry)) return error;
    QX_Owned variable = std::make_unique<QX_VarExpr>(entry);
    if (const char* error = Advance()) return error;
    if (const char* error = Expect(QX_Tok::Assign, errAssignExpected)) return error;
    QX_Owned value;
    if (const char* error = ExpressionStatement(value)) return error;
    node = std::make_unique<QX_AssExpr>(std::move(variable), std::move(value));
    return nullptr;
}

// The variable a declaration names: a new name is defined now, holding 0;
// an existing variable is used wherever it lives.
const char* QX_Parser::DeclaredVariable(bool global, QX_VariableEntry*& entry) {
    if (token.code == QX_Tok::VariableName) {
        entry = static_cast<QX_VariableEntry*>(token.symbol->data);
        return nullptr;
    }
    // Errors are compared by address, not by their text, so the scanner must hand out this very
    // constant.
    if (token.error == errUnknownIdent) {
        // The unique_ptr deletes the zero if the definition fails. After a success it must let go,
        // or the node would be deleted twice.
        auto zero = std::make_unique<QX_NumExpr>(0);
        if (const char* error = symbolTable->DefineVariable(token.text, global, zero.get(), &entry)) return error;
        zero.release();  // the table owns it now
        return nullptr;
    }
    // Any other scan error is passed on as it is; a readable token that is not a variable, such as
    // a field name, gets the general message.
    return token.error ? token.error : errVarNameExpected;
}

// exprstmt = assignment ";"
const char* QX_Parser::ExpressionStatement(QX_Owned& node) {
    // If the ";" is missing, node is already filled although an error is returned; callers must go
    // by the result alone.
    if (const char* error = Assignment(node)) return error;
    return Expect(QX_Tok::Semicolon, errSemicolonExpected);
}

// assignment = conditional [ ":=" assignment ]; right-associative.
const char* QX_Parser::Assignment(QX_Owned& node) {
    // Brackets, arguments, conditions and the branches of "?" all come through here, so this is
    // where their nesting is counted. In "a := b := c" each right side adds another 10.
    Nesting nesting(*this);
    if (const char* error = nesting.Add(NestingCost)) return error;
    QX_Owned target;
    // The left side is read as an ordinary expression, since only the token after it tells whether
    // it is a target.
    if (const char* error = Conditional(target)) return error;
    if (token.code != QX_Tok::Assign) {
        node = std::move(target);
        return nullptr;
    }
    // Tested before Advance, so for "3 := x" the token in error is the ":=".
    if (!target->IsAssignable()) return errIllegalAssign;
    if (const char* error = Advance()) return error;
    QX_Owned value;
    if (const char* error = Assignment(value)) return error;
    node = std::make_unique<QX_AssExpr>(std::move(target), std::move(value));
    return nullptr;
}

// conditional = or [ "?" assignment ":" assignment ]
const char* QX_Parser::Conditional(QX_Owned& node) {
    QX_Owned condition;
    if (const char* error = Or(condition)) return error;
    if (token.code != QX_Tok::Question) {
        node = std::move(condition);
        return nullptr;
    }
    QX_Owned then, otherwise;
    if (const char* error = Advance()) return error;
    if (const char* error = Assignment(then)) return error;
    if (const char* error = Expect(QX_Tok::Colon, errColonExpected)) return error;
    // The last branch is itself an assignment and takes all it can: "c ? a : b := 1" means c ? a :
    // (b := 1), and "a ? b : c ? d : e" means a ? b : (c ? d : e).
    if (const char* error = Assignment(otherwise)) return error;
    node = std::make_unique<QX_IfExpr>(std::move(condition), std::move(then), std::move(otherwise));
    return nullptr;
}

// A left-associative level: operand { operator operand }.
const char* QX_Parser::LeftChain(QX_Owned& node, Rule operand, std::initializer_list<uint16_t> operators) {
    // Adds nothing until an operator is found, so passing through the levels with a single operand
    // costs no depth.
    Nesting nesting(*this);
    if (const char* error = (this->*operand)(node)) return error;
    while (IsOneOf(token.code, operators)) {
        // Kept because the token has moved on by the time the node is built.
        const uint16_t code = token.code;
        // Each operator puts the tree so far one level deeper, so the cost is held until the chain
        // ends instead of being returned per operand.
        if (const char* error = nesting.Add(1)) return error;
        if (const char* error = Advance()) return error;
        QX_Owned right;
        if (const char* error = (this->*operand)(right)) return error;
        // The tree so far becomes the left operand of the new node. For "7 - 2 - 1" node goes from
        // 7 to sub(7, 2) to sub(sub(7, 2), 1), which is 4; grouping to the right would give 6.
        node = InfixNode(code, std::move(node), std::move(right));
    }
    return nullptr;
}

// or = and { "oder" and }
const char* QX_Parser::Or(QX_Owned& node) {
    return LeftChain(node, &QX_Parser::And, {QX_Tok::Or});
}

// and = comparison { "und" comparison }
const char* QX_Parser::And(QX_Owned& node) {
    return LeftChain(node, &QX_Parser::Comparison, {QX_Tok::And});
}

// concat = sum { "&" sum }
const char* QX_Parser::Concatenation(QX_Owned& node) {
    return LeftChain(node, &QX_Parser::Sum, {QX_Tok::Concat});
}

// sum = product { ( "+" | "-" ) product }
const char* QX_Parser::Sum(QX_Owned& node) {
    return LeftChain(node, &QX_Parser::Product, {QX_Tok::Plus, QX_Tok::Minus});
}

// product = prefix { ( "*" | "/" ) prefix }
const char* QX_Parser::Product(QX_Owned& node) {
    return LeftChain(node, &QX_Parser::Prefix, {QX_Tok::Times, QX_Tok::Divide});
}

// comparison = concat [ cmpop concat ]; not associative: a second operator
// is left for the caller.
const char* QX_Parser::Comparison(QX_Owned& node) {
    if (const char* error = Concatenation(node)) return error;
    const uint16_t code = token.code;
    // With no comparison operator the concatenation passes through unchanged. In "a < b < c" the
    // second "<" is not taken by any rule above, so as a statement it ends in
    // errSemicolonExpected; "(a < b) = c" is accepted.
    if (!IsOneOf(code, {QX_Tok::Less, QX_Tok::LessEqual, QX_Tok::Equal, QX_Tok::NotEqual,
                        QX_Tok::GreaterEqual, QX_Tok::Greater, QX_Tok::Contains}))
        return nullptr;
    if (const char* error = Advance()) return error;
    QX_Owned right;
    if (const char* error = Concatenation(right)) return error;
    node = InfixNode(code, std::move(node), std::move(right));
    return nullptr;
}

// prefix = ( "nicht" | "^" | "#" | "$" | "-" | "+" ) prefix | primary
const char* QX_Parser::Prefix(QX_Owned& node) {
    // A prefix operator binds tighter than every infix one: "nicht a = b" is (nicht a) = b. The
    // code is kept because reading the operand replaces the token.
    const uint16_t code = token.code;
    if (!IsOneOf(code, {QX_Tok::Not, QX_Tok::Upcase, QX_Tok::ToNumber, QX_Tok::ToText,
                        QX_Tok::Minus, QX_Tok::Plus}))
        return Primary(node);
    Nesting nesting(*this);
    if (const char* error = nesting.Add(1)) return error;
    if (const char* error = Advance()) return error;
    QX_Owned operand;
    // Recursion lets operators stack, and the innermost is applied first.
    if (const char* error = Prefix(operand)) return error;
    // Signs get no node of their own. For "--5" the inner call turns 5 into -5 and the outer one
    // turns it back into 5.
    if (code == QX_Tok::Minus || code == QX_Tok::Plus) {
        node = std::move(operand);
        return SignedLiteral(code == QX_Tok::Minus, node);
    }
    node = PrefixNode(code, std::move(operand));
    return nullptr;
}

// A sign applies only to a number literal, which it changes in place: -5,
// -(5) and --5 are literals, -x must be written 0 - x.
const char* QX_Parser::SignedLiteral(bool negate, QX_Owned& node) {
    // Brackets leave no node behind, so "-(5)" still finds the literal, while "-(2 + 3)" finds a
    // QX_AddExpr and is refused. "+" needs a literal too, though it leaves the value as it is.
    QX_NumExpr* literal = dynamic_cast<QX_NumExpr*>(node.get());
    if (!literal) return errNumArgExpected;
    if (negate) literal->SetNumber(-literal->Number());
    return nullptr;
}

// primary = number | text | "Feld" "[" assignment "]" | "@" number | field
//         | variable | math call | function call | "(" assignment ")"
const char* QX_Parser::Primary(QX_Owned& node) {
    switch (token.code) {
    case QX_Tok::Number:
        // Here and in the cases below, the node is built before Advance, which overwrites the
        // number, text or symbol it is made from.
        node = std::make_unique<QX_NumExpr>(token.number);
        return Advance();
    case QX_Tok::Text:
        node = std::make_unique<QX_StrExpr>(token.text, 0);
        return Advance();
    case QX_Tok::Feld: return ComputedField(node);
    case QX_Tok::At: return FieldByNumber(node);
    case QX_Tok::FieldName:
        node = std::make_unique<QX_FIdxExpr>(host, static_cast<QX_FieldEntry*>(token.symbol->data)->index);
        return Advance();
    case QX_Tok::VariableName:
        node = std::make_unique<QX_VarExpr>(static_cast<QX_VariableEntry*>(token.symbol->data));
        return Advance();
    case QX_Tok::FunctionName: return FunctionCall(node);
    case QX_Tok::LParen: {
        if (const char* error = Advance()) return error;
        if (const char* error = Assignment(node)) return error;
        return Expect(QX_Tok::RParen, errParenExpected);
    }
    case QX_Tok::Error: return token.error;
    default:
        // Math functions are recognised by their code range, so a new one must lie between
        // FirstMath and LastMath.
        if (token.code >= QX_Tok::FirstMath && token.code <= QX_Tok::LastMath) return MathCall(node);
        return errSyntax;
    }
}

// "@" number: a field slot fixed when compiling, 0 to 63.
const char* QX_Parser::FieldByNumber(QX_Owned& node) {
    if (const char* error = Advance()) return error;
    // Only a plain number token is accepted, with no sign or expression; a computed slot needs
    // "Feld[...]".
    if (token.code != QX_Tok::Number) return errNumArgExpected;
    int32_t index = 0;
    if (const char* error = NumberToInteger(token.number, index)) return error;
    // Checked before the cast to uint16_t, which would otherwise wrap a negative or large index
    // into another value. The number is still current here, so it is reported as the token in
    // error.
    if (index < 0 || index >= QX_DataBase::FieldSlots) return errBadFieldIndex;
    node = std::make_unique<QX_FIdxExpr>(host, uint16_t(index));
    return Advance();
}

// "Feld" "[" assignment "]": the slot is computed at every evaluation.
const char* QX_Parser::ComputedField(QX_Owned& node) {
    if (const char* error = Advance()) return error;
    if (const char* error = Expect(QX_Tok::LBracket, errLBracketExpected)) return error;
    QX_Owned index;
    if (const char* error = Assignment(index)) return error;
    if (token.code != QX_Tok::RBracket) return errRBracketExpected;
    node = std::make_unique<QX_FArrExpr>(host, std::move(index));
    return Advance();
}

// math "(" assignment ")", and for mod and pow "(" assignment "," assignment ")".
const char* QX_Parser::MathCall(QX_Owned& node) {
    const uint16_t code = token.code;
    // Only these two codes take a second argument. "pow(2)" fails at the ")" with
    // errParamExpected, and a one-argument function given "(1, 2)" fails at the "," with
    // errParamListEnd.
    const bool twoArguments = code == QX_Tok::Mod || code == QX_Tok::Pow;
    if (const char* error = Advance()) return error;
    if (const char* error = Expect(QX_Tok::LParen, errParamListStart)) return error;
    QX_Owned first, second;
    if (const char* error = Assignment(first)) return error;
    if (twoArguments) {
        if (const char* error = Expect(QX_Tok::Comma, errParamExpected)) return error;
        if (const char* error = Assignment(second)) return error;
    }
    if (token.code != QX_Tok::RParen) return errParamListEnd;
    const char* name = QX_MathName(code);
    if (twoArguments)
        node = std::make_unique<QX_Opn2Expr>(name, MathFunction2(code), std::move(first), std::move(second));
    else
        node = std::make_unique<QX_Opn1Expr>(name, MathFunction1(code), std::move(first));
    return Advance();
}

// A host function of n arguments: alone for n = 0, else "(" then exactly n
// arguments separated by "," then ")".
const char* QX_Parser::FunctionCall(QX_Owned& node) {
    // Taken from the token before Advance replaces it.
    const QX_FunctionEntry* entry = static_cast<const QX_FunctionEntry*>(token.symbol->data);
    if (const char* error = Advance()) return error;
    // Slots beyond the function's own count stay null. The loop below relies on argCount not
    // exceeding MaxArgCount.
    QX_Owned args[QX_DataBase::MaxArgCount];
    // For a function without arguments a following "(" is not read here but left to the caller, so
    // "f()" is not accepted as a call.
    if (entry->argCount > 0) {
        if (const char* error = Expect(QX_Tok::LParen, errParamListStart)) return error;
        for (int i = 0; i < entry->argCount; ++i) {
            if (i > 0)
                if (const char* error = Expect(QX_Tok::Comma, errParamExpected)) return error;
            if (const char* error = Assignment(args[i])) return error;
        }
        if (token.code != QX_Tok::RParen) return errParamListEnd;
        if (const char* error = Advance()) return error;
    }
    node = std::make_unique<QX_FncExpr>(entry, args);
    return nullptr;
}
