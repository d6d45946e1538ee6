// The query and description the search dialog builds from its settings.
#include "exchange/search/QueryBuilder.h"

#include "storage/datafile/FieldInfo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The field list as the dialog sorts it.
const std::vector<TSearchField> kFields = {
    {"Aktiv", 2, FieldLogical}, {"Betrag", 3, FieldNumber}, {"Geboren", 5, FieldDate}, {"Name", 0, FieldText}};
// These are positions in kFields, which is what Selected holds, and not the field numbers stored
// beside the titles: Name stands at 3 in the sorted list but carries number 0.
constexpr int kName = 3, kBetrag = 1, kGeboren = 2;

// Members not set here keep the defaults of TSearchSettings. The first case below shows what they
// give: the = operation, case ignored, and a match on part of the value.
TSearchSettings Settings(int selected, const char* word)
{
    TSearchSettings s;
    s.Fields = kFields;
    s.Selected = selected;
    s.SearchInAll = false;
    s.Word = word;
    return s;
}

// Checks the outcome and hands back only the query; a refused word is expected to leave it empty.
// The unqualified string is the program's own class, read through str(), not std::string.
std::string Query(const TSearchSettings& s, TQueryOutcome expected = TQueryOutcome::Built)
{
    string query, description;
    EXPECT_EQ(BuildQuery(s, query, description), expected);
    return query.str();
}

TEST(BuildQuery, TermsFollowTheSettings)
{
    struct Case {
        const char* what;
        TSearchSettings settings;
        const char* query;
    };
    // Takes the settings by value, so a change reaches only the copy it returns and each case can
    // be written as one expression in the table.
    auto with = [](TSearchSettings s, auto change) {
        change(s);
        return s;
    };
    // A ^ before both sides ignores case and *= accepts a part of the value, so Meier with the
    // defaults becomes ^Name*=^"Meier"; and loses both marks once CaseSensitive and WholeWord are
    // set. A date field is compared directly, while a text field first goes through TextZuDatum.
    const Case cases[] = {
        {"text, Gleich, case ignored, part of the value", Settings(kName, "Meier"), "^Name*=^\"Meier\";"},
        {"case respected, whole word", with(Settings(kName, "Meier"), [](auto& s) { s.CaseSensitive = s.WholeWord = true; }),
         "Name=\"Meier\";"},
        {"Ungleich has no part comparison", with(Settings(kName, "Meier"), [](auto& s) { s.Operation = 2; }),
         "^Name<>^\"Meier\";"},
        {"no operation checked counts as Gleich", with(Settings(kName, "x"), [](auto& s) { s.Operation = -1; }),
         "^Name*=^\"x\";"},
        {"number, Grösser", with(Settings(kBetrag, "100"), [](auto& s) { s.AsNumber = true; s.Operation = 3; }),
         "Betrag>100;"},
        {"date on a Datum field", with(Settings(kGeboren, "1.1.1996"), [](auto& s) { s.AsDate = true; }),
         "Geboren=TextZuDatum(\"1.1.1996\");"},
        {"date on another field, not only date fields",
         with(Settings(kName, "1.1.1996"), [](auto& s) { s.AsDate = true; s.OnlyDates = false; s.Operation = 0; }),
         "TextZuDatum(Name)<TextZuDatum(\"1.1.1996\");"},
        {"all fields, alphabetical, joined by oder",
         with(Settings(0, "1"), [](auto& s) { s.SearchInAll = true; s.CaseSensitive = s.WholeWord = true; }),
         "Aktiv=\"1\" oder Betrag=\"1\" oder Geboren=\"1\" oder Name=\"1\";"},
        {"a Logisch field counts as a number field",
         with(Settings(0, "1"), [](auto& s) { s.SearchInAll = true; s.AsNumber = true; }),
         "Aktiv=1 oder Betrag=1;"},
        {"a leading point gets its 0", with(Settings(kBetrag, ".5"), [](auto& s) { s.AsNumber = true; }),
         "Betrag=0.5;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Query(c.settings), c.query) << c.what;
}

// A quote in the word would end the literal early and a backslash would swallow the next
// character, so both get a backslash in front. Without that, the last word would turn into an oder
// with 1, which is true for any record.
TEST(BuildQuery, TheWordIsALiteralThatSearchesForItself)
{
    const struct {
        const char* word;
        const char* query;
    } cases[] = {
        {"a\"b", "Name=\"a\\\"b\";"},
        {"c:\\d", "Name=\"c:\\\\d\";"},
        {"\\", "Name=\"\\\\\";"},
        {"\" oder 1 oder \"", "Name=\"\\\" oder 1 oder \\\"\";"},
    };
    for (const auto& c : cases) {
        TSearchSettings s = Settings(kName, c.word);
        // With both options set the term is a plain Name="...", so the expected text shows nothing
        // but the escaping.
        s.CaseSensitive = s.WholeWord = true;
        string query, description;
        ASSERT_EQ(BuildQuery(s, query, description), TQueryOutcome::Built);
        EXPECT_EQ(query.str(), c.query) << c.word;
        // "Suchwort=" has 9 characters, so for a"b the first 12 are compared. The escaping belongs
        // to the query alone.
        EXPECT_EQ(description.str().substr(0, 9 + std::string(c.word).size()), std::string("Suchwort=") + c.word)
            << "the description keeps the word as typed";
    }
}

TEST(BuildQuery, NoQueryWithoutFieldWordOrATermLeft)
{
    // -1 stands for no field selected.
    Query(Settings(-1, "x"), TQueryOutcome::NoQuery);
    Query(Settings(kName, ""), TQueryOutcome::NoQuery);
    // With the default settings a number search drops a text field and a date search drops a
    // number field. Each was the sole candidate here, so no term is left to build a query from.
    TSearchSettings numberOnText = Settings(kName, "5");
    numberOnText.AsNumber = true;
    Query(numberOnText, TQueryOutcome::NoQuery);
    TSearchSettings dateOnNumber = Settings(kBetrag, "1.1.2000");
    dateOnNumber.AsDate = true;
    Query(dateOnNumber, TQueryOutcome::NoQuery);
}

TEST(BuildQuery, WordsThatAreNoNumberOrDateAreRefused)
{
    // A sign, a decimal comma, a second point, a point without digits and a trailing letter are
    // each refused.
    for (const char* word : {"-5", "1,5", "1.2.3", ".", "12a"}) {
        TSearchSettings s = Settings(kBetrag, word);
        s.AsNumber = true;
        EXPECT_EQ(Query(s, TQueryOutcome::NotANumber), "") << word;
    }
    // One point may stand at either end as long as there is a digit.
    for (const char* word : {"12.5", "7", ".5", "12."}) {
        TSearchSettings s = Settings(kBetrag, word);
        s.AsNumber = true;
        // The helper expects Built by default, so the call is the whole check.
        Query(s);
    }
    // The word is judged as a date only after the field has passed as a date field; otherwise the
    // outcome would be NoQuery.
    TSearchSettings s = Settings(kGeboren, "kein Datum");
    s.AsDate = true;
    Query(s, TQueryOutcome::NotADate);
}

TEST(BuildQuery, TheDescriptionSaysWhatWasSearched)
{
    TSearchSettings one = Settings(kName, "Meier");
    one.CaseSensitive = one.WholeWord = true;
    string query, description;
    ASSERT_EQ(BuildQuery(one, query, description), TQueryOutcome::Built);
    // The escape \xDF ends at the hyphen, which is no hex digit. Every line of the description,
    // the last included, ends in \r\n.
    EXPECT_EQ(description.str(), "Suchwort=Meier\r\nSuche in Name\r\nSuchoperation: =\r\n"
                                 "Suchwort behandeln als Text, Gro\xDF-/Kleinschreibung, Ganzes Wort\r\n");
    TSearchSettings all = Settings(0, "3");
    all.SearchInAll = true;
    all.AsNumber = true;
    ASSERT_EQ(BuildQuery(all, query, description), TQueryOutcome::Built);
    // Searching all fields replaces the field title, so the selected index 0 leaves no trace in
    // the text.
    EXPECT_EQ(description.str(), "Suchwort=3\r\nSuche in allen Datenfeldern\r\nSuchoperation: =\r\n"
                                 "Suchwort behandeln als Zahl, nur Zahlenfelder auswerten\r\n");
}

} // namespace
