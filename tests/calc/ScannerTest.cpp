/*
 * Feeds texts to the scanner and compares the resulting tokens: code, text, position and error.
 * The fixture fills a symbol table first, because the scanner looks each name up there to tell
 * variables, fields, functions and keywords apart. Most tests collect the tokens with Scan, which
 * goes on past errors until the end token. The others call SetText and NextToken directly to look
 * at the number or the symbol of a token.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "calc/Scanner.h"
#include "calc/Values.h"

namespace {

using E = QX_ErrDefs;
using T = QX_Tok;

// A copy of a scanned token that owns its text, since the scanner's token object is reused for the
// next one. The error defaults to null so that rows for valid tokens can leave it out.
struct Tok {
    uint16_t code;
    std::string text;
    uint32_t position;
    const char* error = nullptr;

    // Compares the text by content but the error by address, which is enough because each message
    // has an address of its own.
    bool operator==(const Tok&) const = default;
};

// Lets the test framework print tokens when a comparison fails. The text is cut to 40 characters
// and followed by its full length, because some tokens here hold 1023 characters.
std::ostream& operator<<(std::ostream& out, const Tok& t)
{
    out << "{" << t.code << ", \"" << (t.text.size() > 40 ? t.text.substr(0, 40) + "..." : t.text)
        << "\" (" << t.text.size() << "), " << t.position;
    if (t.error != nullptr)
        out << ", " << t.error;
    return out << "}";
}

// Only fills the callback slot of a function definition; scanning needs nothing but the name.
const char* Callback(const char** result, void*, const char*, const char*, const char*, const char*)
{
    *result = nullptr;
    return nullptr;
}

class Scanner : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the scanner is made: its constructor enters the keywords into the
        // global table, and a later reset would remove them again.
        ResetGlobalSymbolTable();
        scanner = std::make_unique<QX_Scanner>(&table);
        // A successful definition takes over the new value, so nothing here deletes it.
        ASSERT_EQ(table.DefineVariable("a", false, new QX_NumExpr(0)), nullptr);
        ASSERT_EQ(table.DefineVariable("b", false, new QX_NumExpr(0)), nullptr);
        ASSERT_EQ(table.DefineVariable("x", false, new QX_NumExpr(0)), nullptr);
        // The literal is split before the final letter because e is a hex digit and would
        // otherwise be read as part of the escape.
        ASSERT_EQ(table.DefineVariable("Gr\xF6\xDF" "e", false, new QX_NumExpr(0)), nullptr);
        ASSERT_EQ(table.DefineField("Name", false, 0), nullptr);
        ASSERT_EQ(table.DefineFunction("AktDatum", false, Callback, nullptr, 0), nullptr);
        // The only name here defined as global; it shows that lookup also reaches the global
        // table.
        ASSERT_EQ(table.DefineVariable("gv", true, new QX_NumExpr(0)), nullptr);
    }
    void TearDown() override { ResetGlobalSymbolTable(); }

    // Every token of text up to and including the end token.
    std::vector<Tok> Scan(const std::string& text)
    {
        scanner->SetText(text.c_str());
        std::vector<Tok> tokens;
        QX_Token token;
        // The bound turns a scanner that never reaches the end into a failed comparison instead of
        // a test that hangs.
        for (int guard = 0; guard < 10000; ++guard) {
            const char* error = scanner->NextToken(token);
            // The error is reported twice, as the return value and in the token, and both must
            // agree. An error token still carries the text that caused it.
            EXPECT_EQ(error, token.error);
            EXPECT_EQ(token.length, std::strlen(token.text));
            if (token.error != nullptr) {
                EXPECT_EQ(token.code, T::Error);
            }
            tokens.push_back({token.code, token.text, token.position, token.error});
            if (token.code == T::End)
                break;
        }
        return tokens;
    }

    // Declared before the scanner so that it is destroyed after it; the scanner holds a pointer to
    // this table.
    QX_DataBase table{512, 1024};
    std::unique_ptr<QX_Scanner> scanner;
};

// Positions count from 0 and name the first character of a token, for a text its opening quote.
// Blanks separate tokens, so "<>" is one operator but "< >" is two. An error does not stop the
// scan: the next token starts right after the rejected characters.
TEST_F(Scanner, TokensOfStatements)
{
    // "1e" has no digits after the e, so the number ends at "1" and "e" is looked up as a name. A
    // number must start with a digit, hence ".5" is an illegal character followed by 5, while "2."
    // is complete. Neighbouring illegal characters form one error token. In a text a backslash is
    // dropped and the next character taken as it is, so \n gives the letter n and not a line
    // break.
    struct Case {
        std::string text;
        std::vector<Tok> tokens;
    } cases[] = {
        {"", {{T::End, "", 0}}},
        {" \t\r\n ", {{T::End, "", 5}}},
        {"a<>b", {{T::VariableName, "a", 0}, {T::NotEqual, "<>", 1}, {T::VariableName, "b", 3}, {T::End, "", 4}}},
        {"a< >b", {{T::VariableName, "a", 0}, {T::Less, "<", 1}, {T::Greater, ">", 3}, {T::VariableName, "b", 4}, {T::End, "", 5}}},
        {"x:=1", {{T::VariableName, "x", 0}, {T::Assign, ":=", 1}, {T::Number, "1", 3}, {T::End, "", 4}}},
        {"x: =1", {{T::VariableName, "x", 0}, {T::Colon, ":", 1}, {T::Equal, "=", 3}, {T::Number, "1", 4}, {T::End, "", 5}}},
        {"1,5", {{T::Number, "1", 0}, {T::Comma, ",", 1}, {T::Number, "5", 2}, {T::End, "", 3}}},
        {"1e", {{T::Number, "1", 0}, {T::Error, "e", 1, E::errUnknownIdent}, {T::End, "", 2}}},
        {"3.5e2;", {{T::Number, "3.5e2", 0}, {T::Semicolon, ";", 5}, {T::End, "", 6}}},
        {"2.", {{T::Number, "2.", 0}, {T::End, "", 2}}},
        {"0x10", {{T::Number, "0", 0}, {T::Error, "x10", 1, E::errUnknownIdent}, {T::End, "", 4}}},
        {".5", {{T::Error, ".", 0, E::errIllegalChar}, {T::Number, "5", 1}, {T::End, "", 2}}},
        {"!=", {{T::Error, "!", 0, E::errIllegalChar}, {T::Equal, "=", 1}, {T::End, "", 2}}},
        {"!%~.'| a", {{T::Error, "!%~.'|", 0, E::errIllegalChar}, {T::VariableName, "a", 7}, {T::End, "", 8}}},
        {"Gr\xF6\xDF" "e Gr\xF6\xDF" "e2 2Gr\xF6\xDF" "e",
         {{T::VariableName, "Gr\xF6\xDF" "e", 0}, {T::Error, "Gr\xF6\xDF" "e2", 6, E::errUnknownIdent},
          {T::Number, "2", 13}, {T::VariableName, "Gr\xF6\xDF" "e", 14}, {T::End, "", 19}}},
        {"Wenn wenn", {{T::Error, "Wenn", 0, E::errUnknownIdent}, {T::Wenn, "wenn", 5}, {T::End, "", 9}}},
        {"Name AktDatum gv _a9",
         {{T::FieldName, "Name", 0}, {T::FunctionName, "AktDatum", 5}, {T::VariableName, "gv", 14},
          {T::Error, "_a9", 17, E::errUnknownIdent}, {T::End, "", 20}}},
        {"\"a\\\"b\\\\c\\n\"", {{T::Text, "a\"b\\cn", 0}, {T::End, "", 11}}},
        {"\"\" \"x y\"", {{T::Text, "", 0}, {T::Text, "x y", 3}, {T::End, "", 8}}},
        {"\"abc", {{T::Error, "abc", 0, E::errMissingQuote}, {T::End, "", 4}}},
        {"\"abc\\", {{T::Error, "abc", 0, E::errMissingQuote}, {T::End, "", 5}}},
        {"@12 Feld[a]",
         {{T::At, "@", 0}, {T::Number, "12", 1}, {T::Feld, "Feld", 4}, {T::LBracket, "[", 8},
          {T::VariableName, "a", 9}, {T::RBracket, "]", 10}, {T::End, "", 11}}},
        {"1e5000", {{T::Error, "1e5000", 0, E::errFloatOverflow}, {T::End, "", 6}}},
        {"1e-5000", {{T::Error, "1e-5000", 0, E::errFloatOverflow}, {T::End, "", 7}}},
        {"\x01", {{T::Error, "\x01", 0, E::errIllegalChar}, {T::End, "", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Scan(c.text), c.tokens);
    }
}

// The values must match exactly, which is why 0.0125L is written as a long double. The last number
// is one more than 2 to the power of 64, so it cannot be read by way of a 64-bit integer. Leading
// zeros are accepted.
TEST_F(Scanner, NumberValues)
{
    struct Case {
        const char* text;
        long double number;
    } cases[] = {{"3.5e2", 350}, {"0", 0}, {"007", 7}, {"1.25E-2", 0.0125L}, {"2e+3", 2000},
                 {"18446744073709551617", 18446744073709551617.0L}};
    QX_Token token;
    for (const Case& c : cases) {
        scanner->SetText(c.text);
        ASSERT_EQ(scanner->NextToken(token), nullptr) << c.text;
        EXPECT_EQ(token.code, T::Number);
        EXPECT_EQ(token.number, c.number) << c.text;
    }
}

TEST_F(Scanner, EveryOperatorAndKeyword)
{
    // Exactly one blank stands between the words and none after the last, because the loop below
    // works out each position from the lengths.
    const std::string text =
        "@ Feld ? : und oder nicht - + < <= = <> >= > *= ^ # $ ( ) { } [ ] , "
        "abs acos asin atan ceil cosh cos exp floor log10 log mod pow sinh sin sqrt tanh tan "
        "; wenn dann sonst := * / & global var solange mache wiederhole bis";
    // Written as plain numbers so that renumbering a token constant is noticed. The codes have
    // gaps, for example at 17 and 18, and the final 0 is the end token.
    const uint16_t codes[] = {
        4, 5, 10, 11, 12, 13, 14, 15, 16, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 33, 34, 35, 37,
        40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57,
        60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 0,
    };
    std::vector<Tok> tokens = Scan(text);
    // Has to stop the test on a mismatch, as the loop indexes codes by the number of tokens.
    ASSERT_EQ(tokens.size(), std::size(codes));
    size_t at = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        SCOPED_TRACE(tokens[i].text);
        EXPECT_EQ(tokens[i].code, codes[i]);
        EXPECT_EQ(tokens[i].error, nullptr);
        // By the time the end token is reached, the running position has counted one blank too
        // many, so that token is compared with the text length instead.
        EXPECT_EQ(tokens[i].position, tokens[i].code == T::End ? text.size() : at);
        if (tokens[i].code != T::End) {
            EXPECT_EQ(text.compare(at, tokens[i].text.size(), tokens[i].text), 0);
        }
        at += tokens[i].text.size() + 1;
        // The codes of the mathematical functions form one range, and QX_MathName must give back
        // the spelling that was scanned.
        if (tokens[i].code >= T::FirstMath && tokens[i].code <= T::LastMath) {
            EXPECT_STREQ(QX_MathName(tokens[i].code), tokens[i].text.c_str());
        }
    }
}

// The longest operator wins without blanks to help: "*=" is Contains and not Times followed by
// Equal, yet the "*" in "b*b" stays Times.
TEST_F(Scanner, OperatorsWithoutBlanks)
{
    std::vector<Tok> tokens = Scan("a*=b*b:a<=b>=a>b=(a)");
    std::vector<uint16_t> codes;
    for (const Tok& t : tokens)
        codes.push_back(t.code);
    EXPECT_EQ(codes, (std::vector<uint16_t>{T::VariableName, T::Contains, T::VariableName, T::Times,
                                            T::VariableName, T::Colon, T::VariableName, T::LessEqual,
                                            T::VariableName, T::GreaterEqual, T::VariableName,
                                            T::Greater, T::VariableName, T::Equal, T::LParen,
                                            T::VariableName, T::RParen, T::End}));
}

// A name token carries the symbol that was found, which leads to the definition without a second
// lookup.
TEST_F(Scanner, NameSymbolsAreKept)
{
    QX_Token token;
    scanner->SetText("Name");
    ASSERT_EQ(scanner->NextToken(token), nullptr);
    ASSERT_NE(token.symbol, nullptr);
    EXPECT_EQ(token.symbol, table.Find("Name"));
    EXPECT_EQ(static_cast<QX_FieldEntry*>(token.symbol->data)->index, 0);
    scanner->SetText("wenn");
    ASSERT_EQ(scanner->NextToken(token), nullptr);
    EXPECT_EQ(token.symbol, GlobalSymbolTable().Find("wenn"));
    scanner->SetText("1");
    scanner->NextToken(token);
    // The same token object held the symbol of "wenn" just before, so each call has to clear it.
    EXPECT_EQ(token.symbol, nullptr);
}

// Reading past the end is harmless and keeps giving the end token. Its position is the text
// length, 2, with the trailing blank counted.
TEST_F(Scanner, EndTokenRepeats)
{
    scanner->SetText("a ");
    QX_Token token;
    scanner->NextToken(token);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(scanner->NextToken(token), nullptr);
        EXPECT_EQ(token.code, T::End);
        EXPECT_EQ(token.position, 2u);
    }
}

// A token keeps at most 1023 characters and is valid up to 1022. So 1022 letters are merely an
// unknown name, while 1023 are too long. A missing quote outranks the length error, as the case
// with 3000 characters and no closing quote shows.
TEST_F(Scanner, LongNamesTextsAndNumbers)
{
    struct Case {
        std::string text;
        uint16_t code;
        const char* error;
        size_t kept;
    } cases[] = {
        {std::string(1022, 'n'), T::Error, E::errUnknownIdent, 1022},
        {std::string(1023, 'n'), T::Error, E::errNameTooLong, 1023},
        {std::string(5000, 'n'), T::Error, E::errNameTooLong, 1023},
        {"\"" + std::string(1022, 't') + "\"", T::Text, nullptr, 1022},
        {"\"" + std::string(1023, 't') + "\"", T::Error, E::errStringTooLong, 1023},
        {"\"" + std::string(3000, 't') + "\"", T::Error, E::errStringTooLong, 1023},
        {"\"" + std::string(3000, 't'), T::Error, E::errMissingQuote, 1023},
        {std::string(1022, '1'), T::Number, nullptr, 1022},
        {std::string(1023, '1'), T::Error, E::errNameTooLong, 1023},
        {std::string(2000, '!'), T::Error, E::errIllegalChar, 1023},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        // The added semicolon shows where scanning resumes. In the unterminated case it becomes
        // part of the text instead.
        std::vector<Tok> tokens = Scan(c.text + " ;");
        ASSERT_GE(tokens.size(), 2u);
        EXPECT_EQ(tokens[0].code, c.code);
        EXPECT_EQ(tokens[0].error, c.error);
        EXPECT_EQ(tokens[0].text.size(), c.kept);
        // The whole token is consumed (an illegal run is cut in pieces of
        // 1023 characters).
        if (c.text[0] != '!' && c.error != E::errMissingQuote) {
            // Exactly three tokens, the long one, the semicolon and the end, prove that no
            // remainder came back as a second name or number. After 5000 letters and a blank the
            // semicolon is at 5001. The 2000 illegal characters are left out here, since they
            // arrive as pieces of 1023 and 977.
            ASSERT_EQ(tokens.size(), 3u);
            EXPECT_EQ(tokens[1].code, T::Semicolon);
            EXPECT_EQ(tokens[1].position, c.text.size() + 1);
        }
    }
    // A long name gets its error even when a shorter prefix would be known.
    std::vector<Tok> tokens = Scan(std::string(1100, 'a'));
    EXPECT_EQ(tokens[0].error, E::errNameTooLong);
}

}  // namespace
