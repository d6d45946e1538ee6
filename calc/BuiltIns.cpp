/*
 * Implements the functions that calculation statements call, and registers them on a binding.
 * DefineBuiltIns walks one table and passes the binding as context; each callback gets it back
 * that way, along with four text arguments. A callback returns null for success or an error text,
 * and sets its result to a text or to null. Result texts go through Give into the binding's single
 * Result, so the next one overwrites the last. The search word and the source of today's date are
 * shared by all bindings.
 */
#include "calc/BuiltIns.h"

#include "calc/ClipboardHost.h"
#include "calc/QueryCache.h"
#include "storage/documents/DataManager.h"
#include "storage/utils/FileLookup.h"
#include "storage/utils/Host.h"
#include "storage/utils/PackedDate.h"
#include "storage/utils/ResString.h"
#include "support/Collate.h"
#include "support/Number.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

string SearchWord;

namespace {

TodayFunction todayFunction = nullptr;

TDate Today() { return todayFunction ? todayFunction() : TDate(); }

// The cast holds only because DefineBuiltIns passes the binding itself as context; the binding
// must outlive any call of its functions.
QX_QueryCache& Cache(void* context) { return *static_cast<QX_QueryCache*>(context); }

// The result text: built in the binding's result, which the call copies.
const char* Give(const char** result, void* context, const char* text)
{
    QX_QueryCache& cache = Cache(context);
    cache.Result.Assign(text);
    *result = cache.Result.Text();
    return nullptr;
}

const char* GiveNumber(const char** result, void* context, long long n)
{
    return Give(result, context, std::to_string(n).c_str());
}

constexpr long long Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr long long Int32Max = std::numeric_limits<std::int32_t>::max();

// Takes a long long so that the comparison comes before the narrowing: 3000000000 becomes
// 2147483647.
std::int32_t Clamp32(long long n) { return std::int32_t(n < Int32Min ? Int32Min : n > Int32Max ? Int32Max : n); }

// A whole number as atol reads it (leading white space, a sign, digits; 0
// when the text does not start with one), held at the limits of 32 bits
// instead of overflowing.
long long WholeNumber(const char* text)
{
    if (!text)
        return 0;
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    long long n = 0;
    // Once n passes Int32Max, further digits are read but not added, so n stays well within 64
    // bits: 99999999999 stops at 9999999999 and is then held at 2147483647.
    for (; *text >= '0' && *text <= '9'; ++text)
        if (n <= Int32Max)
            n = n * 10 + (*text - '0');
    return Clamp32(negative ? -n : n);
}

// A collector of the binding, made on first use with a beep for the text it
// will drop once it cannot grow.
TMemStream& Collector(std::unique_ptr<TMemStream>& buffer)
{
    if (!buffer) {
        buffer = std::make_unique<TMemStream>();
        buffer->SetOnStop([] { TheClipboardHost().Beep(); });
    }
    return *buffer;
}

void Collect(TMemStream& buffer, const char* text)
{
    // The terminating zero is not written, so successive texts join directly.
    if (text)
        buffer.Write(text, std::int32_t(std::strlen(text)));
}

const char* AbbruchMitEscape(const char** result, void*, const char*, const char*, const char*, const char*)
{
    bool stop = false;
    TheHost().CheckUserAbort(stop);
    *result = nullptr;
    return stop ? QX_ErrDefs::errUserAbort : nullptr;
}

const char* Meldungsfenster(const char** result, void*, const char* text, const char*, const char*, const char*)
{
    TheHost().ShowMessage(text ? text : "", nullptr, MsgBox::Ok | MsgBox::IconInformation);
    *result = nullptr;
    return nullptr;
}

const char* TextZuDatum(const char** result, void* context, const char* text, const char*, const char*,
                        const char*)
{
    return GiveNumber(result, context, TextToDate(text ? text : ""));
}

const char* AktSatzNr(const char** result, void* context, const char*, const char*, const char*, const char*)
{
    // Widened before adding 1, so the largest position cannot overflow.
    return GiveNumber(result, context, (long long)Cache(context).Position + 1);
}

const char* FeldInhalt(const char** result, void* context, const char* record, const char* field,
                       const char*, const char*)
{
    const std::int32_t position = Clamp32(WholeNumber(record) - 1);
    const long long index = WholeNumber(field);
    // This check has to come before the read, as index - 1 goes straight into Layouts below.
    if (index < 1 || index > KLXFieldCount)
        return QX_ErrDefs::errBadFieldIndex;
    TKLXFileDataManager& manager = *Cache(context).Manager();
    KLXFieldData value;
    if (!manager.ReadField(position, int(index - 1), &value, false))
        return QX_ErrDefs::errBadFieldIndex;
    string text;
    if (const char* error = value.GetText(text, manager.Head.Layouts[index - 1]))
        return error;
    return Give(result, context, text.c_str());
}

const char* FeldNr(const char** result, void* context, const char* name, const char*, const char*,
                   const char*)
{
    const TKLXFileDataManager& manager = *Cache(context).Manager();
    // The name is compared with the identifier made from each used field's title, ignoring case.
    // The first match wins, so of two titles that give the same identifier the lower number is
    // returned.
    for (int field = 0; field < KLXFieldCount; ++field) {
        if (!manager.Head.Layouts[field].IsUsed())
            continue;
        string identifier;
        MakeIdentifier(manager.Head.Layouts[field].Title, identifier);
        if (CollateCompareNoCase(identifier.c_str(), name ? name : "") == 0)
            return GiveNumber(result, context, field + 1);
    }
    return QX_ErrDefs::errBadFieldIndex;
}

const char* LetzteSatzNr(const char** result, void* context, const char*, const char*, const char*,
                         const char*)
{
    return GiveNumber(result, context, Cache(context).Manager()->RecordCount());
}

const char* SchreibeInClipboard(const char** result, void* context, const char* text, const char*,
                                const char*, const char*)
{
    Collect(Collector(Cache(context).ClipboardBuffer), text);
    *result = nullptr;
    return nullptr;
}

const char* SchreibeInDatei(const char** result, void* context, const char* name, const char* text,
                            const char*, const char*)
{
    QX_QueryCache& cache = Cache(context);
    // The name must be taken before Collector makes the buffer, because an existing buffer marks
    // the name as settled. Calls with a.txt and x, then b.txt and y, collect xy under a.txt.
    if (!cache.FileBuffer)
        cache.OutputFileName = name;
    Collect(Collector(cache.FileBuffer), text);
    *result = nullptr;
    return nullptr;
}

const char* DatumZuText(const char** result, void* context, const char* date, const char*, const char*,
                        const char*)
{
    // Splits by digits without consulting the calendar: 20240307 gives day 7, year 2024 and month
    // (20240307 - 20240000 - 7) / 100 = 3, so 7.3.2024; 0 gives 0.0.0.
    const long long n = WholeNumber(date);
    const long long day = n % 100;
    const long long year = n / 10000;
    const long long month = (n - 10000 * year - day) / 100;
    const std::string text = std::to_string(day) + "." + std::to_string(month) + "." + std::to_string(year);
    return Give(result, context, text.c_str());
}

const char* TextZuZahl(const char** result, void* context, const char* text, const char*, const char*,
                       const char*)
{
    return Give(result, context, FormatFixed(ParseDecimal(text ? text : ""), 6).c_str());
}

const char* GeheZu(const char** result, void* context, const char* record, const char*, const char*,
                   const char*)
{
    const long long number = WholeNumber(record);
    // A text that holds no number ends here too, since it also reads as 0.
    if (number == 0)
        return QX_ErrDefs::errBadFieldIndex;
    QX_QueryCache& cache = Cache(context);
    // The record being left keeps its assignments.
    if (!cache.WriteBack())
        return QX_ErrDefs::errAssignFailed;
    // Reached only after a successful write-back, so a failed one does not move the binding off
    // its record.
    cache.MoveTo(Clamp32(number - 1));
    return Give(result, context, "1");
}

const char* SuchWort(const char** result, void* context, const char*, const char*, const char*, const char*)
{
    return Give(result, context, SearchWord.c_str());
}

const char* TageBis(const char** result, void* context, const char* text, const char*, const char*,
                    const char*)
{
    std::int16_t day = 0, month = 0, year = 0;
    char separator = 0;
    if (ParseDate(text ? text : "", day, month, year, separator) == NoDate)
        return GiveNumber(result, context, -1);
    const TDate today = Today();
    // The year in the text is ignored. On 30.12.2024 the text 5.1.2025 is taken as 5 January 2024
    // and gives -360.
    const TDate target(unsigned(day), unsigned(month), today.Year());
    // Steps of one day from the target towards today, at most 365 of them;
    // positive when the day lies ahead, 0 when they never arrive.
    const std::int32_t ahead = target.DayNumber() - today.DayNumber();
    const std::int32_t steps = ahead < 0 ? -ahead : ahead;
    // With at most 365 steps the cast to 16 bits cannot lose anything.
    return GiveNumber(result, context, steps > 365 ? 0 : std::int16_t(ahead));
}

const char* AktDatum(const char** result, void* context, const char*, const char*, const char*, const char*)
{
    const TDate today = Today();
    return GiveNumber(result, context, MakePackedDate(today.Year(), int(today.Month()), int(today.Day())));
}

// One row per function. argCount must match the parameters the callback reads: each callback takes
// four texts, and those it does not use are left unnamed.
struct BuiltIn {
    std::uint16_t nameId;
    std::uint16_t argCount;
    QX_Callback callback;
};

constexpr BuiltIn BuiltIns[] = {
    {2640, 0, AbbruchMitEscape}, {2641, 1, Meldungsfenster},     {2642, 1, TextZuDatum},
    {2643, 0, AktSatzNr},        {2644, 2, FeldInhalt},          {2645, 1, FeldNr},
    {2646, 0, LetzteSatzNr},     {2647, 1, SchreibeInClipboard}, {2648, 2, SchreibeInDatei},
    {2649, 1, DatumZuText},      {2650, 1, TextZuZahl},          {2651, 1, GeheZu},
    {2767, 0, SuchWort},         {2768, 1, TageBis},             {2786, 0, AktDatum},
};

}  // namespace

void DefineBuiltIns(QX_QueryCache& cache)
{
    // The loaded name is a temporary that lives only until DefineFunction returns. &cache is the
    // context that Cache() casts back.
    for (const BuiltIn& f : BuiltIns)
        cache.DefineFunction(LoadResString(f.nameId).c_str(), false, f.callback, &cache, f.argCount);
}

void SetTodayFunction(TodayFunction today)
{
    // Takes effect for existing bindings as well, since Today reads the pointer at each call.
    todayFunction = today;
}
