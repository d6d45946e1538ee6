// The program's growable 8-bit text (Windows-1252), zero-terminated, with its
// length kept beside it.
//
// Lengths and positions are 16-bit: a text holds at most MaxLength (65534)
// characters, positions count from 0, and a count or end position of
// cString::End (0xFFFF, -1 as a u16) means "to the end of the text". An
// operation whose result would be longer keeps the existing text whole, takes
// only what fits of the new characters and sets Status() to StatusTooLong.
//
// Growth: when the block is too small for n bytes, the capacity becomes n
// rounded up to a multiple of the grow step, and the new block has one byte
// more than that. Constructors allocate exactly Capacity() bytes.
//
// A zero character written into the text ends it there (Length() stays the
// count before the first zero byte).
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string_view>

class cString {
public:
    static constexpr std::uint16_t End = 0xFFFF;
    static constexpr std::size_t MaxLength = 65534;

    enum : std::uint16_t {
        StatusNone = 0,
        StatusNothingToDo = 1,  // empty pattern or text, start at or past the end, trim of an empty text
        StatusOutOfRange = 2,   // CharAt past the end
        StatusTooLong = 3,      // characters dropped at MaxLength
    };

    cString();                                            // empty, capacity 41, grow step 10
    cString(const char* text, std::uint16_t growStep);    // capacity length + 1 (41 when empty)
    cString(std::uint16_t capacity, std::uint16_t growStep);  // empty, capacity at least 2
    cString(const cString& other, std::uint16_t growStep);    // capacity other's length + 1
    cString(const cString& other) : cString(other, 10) {}
    cString& operator=(const cString& other) { return Assign(other); }
    ~cString();

    const char* Text() const { return buffer_.get(); }
    char* Text() { return buffer_.get(); }  // characters may change in place, never their number
    std::uint16_t Length() const { return std::uint16_t(length_); }
    std::size_t Capacity() const { return capacity_; }
    std::uint16_t GrowStep() const { return growStep_; }
    std::uint16_t Status() const { return status_; }
    char FillChar() const { return fillChar_; }

    cString& Assign(const char* text);
    cString& Assign(const cString& other);
    cString& Assign(char c);
    cString& Append(const char* text);
    cString& Append(const cString& other);
    cString& Append(char c);

    // Decimal text of the value; replaces the text when replace is nonzero,
    // else is appended.
    cString& FormatInt(std::int16_t value, std::uint16_t replace);
    cString& FormatUInt(std::uint16_t value, std::uint16_t replace);
    cString& FormatLong(std::int32_t value, std::uint16_t replace);
    cString& FormatULong(std::uint32_t value, std::uint16_t replace);
    // Fixed point with that many decimals, six when decimals < 0.
    cString& FormatReal(long double value, std::uint16_t replace, std::int16_t decimals);
    cString& FormatFloat(float value, std::uint16_t replace, std::int16_t decimals);
    cString& FormatDouble(double value, std::uint16_t replace, std::int16_t decimals);

    // Position of the first occurrence at or after start, or -1 (also when
    // start is at or past the end). exact 0 ignores the case of a-z only.
    int Find(const cString& pattern, std::uint16_t exact, std::uint16_t start) const;
    int FindLast(const cString& pattern, std::uint16_t exact) const;

    cString& Insert(const cString& other, std::uint16_t position);
    cString& Delete(std::uint16_t position, std::uint16_t count);
    cString& Reserve(std::uint16_t n);
    cString& ReplaceAll(const cString& pattern, const cString& replacement, std::uint16_t& count,
                        std::uint16_t exact, std::uint16_t start, std::uint16_t max);
    cString& TrimLeft(char c);
    cString& TrimRight(char c);
    cString& Trim(char c) { return TrimLeft(c).TrimRight(c); }

    // The character at the index; past the end the fill character (and
    // Status() becomes StatusOutOfRange).
    char& CharAt(std::uint16_t index);
    cString& ToUpper();
    cString& ToLower();
    // count characters from position (count 0 counts as 1); a position at or
    // past the end gives the whole text.
    cString Substring(std::uint16_t position, std::uint16_t count) const;

    // Keep the first, or the last, n characters (n 0 counts as 1), padding
    // the end with fill up to n characters.
    cString& Left(std::uint16_t n, char fill);
    cString& Right(std::uint16_t n, char fill);
    // n copies of c before the text, after it, or on both sides (n 0 counts as 1).
    cString& PadLeft(std::uint16_t n, char c);
    cString& PadRight(std::uint16_t n, char c);
    cString& Pad(std::uint16_t n, char c) { return PadLeft(n, c).PadRight(n, c); }
    // The text becomes n copies of c, or of other; n 0 changes nothing.
    cString& Fill(char c, std::uint16_t n);
    cString& Repeat(const cString& other, std::uint16_t n);
    // Writes other over the text from position on, extending it as needed; a
    // position at or past the end appends.
    cString& Overwrite(const cString& other, std::uint16_t position);

    // The character replacements work on the positions from through to (End:
    // the last), and on nothing when from is at or past the end.
    cString& ReplaceChar(char c, char by, std::uint16_t from, std::uint16_t to);
    cString& ReplaceChars(const cString& set, char by, std::uint16_t from, std::uint16_t to);
    // Every character from low through high, compared as signed bytes.
    cString& ReplaceCharRange(char low, char high, char by, std::uint16_t from, std::uint16_t to);
    // A character found in from becomes the one at the same place in to (the
    // first place it has in from); only when both have the same nonzero length.
    cString& Translate(const cString& from, const cString& to, std::uint16_t start, std::uint16_t end);
    // Each run of two or more c becomes one c.
    cString& CollapseRuns(char c);
    cString& Reverse();
    cString& SetAll(char c) { return SetFirst(c, End); }
    cString& SetFirst(char c, std::uint16_t n);

    // Keep the text from the first (or last) occurrence on; unchanged when
    // there is none. KeepFrom is case-sensitive.
    cString& KeepFromChar(char c);
    cString& KeepFromLastChar(char c);
    cString& KeepFromAny(const cString& set);
    cString& KeepFrom(const cString& other) { return KeepFromPosition(FirstOf(other.Text())); }
    // The number of leading characters in the set, or not in it.
    std::uint16_t Span(const cString& set) const;
    std::uint16_t SpanExcluding(const cString& set) const;
    cString& AppendN(const cString& other, std::uint16_t n);

    // The text becomes the next token of source between the delimiters, or
    // empty when there is none. first 1 starts on source, cutting its text
    // after the first token; any other value goes on where the last call
    // stopped, whichever string that was.
    cString& Token(cString& source, const char* delimiters, std::uint16_t first);
    // h = (h + Length() + 13 * c) mod m over the characters as signed bytes,
    // in 16 bits; m 0 leaves h as the 16 bits hold it.
    std::uint16_t Hash(std::uint16_t m) const;

    // Removes the first occurrence of other, drops what stands before it, or
    // what follows it (case-sensitive; an empty other occurs at 0). Unchanged
    // when other does not occur.
    cString& RemoveFirst(const char* other);
    cString& RemoveFirst(const cString& other) { return RemoveFirst(other.Text()); }
    cString& FromFirst(const char* other);
    cString& FromFirst(const cString& other) { return FromFirst(other.Text()); }
    cString& ThroughFirst(const char* other);
    cString& ThroughFirst(const cString& other) { return ThroughFirst(other.Text()); }

    // prefix, the text, separator (unless 0) and suffix on the standard output.
    void Print(const cString& prefix, char separator, const cString& suffix) const;
    friend std::ostream& operator<<(std::ostream& out, const cString& s);

    friend cString operator+(const cString& a, const cString& b);
    friend cString operator+(const cString& a, const char* b);
    friend cString operator+(const char* a, const cString& b);
    friend cString operator+(const cString& a, char b);
    friend cString operator+(char a, const cString& b);

    // In the program's text order (CollateCompare).
    int Compare(const char* other) const;
    friend bool operator==(const cString& a, const cString& b) { return a.Compare(b.Text()) == 0; }
    friend bool operator==(const cString& a, const char* b) { return a.Compare(b) == 0; }
    friend int operator<=>(const cString& a, const cString& b) { return a.Compare(b.Text()); }
    friend int operator<=>(const cString& a, const char* b) { return a.Compare(b); }

private:
    void Grow(std::size_t n);
    // Replaces count characters at position by n characters of text (which
    // may lie inside this string), clipped at MaxLength.
    void Splice(std::size_t position, std::size_t count, const char* text, std::size_t n);
    cString& Put(const char* text, std::size_t n, std::uint16_t replace);
    // Replaces count characters at position by n copies of c; a zero c ends
    // the text at position.
    void SpliceRun(std::size_t position, std::size_t count, char c, std::size_t n);
    // Length after characters were changed in place, perhaps to zero.
    void Recount();
    template <class Map> cString& MapChars(std::uint16_t from, std::uint16_t to, Map map);
    std::size_t FirstOf(std::string_view what) const;
    cString& KeepFromPosition(std::size_t position);

    char fillChar_ = ' ';
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t length_ = 0;
    std::uint16_t growStep_ = 10;
    std::uint16_t status_ = StatusNone;
};

// New strings (grow step 10) from the text, edited as the members of the same names do.
cString RemoveFirst(const cString& text, const char* other);
cString RemoveFirst(const cString& text, const cString& other);
cString FromFirst(const cString& text, const char* other);
cString FromFirst(const cString& text, const cString& other);
cString ThroughFirst(const cString& text, const char* other);
cString ThroughFirst(const cString& text, const cString& other);
