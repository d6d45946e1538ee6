/*
 * Decides by the number of words alone whether a file and mode were handed over, and takes single
 * words apart without reporting errors.
 */
#include "editor/CommandLine.h"

#include <cctype>
#include <cstdint>
#include <limits>

bool IsFileAndMode(const std::vector<std::string>& words)
{
    return words.size() == 2;
}

std::int32_t ModeNumber(const std::string& word)
{
    std::size_t i = 0;
    while (i < word.size() && std::isspace(static_cast<unsigned char>(word[i])))
        ++i;
    bool negative = false;
    if (i < word.size() && (word[i] == '+' || word[i] == '-'))
        negative = word[i++] == '-';
    // Wraps as the 32-bit run time's conversion does, without its overflow.
    std::uint32_t value = 0;
    // Unsigned arithmetic makes the wrap well defined: 4294967295 comes out as -1.
    for (; i < word.size() && std::isdigit(static_cast<unsigned char>(word[i])); ++i)
        value = value * 10u + std::uint32_t(word[i] - '0');
    if (negative)
        value = 0u - value;
    return std::int32_t(value);
}

TDocumentPath SplitDocumentPath(const std::string& word)
{
    const std::size_t separator = word.find_last_of("\\:");
    // A colon counts too, so "C:A.TXT" gives "C:" and "A.TXT".
    if (separator == std::string::npos)
        return {"", word};
    return {word.substr(0, separator + 1), word.substr(separator + 1)};
}
