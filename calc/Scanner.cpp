#include "calc/Scanner.h"

#include <cstring>
#include <string>

#include "calc/Values.h"
#include "storage/utils/ResString.h"

namespace {

// Token texts keep at most this many characters; a name, text or number that
// reaches it is too long.
constexpr size_t kMaxTokenChars = QX_Token::TextSize - 1;

// The math names, in the order of their token codes.
constexpr const char* kMathNames[] = {
    "abs", "acos", "asin", "atan", "ceil", "cosh", "cos", "exp", "floor",
    "log10", "log", "mod", "pow", "sinh", "sin", "sqrt", "tanh", "tan",
};
static_assert(std::size(kMathNames) == QX_Tok::LastMath - QX_Tok::FirstMath + 1);

// Keywords whose texts come from the string table, in the order they are
// entered into the global table.
struct ResKeyword {
    uint16_t stringId;
    uint16_t code;
};
constexpr ResKeyword kLeadingKeywords[] = {
    {2698, QX_Tok::Feld}, {2691, QX_Tok::And}, {2692, QX_Tok::Or}, {2693, QX_Tok::Not},
};
constexpr ResKeyword kTrailingKeywords[] = {
    {2705, QX_Tok::Solange}, {2706, QX_Tok::Mache}, {2707, QX_Tok::Wiederhole},
    {2708, QX_Tok::Bis},     {2709, QX_Tok::Wenn},  {2710, QX_Tok::Dann},
    {2695, QX_Tok::Sonst},
};

// The keyword text of a string id, loaded on first use and kept until the
// program ends (the global table refers to it without a copy).
const char* KeywordText(uint16_t stringId)
{
    static auto* texts = new std::string[std::size(kLeadingKeywords) + std::size(kTrailingKeywords)];
    static bool loaded = false;
    if (!loaded) {
        size_t i = 0;
        for (const ResKeyword& k : kLeadingKeywords)
            texts[i++] = LoadResString(k.stringId).c_str();
        for (const ResKeyword& k : kTrailingKeywords)
            texts[i++] = LoadResString(k.stringId).c_str();
        loaded = true;
    }
    size_t i = 0;
    for (const ResKeyword& k : kLeadingKeywords) {
        if (k.stringId == stringId)
            return texts[i].c_str();
        ++i;
    }
    for (const ResKeyword& k : kTrailingKeywords) {
        if (k.stringId == stringId)
            return texts[i].c_str();
        ++i;
    }
    return "";
}

void EnterKeywords()
{
    QX_DataBase& global = GlobalSymbolTable();
    for (const ResKeyword& k : kLeadingKeywords)
        global.Enter(KeywordText(k.stringId), false, k.code, nullptr);
    for (uint16_t code = QX_Tok::FirstMath; code <= QX_Tok::LastMath; ++code)
        global.Enter(QX_MathName(code), false, code, nullptr);
    for (const ResKeyword& k : kTrailingKeywords)
        global.Enter(KeywordText(k.stringId), false, k.code, nullptr);
    global.Enter("global", false, QX_Tok::Global, nullptr);
    global.Enter("var", false, QX_Tok::Var, nullptr);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// ASCII letters, '_' and every byte from 127 to 255 (umlauts, ß).
bool IsNameStart(char c)
{
    auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u >= 127;
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || IsDigit(c);
}

constexpr char kOperatorChars[] = "@?:+-*/&<>=^#$(){}[],;";

bool IsOperatorChar(char c)
{
    return c != '\0' && std::strchr(kOperatorChars, c) != nullptr;
}

// Characters that end the text of an illegal token: anything that can start
// another token.
bool StartsToken(char c)
{
    return c == '\0' || IsBlank(c) || IsNameStart(c) || IsDigit(c) || c == '"' || IsOperatorChar(c);
}

// Single-character operators and their codes.
uint16_t SingleOperator(char c)
{
    switch (c) {
    case '@': return QX_Tok::At;
    case '?': return QX_Tok::Question;
    case ':': return QX_Tok::Colon;
    case '+': return QX_Tok::Plus;
    case '-': return QX_Tok::Minus;
    case '*': return QX_Tok::Times;
    case '/': return QX_Tok::Divide;
    case '&': return QX_Tok::Concat;
    case '<': return QX_Tok::Less;
    case '>': return QX_Tok::Greater;
    case '=': return QX_Tok::Equal;
    case '^': return QX_Tok::Upcase;
    case '#': return QX_Tok::ToNumber;
    case '$': return QX_Tok::ToText;
    case '(': return QX_Tok::LParen;
    case ')': return QX_Tok::RParen;
    case '{': return QX_Tok::LBrace;
    case '}': return QX_Tok::RBrace;
    case '[': return QX_Tok::LBracket;
    case ']': return QX_Tok::RBracket;
    case ',': return QX_Tok::Comma;
    case ';': return QX_Tok::Semicolon;
    default: return QX_Tok::Error;
    }
}

// Two-character operators: the first character, the second, the code.
struct PairOperator {
    char first;
    char second;
    uint16_t code;
};
constexpr PairOperator kPairOperators[] = {
    {'*', '=', QX_Tok::Contains},     {':', '=', QX_Tok::Assign},
    {'<', '=', QX_Tok::LessEqual},    {'<', '>', QX_Tok::NotEqual},
    {'>', '=', QX_Tok::GreaterEqual},
};

// Appends a character to the token text while there is room; counts it in
// any case, so the caller can tell an over-long token.
void Keep(QX_Token& token, size_t& count, char c)
{
    if (count < kMaxTokenChars)
        token.text[count] = c;
    ++count;
}

void EndText(QX_Token& token, size_t count)
{
    size_t kept = count < kMaxTokenChars ? count : kMaxTokenChars;
    token.text[kept] = '\0';
    token.length = static_cast<uint16_t>(kept);
}

}  // namespace

const char* QX_MathName(uint16_t code)
{
    if (code < QX_Tok::FirstMath || code > QX_Tok::LastMath)
        return nullptr;
    return kMathNames[code - QX_Tok::FirstMath];
}

QX_Scanner::QX_Scanner(QX_DataBase* table) : symbolTable(table)
{
    EnterKeywords();
}

const char* QX_Scanner::NextToken(QX_Token& token)
{
    token.code = QX_Tok::End;
    token.error = nullptr;
    token.symbol = nullptr;
    token.length = 0;
    token.position = 0;
    token.number = 0;
    token.text[0] = '\0';

    while (IsBlank(*current))
        ++current;
    token.position = static_cast<uint32_t>(current - start);

    char c = *current;
    if (c == '\0')
        return nullptr;  // the end token; current stays on the zero byte
    if (IsNameStart(c))
        ScanName(token);
    else if (c == '"')
        ScanText(token);
    else if (IsDigit(c))
        ScanNumber(token);
    else if (IsOperatorChar(c))
        ScanOperator(token);
    else
        ScanIllegal(token);
    return token.error;
}

void QX_Scanner::Fail(QX_Token& token, const char* error)
{
    token.code = QX_Tok::Error;
    token.error = error;
}

void QX_Scanner::ScanName(QX_Token& token)
{
    size_t count = 0;
    while (IsNameChar(*current))
        Keep(token, count, *current++);
    EndText(token, count);
    if (count >= kMaxTokenChars)
        return Fail(token, errNameTooLong);
    QX_Symbol* symbol = symbolTable->Find(token.text);
    if (symbol == nullptr)
        return Fail(token, errUnknownIdent);
    token.code = symbol->kind;
    token.symbol = symbol;
}

void QX_Scanner::ScanText(QX_Token& token)
{
    ++current;  // the opening quote
    size_t count = 0;
    while (*current != '"') {
        if (*current == '\\')
            ++current;  // takes the next character literally
        if (*current == '\0') {
            EndText(token, count);
            return Fail(token, errMissingQuote);
        }
        Keep(token, count, *current++);
    }
    ++current;  // the closing quote
    EndText(token, count);
    if (count >= kMaxTokenChars)
        return Fail(token, errStringTooLong);
    token.code = QX_Tok::Text;
}

void QX_Scanner::ScanNumber(QX_Token& token)
{
    const char* end = current;
    QX_MathError range = QX_MathError::None;
    token.number = ReadDecimalNumber(current, &end, &range);
    size_t count = 0;
    while (current < end)
        Keep(token, count, *current++);
    EndText(token, count);
    // A number too long for the token text is refused like a name.
    if (count >= kMaxTokenChars)
        return Fail(token, errNameTooLong);
    if (range != QX_MathError::None)
        return Fail(token, errFloatOverflow);
    token.code = QX_Tok::Number;
}

void QX_Scanner::ScanOperator(QX_Token& token)
{
    size_t count = 0;
    for (const PairOperator& op : kPairOperators) {
        if (current[0] == op.first && current[1] == op.second) {
            Keep(token, count, *current++);
            Keep(token, count, *current++);
            EndText(token, count);
            token.code = op.code;
            return;
        }
    }
    token.code = SingleOperator(*current);
    Keep(token, count, *current++);
    EndText(token, count);
}

void QX_Scanner::ScanIllegal(QX_Token& token)
{
    size_t count = 0;
    do
        Keep(token, count, *current++);
    while (count < kMaxTokenChars && !StartsToken(*current));
    EndText(token, count);
    Fail(token, errIllegalChar);
}
