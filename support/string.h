// The class library's text string: a thin wrapper over std::string that the
// stored forms, paths, titles and statements are kept in. A null C string
// reads as the empty text.
#pragma once

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

class string {
public:
    string() = default;
    string(const char* text) : text_(text ? text : "") {}
    string(const char* text, std::size_t n) : text_(text ? std::string(text, n) : std::string()) {}
    string(std::string text) : text_(std::move(text)) {}
    string(std::string_view text) : text_(text) {}

    const char* c_str() const { return text_.c_str(); }
    std::size_t length() const { return text_.length(); }
    bool is_null() const { return text_.empty(); }
    const std::string& str() const { return text_; }
    std::string& str() { return text_; }

    char operator[](std::size_t i) const { return text_[i]; }
    char& operator[](std::size_t i) { return text_[i]; }

    string& operator+=(const string& other) { text_ += other.text_; return *this; }
    string& operator+=(const char* other) { if (other) text_ += other; return *this; }
    string& operator+=(char c) { text_ += c; return *this; }

    friend string operator+(string a, const string& b) { a += b; return a; }
    friend string operator+(string a, const char* b) { a += b; return a; }
    friend string operator+(const char* a, const string& b) { return string(a) += b; }
    friend string operator+(string a, char c) { a += c; return a; }

    // Byte order; the language-sensitive order is CollateCompare.
    friend bool operator==(const string& a, const string& b) { return a.text_ == b.text_; }
    friend auto operator<=>(const string& a, const string& b) { return a.text_ <=> b.text_; }
    friend bool operator==(const string& a, const char* b) { return a.text_ == (b ? b : ""); }

private:
    std::string text_;
};
