/*
 * A text class that keeps its characters in one growing, zero-terminated block together with their
 * count. Nearly all edits that change the length are expressed as one Splice, which replaces a
 * stretch of the text, limits the result to MaxLength and lets Grow enlarge the block; edits that
 * only map or drop characters work in place and then set the length again. Between calls the
 * character at length_ is zero and capacity_ is greater than length_. Problems such as a cut text
 * are noted in status_ while the call still returns the string, so calls can be chained. Token
 * also keeps its place in variables shared by all strings.
 */
#include "storage/text/cString.h"

#include "support/Collate.h"
#include "support/Number.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

namespace {

// Counts the terminator, so 40 characters fit before the first growth.
constexpr std::size_t DefaultCapacity = 41;

// Grow divides by the step, so it must not be zero.
std::uint16_t NonZero(std::uint16_t step) { return step ? step : 1; }
std::size_t LengthOf(const char* text) { return text ? std::strlen(text) : 0; }

// make_unique fills the block with zeros; the constructors rely on this for their terminator.
std::unique_ptr<char[]> NewBlock(std::size_t n) { return std::make_unique<char[]>(n); }

bool SameFolded(char a, char b) { return FoldCase(a) == FoldCase(b); }

// Where the pattern first occurs at or after start, or npos; exact or with
// a-z and A-Z taken as the same.
std::size_t Search(std::string_view text, std::string_view what, std::size_t start, bool exact)
{
    if (exact)
        return text.find(what, start);
    // start must not exceed the text's size, or the iterator would lie outside it; Find makes sure
    // of that.
    auto at = std::search(text.begin() + start, text.end(), what.begin(), what.end(), SameFolded);
    // An empty pattern is found at start itself, even at the very end, as with the exact search.
    return at == text.end() && !what.empty() ? std::string_view::npos : std::size_t(at - text.begin());
}

std::size_t SearchLast(std::string_view text, std::string_view what, bool exact)
{
    if (exact)
        return text.rfind(what);
    // Needed because find_end returns the end for an empty pattern, which the test below would
    // take for not found.
    if (what.empty())
        return text.size();
    auto at = std::find_end(text.begin(), text.end(), what.begin(), what.end(), SameFolded);
    return at == text.end() ? std::string_view::npos : std::size_t(at - text.begin());
}

bool IsIn(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

// Uses the kept length, so no scan for the terminator is needed.
std::string_view View(const cString& s) { return {s.Text(), s.Length()}; }

// The tokeniser's own state: a copy of what follows the last token, so that
// a source changed or destroyed between the calls leaves nothing dangling,
// and no other user of the run time's tokeniser can disturb it.
std::string tokenRest;
// Where the next search in tokenRest begins. There is one such pair for all strings, so starting
// on a second text ends the walk through the first.
std::size_t tokenAt = 0;

} // namespace

cString::cString() : buffer_(NewBlock(DefaultCapacity)), capacity_(DefaultCapacity) {}

cString::cString(const char* text, std::uint16_t growStep) : growStep_(NonZero(growStep))
{
    std::size_t n = LengthOf(text);
    if (n > MaxLength) {
        n = MaxLength;
        status_ = StatusTooLong;
    }
    // A text of n characters gets exactly n + 1 bytes, so the first append to it grows the block;
    // null or empty text gets the default block.
    capacity_ = n ? n + 1 : DefaultCapacity;
    buffer_ = NewBlock(capacity_);
    if (n)
        std::memcpy(buffer_.get(), text, n);
    length_ = n;
}

// This overload makes an empty string with room for capacity - 1 characters; it does not turn the
// number into text. Two bytes are the least.
cString::cString(std::uint16_t capacity, std::uint16_t growStep)
    : buffer_(NewBlock(std::max<std::size_t>(capacity, 2))), capacity_(std::max<std::size_t>(capacity, 2)),
      growStep_(NonZero(growStep))
{
}

// Takes the text but neither the spare room nor the status of other.
cString::cString(const cString& other, std::uint16_t growStep)
    : buffer_(NewBlock(other.length_ + 1)), capacity_(other.length_ + 1), length_(other.length_),
      growStep_(NonZero(growStep))
{
    std::memcpy(buffer_.get(), other.Text(), length_);
}

cString::~cString()
{
    capacity_ = 0;
    length_ = 0;
    growStep_ = 0;
}

void cString::Grow(std::size_t n)
{
    if (capacity_ >= n)
        return;
    // Rounds n up to a multiple of the step: 45 with step 10 gives 50. One byte more than
    // capacity_ records is allocated.
    std::size_t capacity = (n + growStep_ - 1) / growStep_ * growStep_;
    auto block = NewBlock(capacity + 1);
    // The extra byte copied is the terminator. The old block is released only after this copy.
    std::memcpy(block.get(), buffer_.get(), length_ + 1);
    buffer_ = std::move(block);
    capacity_ = capacity;
}

// Replaces count characters at position by n characters of text; position + count must not exceed
// length_. In abcdef, position 1 and count 2 with XYZ give aXYZdef.
void cString::Splice(std::size_t position, std::size_t count, const char* text, std::size_t n)
{
    // What remains of the old text has precedence: when the sum is too long, the end of the new
    // text is cut, not the tail behind it.
    std::size_t room = MaxLength - (length_ - count);
    if (n > room) {
        n = room;
        status_ = StatusTooLong;
    }
    // The new text may be a part of this one, which growing would free.
    std::string copy;
    if (n && text >= buffer_.get() && text < buffer_.get() + capacity_) {
        copy.assign(text, n);
        text = copy.data();
    }
    std::size_t length = length_ - count + n;
    Grow(length + 1);
    // Taken after Grow, which may have replaced the block.
    char* at = buffer_.get() + position;
    // Moves the tail with its terminator before the new text is written over its old place. In the
    // example above that is 6 - 1 - 2 + 1 = 4 bytes, moved from 3 to 4.
    std::memmove(at + n, at + count, length_ - position - count + 1);
    if (n)
        std::memcpy(at, text, n);
    length_ = length;
}

cString& cString::Put(const char* text, std::size_t n, std::uint16_t replace)
{
    // Any nonzero replace exchanges the whole text; 0 appends.
    if (replace)
        Splice(0, length_, text, n);
    else
        Splice(length_, 0, text, n);
    return *this;
}

cString& cString::Assign(const char* text) { return Put(text, LengthOf(text), 1); }
// Assigning or appending a string to itself works, because Splice copies a source that lies in its
// own block.
cString& cString::Assign(const cString& other) { return Put(other.Text(), other.length_, 1); }
// A zero character counts as no character, so this empties the string, and the matching Append
// leaves it as it was.
cString& cString::Assign(char c) { return Put(&c, c ? 1 : 0, 1); }
cString& cString::Append(const char* text) { return Put(text, LengthOf(text), 0); }
cString& cString::Append(const cString& other) { return Put(other.Text(), other.length_, 0); }
cString& cString::Append(char c) { return Put(&c, c ? 1 : 0, 0); }

cString& cString::FormatInt(std::int16_t value, std::uint16_t replace) { return FormatLong(value, replace); }
cString& cString::FormatUInt(std::uint16_t value, std::uint16_t replace) { return FormatULong(value, replace); }

cString& cString::FormatLong(std::int32_t value, std::uint16_t replace)
{
    // Room enough for the longest result, -2147483648, with 11 characters and the terminator.
    char text[16];
    int n = std::snprintf(text, sizeof text, "%ld", long(value));
    return Put(text, std::size_t(n), replace);
}

cString& cString::FormatULong(std::uint32_t value, std::uint16_t replace)
{
    char text[16];
    int n = std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(value));
    return Put(text, std::size_t(n), replace);
}

cString& cString::FormatReal(long double value, std::uint16_t replace, std::int16_t decimals)
{
    std::string text = FormatFixed(value, decimals);
    return Put(text.data(), text.size(), replace);
}

cString& cString::FormatFloat(float value, std::uint16_t replace, std::int16_t decimals)
{
    return FormatReal(value, replace, decimals);
}

cString& cString::FormatDouble(double value, std::uint16_t replace, std::int16_t decimals)
{
    return FormatReal(value, replace, decimals);
}

int cString::Find(const cString& pattern, std::uint16_t exact, std::uint16_t start) const
{
    // An empty text therefore gives -1 for every pattern, even an empty one. Otherwise an empty
    // pattern is found at start.
    if (start >= length_)
        return -1;
    std::string_view text(Text(), length_), what(pattern.Text(), pattern.length_);
    std::size_t at = Search(text, what, start, exact);
    return at == std::string_view::npos ? -1 : int(at);
}

int cString::FindLast(const cString& pattern, std::uint16_t exact) const
{
    if (length_ == 0)
        return -1;
    std::string_view text(Text(), length_), what(pattern.Text(), pattern.length_);
    std::size_t at = SearchLast(text, what, exact);
    return at == std::string_view::npos ? -1 : int(at);
}

cString& cString::Insert(const cString& other, std::uint16_t position)
{
    // A position past the end appends.
    Splice(std::min<std::size_t>(position, length_), 0, other.Text(), other.length_);
    return *this;
}

cString& cString::Delete(std::uint16_t position, std::uint16_t count)
{
    if (position >= length_ || count == 0)
        return *this;
    // Limits the count to what is there: in abcdef, position 4 and count 10 remove 2 characters.
    std::size_t n = count == End ? length_ - position : std::min<std::size_t>(count, length_ - position);
    Splice(position, n, nullptr, 0);
    return *this;
}

cString& cString::Reserve(std::uint16_t n)
{
    // n includes the terminator, so room for 50 characters needs 51. The block never shrinks.
    Grow(n);
    return *this;
}

cString& cString::ReplaceAll(const cString& pattern, const cString& replacement, std::uint16_t& count,
                             std::uint16_t exact, std::uint16_t start, std::uint16_t max)
{
    count = 0;
    // An empty pattern would match everywhere, so it is refused, with count already set to 0 for
    // the caller.
    if (pattern.length_ == 0 || length_ == 0 || start >= length_) {
        status_ = StatusNothingToDo;
        return *this;
    }
    // A copy, in case the pattern or the replacement is this string itself.
    const cString what(pattern, 10), by(replacement, 10);
    // A max of 0 replaces nothing.
    unsigned left = max;
    int p = Find(what, exact, start);
    while (p != -1 && left != 0) {
        --left;
        ++count;
        std::size_t before = length_;
        Splice(std::size_t(p), what.length_, by.Text(), by.length_);
        // Worked out from the lengths, because Splice may have inserted less than by holds when
        // the text reached MaxLength.
        long inserted = long(length_) - long(before) + long(what.length_);
        // Step back over the end of the replacement, so that an occurrence it
        // forms with the text after it is replaced too; never before start.
        long next = p + inserted - long(what.length_) + 1;
        // Replacing ab by a in abb gives ab with next at 0 + 1 - 2 + 1 = 0, so the new ab is
        // replaced too and a remains. An occurrence wholly inside the replacement starts before
        // next and is passed over, so replacing a by aa comes to an end.
        p = Find(what, exact, std::uint16_t(std::max<long>(next, start)));
    }
    return *this;
}

cString& cString::TrimLeft(char c)
{
    std::size_t n = 0;
    while (n < length_ && buffer_[n] == c)
        ++n;
    // The characters are counted first and removed in one move, not one by one.
    if (n)
        Splice(0, n, nullptr, 0);
    return *this;
}

cString& cString::TrimRight(char c)
{
    // Only an empty text sets the status; a text with nothing to trim does not.
    if (length_ == 0) {
        status_ = StatusNothingToDo;
        return *this;
    }
    while (length_ > 0 && buffer_[length_ - 1] == c)
        --length_;
    buffer_[length_] = '\0';
    return *this;
}

char& cString::CharAt(std::uint16_t index)
{
    // The terminator's position counts as outside too. The caller then gets fillChar_, so a write
    // through the reference does not reach the text. A reference into the text holds only until
    // the block is replaced.
    if (index >= length_) {
        status_ = StatusOutOfRange;
        return fillChar_;
    }
    return buffer_[index];
}

cString& cString::ToUpper()
{
    FoldCase(buffer_.get(), length_);
    return *this;
}

cString& cString::ToLower()
{
    LowerCase(buffer_.get(), length_);
    return *this;
}

cString cString::Substring(std::uint16_t position, std::uint16_t count) const
{
    // A position at or past the end gives a copy of the whole text, not an empty string.
    if (position >= length_)
        return cString(*this, 10);
    // A count of 0 is taken as 1, and a count past the end is shortened: position 4 and count 9 of
    // abcdef give ef.
    std::size_t n = std::min<std::size_t>(count ? count : 1, length_ - position);
    cString part(std::uint16_t(n + 1), 10);
    part.Splice(0, 0, Text() + position, n);
    return part;
}

// The operators append to a copy of the left side, so neither operand changes.
cString operator+(const cString& a, const cString& b) { return cString(a, 10).Append(b); }
cString operator+(const cString& a, const char* b) { return cString(a, 10).Append(b); }
cString operator+(const char* a, const cString& b) { return cString(a, 10).Append(b); }
cString operator+(const cString& a, char b) { return cString(a, 10).Append(b); }

cString operator+(char a, const cString& b)
{
    // Passing the character itself to the constructor would select the overload that takes a
    // capacity, so it is made into a text first.
    const char text[2] = {a, '\0'};
    return cString(text, 10).Append(b);
}

int cString::Compare(const char* other) const
{
    // A null text compares as an empty one.
    return CollateCompare(std::string_view(Text(), length_), other ? other : "");
}

void cString::SpliceRun(std::size_t position, std::size_t count, char c, std::size_t n)
{
    // A zero inside the text would end it, so a run of zeros cuts the text at position; count and
    // n then play no part.
    if (c == '\0') {
        Splice(position, length_ - position, nullptr, 0);
        return;
    }
    // One character more than the longest text is enough for Splice to notice the excess and set
    // the status, without building a longer run.
    const std::string run(std::min(n, MaxLength + 1), c);
    Splice(position, count, run.data(), run.size());
}

// For edits that may have put a zero into the text: the length becomes the distance to the first
// one.
void cString::Recount() { length_ = std::strlen(buffer_.get()); }

cString& cString::Left(std::uint16_t n, char fill)
{
    // A width of 0 counts as 1. With width 4, abcdef becomes abcd, and ab filled with dots becomes
    // ab followed by two dots.
    std::size_t keep = n ? n : 1;
    if (keep <= length_)
        Splice(keep, length_ - keep, nullptr, 0);
    else
        SpliceRun(length_, 0, fill, keep - length_);
    return *this;
}

cString& cString::Right(std::uint16_t n, char fill)
{
    std::size_t keep = n ? n : 1;
    // Drops characters from the front: abcdef with width 4 becomes cdef. A shorter text is filled
    // at its end, as in Left.
    if (keep <= length_)
        Splice(0, length_ - keep, nullptr, 0);
    else
        SpliceRun(length_, 0, fill, keep - length_);
    return *this;
}

cString& cString::PadLeft(std::uint16_t n, char c)
{
    // n is the number of characters added, not a final width: ab with 3 becomes five characters
    // long. A zero c empties the text, since the cut is at 0.
    SpliceRun(0, 0, c, n ? n : 1);
    return *this;
}

cString& cString::PadRight(std::uint16_t n, char c)
{
    // Here a zero c changes nothing, because the cut falls at the end.
    SpliceRun(length_, 0, c, n ? n : 1);
    return *this;
}

cString& cString::Fill(char c, std::uint16_t n)
{
    // With n of 0 the old text stays.
    if (n)
        SpliceRun(0, length_, c, n);
    return *this;
}

cString& cString::Repeat(const cString& other, std::uint16_t n)
{
    if (n == 0)
        return *this;
    // Never more than one character past the longest text: Splice cuts that.
    const std::string_view one = View(other);
    std::string copies;
    for (std::uint16_t i = 0; i < n && copies.size() <= MaxLength; ++i)
        copies.append(one);
    // The copies were collected in a separate string, so other may be this string.
    Splice(0, length_, copies.data(), std::min(copies.size(), MaxLength + 1));
    return *this;
}

cString& cString::Overwrite(const cString& other, std::uint16_t position)
{
    std::size_t at = std::min<std::size_t>(position, length_);
    // Replaces only as many characters as exist and lets the rest lengthen the text: XYZ at 4 in
    // abcdef gives abcdXYZ.
    Splice(at, std::min<std::size_t>(other.length_, length_ - at), other.Text(), other.length_);
    return *this;
}

template <class Map> cString& cString::MapChars(std::uint16_t from, std::uint16_t to, Map map)
{
    if (from >= length_)
        return *this;
    // to is included in the range. The test above also keeps length_ - 1 from wrapping on an empty
    // text.
    std::size_t last = std::min<std::size_t>(to, length_ - 1);
    for (std::size_t i = from; i <= last; ++i)
        buffer_[i] = map(buffer_[i]);
    // map may have returned a zero, which shortens the text to that place.
    Recount();
    return *this;
}

cString& cString::ReplaceChar(char c, char by, std::uint16_t from, std::uint16_t to)
{
    return MapChars(from, to, [c, by](char x) { return x == c ? by : x; });
}

cString& cString::ReplaceChars(const cString& set, char by, std::uint16_t from, std::uint16_t to)
{
    // The copy keeps the set fixed while the loop changes characters.
    const std::string chars(View(set));  // set may be this string
    return MapChars(from, to, [&chars, by](char x) { return IsIn(chars, x) ? by : x; });
}

cString& cString::ReplaceCharRange(char low, char high, char by, std::uint16_t from, std::uint16_t to)
{
    // The bounds compare as signed bytes, so 0x80 to 0xFF lie below 0. A range from a letter a to
    // 0xE4 is 97 to -28, counts as reversed and changes nothing.
    const auto lo = std::int8_t(low), hi = std::int8_t(high);
    if (hi < lo)
        return *this;
    return MapChars(from, to, [lo, hi, by](char x) {
        return std::int8_t(x) >= lo && std::int8_t(x) <= hi ? by : x;
    });
}

cString& cString::Translate(const cString& from, const cString& to, std::uint16_t start, std::uint16_t end)
{
    // Each character of from needs its partner at the same place in to; unequal lengths leave the
    // text as it is.
    if (from.length_ == 0 || from.length_ != to.length_)
        return *this;
    const std::string in(View(from)), out(View(to));  // either may be this string
    return MapChars(start, end, [&in, &out](char x) {
        // Looks up the original character once, so from ab to ba swaps the two. For a character
        // listed twice the first place decides.
        std::size_t at = in.find(x);
        return at == std::string::npos ? x : out[at];
    });
}

cString& cString::CollapseRuns(char c)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < length_; ++i)
        if (buffer_[i] != c || n == 0 || buffer_[n - 1] != c)
            buffer_[n++] = buffer_[i];
    buffer_[n] = '\0';
    length_ = n;
    return *this;
}

cString& cString::Reverse()
{
    std::reverse(buffer_.get(), buffer_.get() + length_);
    return *this;
}

cString& cString::SetFirst(char c, std::uint16_t n)
{
    // Never lengthens the text; a zero c with n above 0 empties it through Recount.
    std::fill_n(buffer_.get(), std::min<std::size_t>(n, length_), c);
    Recount();
    return *this;
}

cString& cString::KeepFromPosition(std::size_t position)
{
    // A search that found nothing passes npos, which is not below length_, so the text then stays
    // whole.
    if (position < length_)
        Splice(0, position, nullptr, 0);
    return *this;
}

// Looks for what as a whole, not for one of its characters; an empty what is found at 0.
std::size_t cString::FirstOf(std::string_view what) const { return View(*this).find(what); }

cString& cString::KeepFromChar(char c) { return KeepFromPosition(View(*this).find(c)); }
cString& cString::KeepFromLastChar(char c) { return KeepFromPosition(View(*this).rfind(c)); }
cString& cString::KeepFromAny(const cString& set)
{
    return KeepFromPosition(View(*this).find_first_of(View(set)));
}

std::uint16_t cString::Span(const cString& set) const
{
    std::size_t n = View(*this).find_first_not_of(View(set));
    // npos means that every character belongs to the set, so the span is the full length. The
    // digits as set give 3 for 123abc.
    return std::uint16_t(n == std::string_view::npos ? length_ : n);
}

std::uint16_t cString::SpanExcluding(const cString& set) const
{
    std::size_t n = View(*this).find_first_of(View(set));
    return std::uint16_t(n == std::string_view::npos ? length_ : n);
}

cString& cString::AppendN(const cString& other, std::uint16_t n)
{
    // At most n characters, fewer when other is shorter.
    Splice(length_, 0, other.Text(), std::min<std::size_t>(n, other.length_));
    return *this;
}

cString& cString::Token(cString& source, const char* delimiters, std::uint16_t first)
{
    const std::string_view delims = delimiters ? delimiters : "";
    // A first of 1 starts on source; other values go on in the kept copy and do not look at
    // source.
    if (first == 1) {
        tokenRest.assign(View(source));
        tokenAt = 0;
    }
    // Leading and repeated delimiters are skipped, so a token is never empty and an empty result
    // marks the end.
    std::size_t begin = tokenRest.find_first_not_of(delims, tokenAt);
    if (begin == std::string::npos) {
        tokenAt = tokenRest.size();
        return Assign("");
    }
    std::size_t end = std::min(tokenRest.find_first_of(delims, begin), tokenRest.size());
    // Steps over the one delimiter that ended the token. In ,ab,cd the first token spans 1 to 3,
    // and the next search begins at 4.
    tokenAt = std::min(end + 1, tokenRest.size());
    // In the same example source is left as ,ab with its leading delimiter. If the token reaches
    // the end, source is not cut.
    if (first == 1 && end < source.length_) {
        // The source keeps what stands up to the end of its first token.
        source.buffer_[end] = '\0';
        source.length_ = end;
    }
    return Put(tokenRest.data() + begin, end - begin, 1);
}

std::uint16_t cString::Hash(std::uint16_t m) const
{
    std::uint16_t h = 0;
    for (std::size_t i = 0; i < length_; ++i) {
        // Each step adds the length and 13 times the signed character, modulo 65536: the single
        // letter A gives 1 + 13 * 65 = 846.
        h = std::uint16_t(h + length_ + 13 * std::int8_t(buffer_[i]));
        // Reducing at each step keeps the result below m, so 846 with m of 100 gives 46. An m of 0
        // means no reduction and avoids a division by zero.
        if (m)
            h = std::uint16_t(h % m);
    }
    return h;
}

cString& cString::RemoveFirst(const char* other)
{
    std::size_t n = LengthOf(other), at = FirstOf({other ? other : "", n});
    // A null or empty other is found at 0 with length 0, so nothing is removed.
    if (at != std::string_view::npos)
        Splice(at, n, nullptr, 0);
    return *this;
}

cString& cString::FromFirst(const char* other)
{
    // The match itself is kept: key=val from = gives =val. Without a match the text stays as it
    // is.
    return KeepFromPosition(FirstOf(other ? other : ""));
}

cString& cString::ThroughFirst(const char* other)
{
    std::size_t n = LengthOf(other), at = FirstOf({other ? other : "", n});
    // Keeps the text up to and including the match: key=val through = gives key=. An empty or null
    // other matches at 0, so nothing is kept.
    if (at != std::string_view::npos)
        Splice(at + n, length_ - at - n, nullptr, 0);
    return *this;
}

// These free forms work on a copy and leave text unchanged.
cString RemoveFirst(const cString& text, const char* other) { return cString(text, 10).RemoveFirst(other); }
cString RemoveFirst(const cString& text, const cString& other) { return cString(text, 10).RemoveFirst(other); }
cString FromFirst(const cString& text, const char* other) { return cString(text, 10).FromFirst(other); }
cString FromFirst(const cString& text, const cString& other) { return cString(text, 10).FromFirst(other); }
cString ThroughFirst(const cString& text, const char* other) { return cString(text, 10).ThroughFirst(other); }
cString ThroughFirst(const cString& text, const cString& other) { return cString(text, 10).ThroughFirst(other); }

void cString::Print(const cString& prefix, char separator, const cString& suffix) const
{
    std::cout << prefix << *this;
    // A zero separator is left out; written to the stream it would appear as a zero byte.
    if (separator)
        std::cout << separator;
    std::cout << suffix;
}

// write is unformatted output, so a field width set on the stream has no effect on the text.
std::ostream& operator<<(std::ostream& out, const cString& s) { return out.write(s.Text(), s.length_); }
