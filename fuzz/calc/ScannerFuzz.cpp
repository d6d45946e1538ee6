// Statement texts of any bytes through the scanner: every call must make
// progress, stay inside the text and keep the token's text, length and error
// consistent.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "calc/Scanner.h"
#include "calc/Values.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);  // ends at its first zero byte
    size_t length = std::strlen(text.c_str());

    QX_DataBase table(512, 1024);
    QX_Scanner scanner(&table);
    table.DefineVariable("x", false, new QX_NumExpr(0));
    table.DefineField("Name", false, 3);
    scanner.SetText(text.c_str());

    QX_Token token;
    uint32_t last = 0;
    for (size_t guard = 0; guard <= length + 1; ++guard) {
        const char* error = scanner.NextToken(token);
        Check(error == token.error);
        Check((error != nullptr) == (token.code == QX_Tok::Error));
        Check(token.length == std::strlen(token.text) && token.length < QX_Token::TextSize);
        Check(token.position <= length && (guard == 0 || token.position > last));
        if (token.code == QX_Tok::End) {
            Check(token.position == length);
            return 0;
        }
        last = token.position;
    }
    Check(false);  // a token that consumed nothing
    return 0;
}
