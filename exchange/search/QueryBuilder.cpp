/*
 * Turns the search settings into a query text and a readable description of it. BuildQuery checks
 * the settings, then has AppendTerm write one term for each field that Skipped lets through, joins
 * the terms with the word for "or" and closes the query with a semicolon. Words of the query
 * language such as the date conversion come from the string resources, so changing those strings
 * changes the query itself. Both outputs are filled only for Built and are empty for the other
 * outcomes.
 */
#include "exchange/search/QueryBuilder.h"

#include "storage/datafile/FieldInfo.h"
#include "storage/utils/PackedDate.h"
#include "storage/utils/ResString.h"

namespace {

enum : std::uint16_t {
    SWord = 2664,           // "Suchwort="
    SSearchIn = 2665,       // "Suche in "
    SAllFields = 2666,      // "allen Datenfeldern"
    SOr = 2667,             // " oder "
    SToDate = 2668,         // "TextZuDatum("
    SOperation = 2669,      // "Suchoperation: "
    STreatAs = 2670,        // "Suchwort behandeln als "
    SText = 2671,           // "Text"
    SCase = 2672,           // ", Groß-/Kleinschreibung"
    SWhole = 2673,          // ", Ganzes Wort"
    SNumber = 2674,         // "Zahl"
    SOnlyNumbers = 2675,    // ", nur Zahlenfelder auswerten"
    SDate = 2676,           // "Datum"
    SOnlyDates = 2677,      // ", nur Datumsfelder auswerten"
};

constexpr const char* kCrLf = "\r\n";
// Operation is the index into this list, so the order must match the numbers the settings use.
const char* const kOperators[] = {"<", "=", "<>", ">"};

bool IsTextSearch(const TSearchSettings& s) { return !s.AsNumber && !s.AsDate; }

// OnlyNumbers counts only together with AsNumber, and OnlyDates only with AsDate. A search limited
// to numbers still takes logical fields.
bool Skipped(const TSearchSettings& s, std::uint16_t type)
{
    if (s.AsNumber && s.OnlyNumbers && type != FieldNumber && type != FieldLogical)
        return true;
    return s.AsDate && s.OnlyDates && type != FieldDate;
}

// A number word that starts with its point gets the 0 the language's
// numbers need there.
void AppendNumber(string& query, const string& word)
{
    // BuildQuery has refused an empty word before this. The word .5 becomes 0.5, while 5. stays as
    // it is.
    if (word[0] == '.')
        query += '0';
    query += word;
}

// The parts of one term, in their order.
void AppendTerm(const TSearchSettings& s, const TSearchField& field, const char* op, string& query)
{
    // Ignoring case and accepting part of a field, the word ab in a field Name gives ^Name*=^"ab";
    // with case and whole word it gives Name="ab".
    const bool text = IsTextSearch(s);
    const bool upper = text && !s.CaseSensitive;
    // A field of another type must be converted before it can be compared with a date. With
    // OnlyDates such fields never get here, as Skipped has dropped them.
    const bool wrapField = s.AsDate && !s.OnlyDates && field.Type != FieldDate;
    if (upper)
        query += '^';
    if (wrapField)
        query += LoadResString(SToDate);
    query += field.Name;
    if (wrapField)
        query += ')';
    // The star goes only with "="; for the other operators WholeWord makes no difference to the
    // query.
    if (text && !s.WholeWord && string(op) == "=")
        query += '*';
    query += op;
    if (upper)
        query += '^';
    if (s.AsDate)
        query += LoadResString(SToDate);
    if (text || s.AsDate)
        AppendTextLiteral(query, s.Word.c_str());
    else
        AppendNumber(query, s.Word);
    if (s.AsDate)
        query += ')';
}

void AppendTreatment(const TSearchSettings& s, string& description)
{
    description += LoadResString(STreatAs);
    if (s.AsNumber) {
        description += LoadResString(SNumber);
        if (s.OnlyNumbers)
            description += LoadResString(SOnlyNumbers);
    } else if (s.AsDate) {
        description += LoadResString(SDate);
        if (s.OnlyDates)
            description += LoadResString(SOnlyDates);
    } else {
        description += LoadResString(SText);
        if (s.CaseSensitive)
            description += LoadResString(SCase);
        if (s.WholeWord)
            description += LoadResString(SWhole);
    }
    description += kCrLf;
}

} // namespace

bool IsSearchNumber(const char* word)
{
    int digits = 0;
    int points = 0;
    for (const char* c = word; *c; ++c) {
        if (*c >= '0' && *c <= '9')
            ++digits;
        else if (*c == '.')
            ++points;
        else
            return false;
    }
    // Accepts 5, .5 and 5. but neither a lone point nor 1.2.3. A sign or a comma has already ended
    // the loop, so -5 is no number here.
    return digits > 0 && points <= 1;
}

void AppendTextLiteral(string& out, const char* word)
{
    out += '"';
    for (const char* c = word; *c; ++c) {
        // Without the backslash a quote in the word would end the literal early, and the rest
        // would be read as query text.
        if (*c == '"' || *c == '\\')
            out += '\\';
        out += *c;
    }
    out += '"';
}

TQueryOutcome BuildQuery(const TSearchSettings& s, string& queryText, string& description)
{
    queryText = string();
    description = string();
    const int count = int(s.Fields.size());
    // Selected must be a valid index even when all fields are searched; an empty field list ends
    // here too.
    if (s.Selected < 0 || s.Selected >= count)
        return TQueryOutcome::NoQuery;
    if (s.Word.is_null())
        return TQueryOutcome::NoQuery;
    if (s.AsNumber && !IsSearchNumber(s.Word.c_str()))
        return TQueryOutcome::NotANumber;
    if (s.AsDate && TextToDate(s.Word.c_str()) == NoDate)
        return TQueryOutcome::NotADate;
    // An Operation outside 0 to 3 is taken as "=".
    const char* op = s.Operation >= 0 && s.Operation < 4 ? kOperators[s.Operation] : "=";
    string query;
    string text = LoadResString(SWord) + s.Word + kCrLf + LoadResString(SSearchIn);
    if (s.SearchInAll)
        text += LoadResString(SAllFields) + kCrLf;
    const int first = s.SearchInAll ? 0 : s.Selected;
    const int last = s.SearchInAll ? count - 1 : s.Selected;
    int terms = 0;
    for (int i = first; i <= last; ++i) {
        const TSearchField& field = s.Fields[i];
        if (Skipped(s, field.Type))
            continue;
        if (!s.SearchInAll && terms == 0)
            text += field.Name + kCrLf;
        // Counts terms rather than fields: if the first field is skipped, the query must not begin
        // with the joining word.
        if (terms++ > 0)
            query += LoadResString(SOr);
        AppendTerm(s, field, op, query);
    }
    // Reached when each field was skipped, for example a text field selected for a date search
    // with OnlyDates set.
    if (terms == 0)
        return TQueryOutcome::NoQuery;
    text += LoadResString(SOperation) + op + kCrLf;
    AppendTreatment(s, text);
    queryText = query + ";";
    description = text;
    return TQueryOutcome::Built;
}
