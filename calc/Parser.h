// The parser of the calculation language: turns a statement text into a tree
// of expression nodes by recursive descent with one token of lookahead.
//
// Every rule is entered with its first token current and leaves with the
// first token after it current. The first error ends the parse: the current
// token is then the one at which it was found, every node built so far is
// deleted and no tree is returned. Variables declared while parsing belong to
// the symbol tables and stay defined even when the parse fails later.
//
//   program      = statement { statement } END
//   statement    = block | wenn | solange | wiederhole | declaration | exprstmt
//   block        = "{" { statement } "}"
//   wenn         = "wenn" assignment "dann" statement [ "sonst" statement ]
//   solange      = "solange" assignment "mache" statement
//   wiederhole   = "wiederhole" statement "bis" exprstmt
//   declaration  = [ "global" ] "var" name ":=" exprstmt
//   exprstmt     = assignment ";"
//   assignment   = conditional [ ":=" assignment ]
//   conditional  = or [ "?" assignment ":" assignment ]
//   or           = and { "oder" and }
//   and          = comparison { "und" comparison }
//   comparison   = concat [ ( "<" | "<=" | "=" | "<>" | ">=" | ">" | "*=" ) concat ]
//   concat       = sum { "&" sum }
//   sum          = product { ( "+" | "-" ) product }
//   product      = prefix { ( "*" | "/" ) prefix }
//   prefix       = ( "nicht" | "^" | "#" | "$" | "-" | "+" ) prefix | primary
//   primary      = number | text | "Feld" "[" assignment "]" | "@" number
//                | field | variable | math "(" assignment [ "," assignment ] ")"
//                | function [ "(" assignment { "," assignment } ")" ]
//                | "(" assignment ")"
#pragma once

#include <cstdint>
#include <initializer_list>

#include "calc/Nodes.h"
#include "calc/Scanner.h"

class QueryExpr;

class QX_Parser : public QX_Scanner {
public:
    // Nesting deeper than this is refused with "Speicherreservierung
    // fehlgeschlagen": the parser and the evaluation recurse once per level,
    // and the stack is finite. A nested statement or bracket counts
    // NestingCost, every further operand of a chain of operators and every
    // prefix operator 1.
    static constexpr int MaxDepth = 2000;
    static constexpr int NestingCost = 10;

    QX_Parser(QX_DataBase* symbolTable, QueryExpr* host) : QX_Scanner(symbolTable), host(host) {}

    // Parses a whole statement text. On success *tree is the tree (null for a
    // text of empty blocks only), owned by the caller; on failure it is null.
    const char* Parse(const char* text, QX_Expression** tree);

    // The current token; after a failed parse the token in error.
    const QX_Token& Token() const { return token; }

private:
    class Nesting;
    using Rule = const char* (QX_Parser::*)(QX_Owned&);

    const char* Advance();
    const char* Expect(uint16_t code, const char* error);

    const char* Program(QX_Owned& tree);
    const char* Statements(QX_Owned& sequence, bool inBlock);
    const char* Statement(QX_Owned& node);
    const char* Block(QX_Owned& node);
    const char* Wenn(QX_Owned& node);
    const char* Solange(QX_Owned& node);
    const char* Wiederhole(QX_Owned& node);
    const char* Declaration(QX_Owned& node);
    const char* DeclaredVariable(bool global, QX_VariableEntry*& entry);
    const char* ExpressionStatement(QX_Owned& node);
    const char* Assignment(QX_Owned& node);
    const char* Conditional(QX_Owned& node);
    const char* LeftChain(QX_Owned& node, Rule operand, std::initializer_list<uint16_t> operators);
    const char* Or(QX_Owned& node);
    const char* And(QX_Owned& node);
    const char* Comparison(QX_Owned& node);
    const char* Concatenation(QX_Owned& node);
    const char* Sum(QX_Owned& node);
    const char* Product(QX_Owned& node);
    const char* Prefix(QX_Owned& node);
    const char* SignedLiteral(bool negate, QX_Owned& node);
    const char* Primary(QX_Owned& node);
    const char* FieldByNumber(QX_Owned& node);
    const char* ComputedField(QX_Owned& node);
    const char* MathCall(QX_Owned& node);
    const char* FunctionCall(QX_Owned& node);

    QX_Token token;
    QueryExpr* host;
    int depth = 0;
};
