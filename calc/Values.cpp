#include "calc/Values.h"

#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>
#include <utility>
#include <ostream>

#include "calc/Scanner.h"
#include "support/Number.h"

// --- pools

namespace {

// Blocks of one size that this thread's values gave back, for the next ones;
// at most Kept of them, freed when the thread ends.
template <size_t Size> class BlockPool {
public:
    static void* Take()
    {
        Blocks& pool = Pool();
        return pool.count ? pool.blocks[--pool.count] : ::operator new(Size);
    }
    static void Give(void* block) noexcept
    {
        Blocks& pool = Pool();
        if (pool.count < Kept)
            pool.blocks[pool.count++] = block;
        else
            ::operator delete(block);
    }

private:
    static constexpr size_t Kept = 64;
    struct Blocks {
        void* blocks[Kept];
        size_t count = 0;
        ~Blocks()
        {
            while (count)
                ::operator delete(blocks[--count]);
        }
    };
    static Blocks& Pool()
    {
        thread_local Blocks pool;
        return pool;
    }
};

// Allocates single objects (the shared text buffers with their counts) from
// the pools.
template <class T> struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U> PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(size_t n)
    {
        return n == 1 ? static_cast<T*>(BlockPool<sizeof(T)>::Take()) : std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, size_t n) noexcept
    {
        if (n == 1)
            BlockPool<sizeof(T)>::Give(p);
        else
            std::allocator<T>().deallocate(p, n);
    }
    template <class U> bool operator==(const PoolAllocator<U>&) const { return true; }
};

template <class... Args> std::shared_ptr<std::string> NewBuffer(Args&&... args)
{
    return std::allocate_shared<std::string>(PoolAllocator<std::string>(), std::forward<Args>(args)...);
}

template <class T> void* NewValue(size_t size)
{
    return size == sizeof(T) ? BlockPool<sizeof(T)>::Take() : ::operator new(size);
}

template <class T> void* NewValueNoThrow(size_t size) noexcept
{
    try {
        return NewValue<T>(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

template <class T> void DeleteValue(void* block, size_t size) noexcept
{
    if (size == sizeof(T))
        BlockPool<sizeof(T)>::Give(block);
    else
        ::operator delete(block);
}

}  // namespace

void* QX_StrExpr::operator new(size_t size) { return NewValue<QX_StrExpr>(size); }
void* QX_StrExpr::operator new(size_t size, const std::nothrow_t&) noexcept { return NewValueNoThrow<QX_StrExpr>(size); }
void QX_StrExpr::operator delete(void* block, size_t size) noexcept { DeleteValue<QX_StrExpr>(block, size); }
void* QX_NumExpr::operator new(size_t size) { return NewValue<QX_NumExpr>(size); }
void* QX_NumExpr::operator new(size_t size, const std::nothrow_t&) noexcept { return NewValueNoThrow<QX_NumExpr>(size); }
void QX_NumExpr::operator delete(void* block, size_t size) noexcept { DeleteValue<QX_NumExpr>(block, size); }

// --- QX_Expression

const char* QX_Expression::Assign(const QX_Expression*) const
{
    return errIllegalAssign;
}

// --- QX_StrExpr

QX_StrExpr::QX_StrExpr(const char* text, uint16_t shared) : QX_Expression(ValueClass::Str), shared_(shared)
{
    if (text == nullptr)
        text = "";
    length_ = std::strlen(text);
    if (shared_ != 0) {
        text_ = text;
    } else {
        buffer_ = NewBuffer(text, length_);
        text_ = buffer_->c_str();
    }
}

QX_StrExpr::QX_StrExpr(std::string&& text)
    : QX_Expression(ValueClass::Str), buffer_(NewBuffer(std::move(text))),
      text_(buffer_->c_str()), length_(buffer_->length()), shared_(0)
{
}

QX_StrExpr::QX_StrExpr(std::shared_ptr<std::string> buffer, const char* text, size_t length,
                       uint16_t shared)
    : QX_Expression(ValueClass::Str), buffer_(std::move(buffer)), text_(text), length_(length), shared_(shared)
{
}

QX_StrExpr* QX_StrExpr::Share(const QX_StrExpr& source)
{
    return new QX_StrExpr(source.buffer_, source.text_, source.length_, 1);
}

char* QX_StrExpr::OwnText()
{
    if (buffer_ == nullptr || buffer_.use_count() > 1) {
        buffer_ = NewBuffer(text_, length_);
        text_ = buffer_->c_str();
    }
    shared_ = 0;
    return buffer_->data();
}

const char* QX_StrExpr::Evaluate(QX_Expression** value) const
{
    *value = Share(*this);
    return nullptr;
}

std::ostream& QX_StrExpr::Print(std::ostream& out, uint16_t level) const
{
    Indent(out, level) << "str(\"" << text_ << "\"," << shared_ << ')' << std::endl;
    return out;
}

// --- QX_NumExpr

const char* QX_NumExpr::Evaluate(QX_Expression** value) const
{
    *value = new QX_NumExpr(number_);
    return nullptr;
}

std::ostream& QX_NumExpr::Print(std::ostream& out, uint16_t level) const
{
    Indent(out, level) << "num(" << number_ << ')' << std::endl;
    return out;
}

// --- value helpers

const char* ValueToNumber(const QX_Expression* value, long double& number)
{
    if (const QX_NumExpr* num = AsNumValue(value)) {
        number = num->Number();
        return nullptr;
    }
    if (const QX_StrExpr* str = AsStrValue(value))
        return TextToNumber(str->Text(), number);
    number = 0;
    return nullptr;
}

const char* ValueToInteger(const QX_Expression* value, int32_t& integer)
{
    long double number = 0;
    if (const char* error = ValueToNumber(value, number))
        return error;
    return NumberToInteger(number, integer);
}

bool ValueIsTrue(const QX_Expression* value)
{
    if (const QX_NumExpr* num = AsNumValue(value))
        return !std::isnan(num->Number()) && num->Number() != 0;
    if (const QX_StrExpr* str = AsStrValue(value))
        return str->Text()[0] != '\0';
    return false;
}

// --- numbers and texts

namespace {

// Each thread's own, as are the floating-point exceptions it reads.
thread_local QX_MathError g_mathError = QX_MathError::None;

// Whether the mantissa of a decimal number text (up to its exponent) holds a
// digit other than 0.
bool HasNonZeroDigit(const char* begin, const char* end)
{
    for (const char* p = begin; p < end && *p != 'e' && *p != 'E'; ++p)
        if (*p >= '1' && *p <= '9')
            return true;
    return false;
}

// Whether the decimal number text [begin, end), read as value, lies beyond
// the largest finite long double. A text that reads as the largest value is
// read again one decade lower, which tells a true maximum from an overflow.
bool IsTooLarge(const char* begin, const char* end, long double value)
{
    if (std::fabs(value) < LDBL_MAX)
        return false;
    std::string text(begin, end);
    long long exponent = 0;
    size_t e = text.find_first_of("eE");
    if (e != std::string::npos) {
        const char* digits = text.c_str() + e + 1;
        bool negative = *digits == '-';
        if (*digits == '+' || *digits == '-')
            ++digits;
        for (; *digits >= '0' && *digits <= '9'; ++digits)
            if (exponent < 100000000)
                exponent = exponent * 10 + (*digits - '0');
        if (negative)
            exponent = -exponent;
        text.erase(e);
    }
    text += "e" + std::to_string(exponent - 1);
    return std::fabs(ParseDecimal(text.c_str())) > LDBL_MAX / 10;
}

}  // namespace

long double ReadDecimalNumber(const char* text, const char** end, QX_MathError* range)
{
    const char* stop = text;
    long double value = ParseDecimal(text, &stop);
    *range = QX_MathError::None;
    if (stop != text) {
        if (value == 0 && HasNonZeroDigit(text, stop))
            *range = QX_MathError::Range;  // too small: read as 0
        else if (IsTooLarge(text, stop, value))
            *range = QX_MathError::Range;  // too large: read as the largest value
    }
    if (end != nullptr)
        *end = stop;
    return value;
}

const char* TextToNumber(const char* text, long double& number)
{
    while (IsBlank(*text))
        ++text;
    number = 0;
    if (*text == '\0')
        return nullptr;
    ClearMathError();
    QX_MathError range = QX_MathError::None;
    number = ReadDecimalNumber(text, nullptr, &range);
    if (range == QX_MathError::None)
        return nullptr;
    g_mathError = range;
    return MathErrorText(number);
}

const char* NumberToInteger(long double x, int32_t& integer)
{
    if (!(x >= -2147483648.0L && x <= 2147483647.0L))  // NaN fails both
        return QX_ErrDefs::errIntOverflow;
    integer = static_cast<int32_t>(x);  // truncates toward zero
    return nullptr;
}

char* NumberToText(long double x, char* buffer)
{
    std::snprintf(buffer, NumberTextSize, "%.18Lg", x);
    // The run time's own printf may write the user's decimal comma.
    for (char* p = buffer; *p != '\0'; ++p)
        if (*p == ',')
            *p = '.';
    return buffer;
}

// --- math errors

void ClearMathError()
{
    g_mathError = QX_MathError::None;
    errno = 0;
    std::feclearexcept(FE_ALL_EXCEPT);
}

QX_MathError TestMathError(long double result)
{
    int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW);
    if ((raised & (FE_INVALID | FE_DIVBYZERO)) != 0 || errno == EDOM) {
        g_mathError = QX_MathError::Domain;
    } else if (g_mathError == QX_MathError::None) {
        bool extreme = result == 0 || std::isinf(result);
        if ((raised & FE_OVERFLOW) != 0 || (errno == ERANGE && extreme) ||
            ((raised & FE_UNDERFLOW) != 0 && result == 0))
            g_mathError = QX_MathError::Range;
    }
    return g_mathError;
}

namespace {

// What a result of 0 from finite arguments means.
enum class ZeroResult {
    Exact,      // a true value of the function
    Underflow,  // the function is never 0 there: the result underflowed
};

// Sets the state for result y of a function at finite x (and y2), from the
// result itself first, so that no platform's reporting is needed:
// - NaN: the argument lies outside the domain;
// - infinite: a singularity when x is 0 (log(0), pow(0, -1)), else an overflow;
// - 0 where the function is never 0: an underflow.
// Then whatever the run time reported is added.
long double Classify(long double y, long double x, bool finiteArgs, ZeroResult zero)
{
    if (finiteArgs) {
        if (std::isnan(y) || (std::isinf(y) && x == 0))
            g_mathError = QX_MathError::Domain;
        else if (std::isinf(y) || (y == 0 && zero == ZeroResult::Underflow))
            g_mathError = QX_MathError::Range;
    }
    TestMathError(y);
    return y;
}

template <long double (*F)(long double), ZeroResult Zero = ZeroResult::Exact>
long double Checked(long double x)
{
    return Classify(F(x), x, std::isfinite(x), Zero);
}

long double Mod(long double x, long double y)
{
    // The remainder of a division by 0 is 0, not an error.
    if (y == 0)
        return 0;
    return Classify(fmodl(x, y), x, std::isfinite(x) && std::isfinite(y), ZeroResult::Exact);
}

long double Pow(long double x, long double y)
{
    // x^y is 0 only for x = 0: any other 0 underflowed.
    return Classify(powl(x, y), x, std::isfinite(x) && std::isfinite(y),
                    x == 0 ? ZeroResult::Exact : ZeroResult::Underflow);
}

long double Abs(long double x) { return fabsl(x); }
long double Acos(long double x) { return acosl(x); }
long double Asin(long double x) { return asinl(x); }
long double Atan(long double x) { return atanl(x); }
long double Ceil(long double x) { return ceill(x); }
long double Cosh(long double x) { return coshl(x); }
long double Cos(long double x) { return cosl(x); }
long double Exp(long double x) { return expl(x); }
long double Floor(long double x) { return floorl(x); }
long double Log10(long double x) { return log10l(x); }
long double Log(long double x) { return logl(x); }
long double Sinh(long double x) { return sinhl(x); }
long double Sin(long double x) { return sinl(x); }
long double Sqrt(long double x) { return sqrtl(x); }
long double Tanh(long double x) { return tanhl(x); }
long double Tan(long double x) { return tanl(x); }

// In the order of the token codes 40 to 57; mod and pow have none here.
constexpr QX_MathFn1 kMath1[] = {
    Checked<Abs>,  Checked<Acos>,  Checked<Asin>, Checked<Atan>,
    Checked<Ceil>, Checked<Cosh>,  Checked<Cos>,  Checked<Exp, ZeroResult::Underflow>,
    Checked<Floor>, Checked<Log10>, Checked<Log>, nullptr,
    nullptr,       Checked<Sinh>,  Checked<Sin>,  Checked<Sqrt>,
    Checked<Tanh>, Checked<Tan>,
};
static_assert(std::size(kMath1) == QX_Tok::LastMath - QX_Tok::FirstMath + 1);

}  // namespace

QX_MathFn1 MathFunction1(uint16_t code)
{
    if (code < QX_Tok::FirstMath || code > QX_Tok::LastMath)
        return nullptr;
    return kMath1[code - QX_Tok::FirstMath];
}

QX_MathFn2 MathFunction2(uint16_t code)
{
    return code == QX_Tok::Mod ? Mod : code == QX_Tok::Pow ? Pow : nullptr;
}

const char* MathResultError(long double result)
{
    if (TestMathError(result) == QX_MathError::None)
        return nullptr;
    return MathErrorText(result);
}

const char* MathErrorText(long double x)
{
    if (g_mathError == QX_MathError::Domain)
        return QX_ErrDefs::errFloatDomain;
    if (g_mathError == QX_MathError::Range || std::fabs(x) > LDBL_MAX)
        return x == 0 ? QX_ErrDefs::errFloatUnderflow : QX_ErrDefs::errFloatOverflow;
    return QX_ErrDefs::errNumArgExpected;
}

std::ostream& Indent(std::ostream& out, uint16_t level)
{
    for (uint16_t i = 0; i < level; ++i)
        out << "  ";
    return out;
}
