/*
 * Loads and saves a set of search settings through one table that pairs each key with a pointer to
 * the member it fills. Load and Save walk the same table, so a row added there is both read and
 * written without touching either loop. The constructor supplies the export names, and the member
 * initialisers supply the rest, which Load then uses as fallbacks.
 */
#include "app/SearchValues.h"

#include "app/ProgramObjects.h"
#include "framework/Profile.h"
#include "storage/utils/FileLookup.h"

namespace {

// One key: a number or a text of the settings.
struct TSearchKey {
    const char* Name;
    // Exactly one of the two member pointers is set in a row. The loops test Number first and use
    // Text without a further check, so a row with neither would dereference a null member pointer.
    std::int16_t TSearchValues::*Number;
    string TSearchValues::*Text;
};

// The keys in the order they are written.
constexpr TSearchKey SearchKeys[] = {
    {"SEARCHINDEX", &TSearchValues::SearchIndex, nullptr},
    {"SEARCH_IN_ALL", &TSearchValues::SearchInAll, nullptr},
    {"SEARCH_WORD", nullptr, &TSearchValues::SearchWord},
    {"SEARCH_OP", &TSearchValues::SearchOp, nullptr},
    {"FIELD_TYPE", &TSearchValues::FieldType, nullptr},
    {"BIG_SMALL", &TSearchValues::BigSmall, nullptr},
    {"WHOLE_WORD", &TSearchValues::WholeWord, nullptr},
    {"ONLY_NUMBERS", &TSearchValues::OnlyNumbers, nullptr},
    {"ONLY_DATE", &TSearchValues::OnlyDate, nullptr},
    {"EXTENDED_SEARCH", &TSearchValues::ExtendedSearch, nullptr},
    {"EXCLUSIV", &TSearchValues::Exclusiv, nullptr},
    {"ACTIONINDEX", &TSearchValues::ActionIndex, nullptr},
    {"DLG_X", &TSearchValues::DlgX, nullptr},
    {"DLG_Y", &TSearchValues::DlgY, nullptr},
    {"DBF_EXP_NAME", nullptr, &TSearchValues::DbfExpName},
    {"RTF_EXP_NAME", nullptr, &TSearchValues::RtfExpName},
    {"TXT_EXP_NAME", nullptr, &TSearchValues::TxtExpName},
};

} // namespace

TSearchValues::TSearchValues()
{
    UntitledFileName(DbfExpName, ".DBF");
    UntitledFileName(RtfExpName, ".RTF");
    UntitledFileName(TxtExpName, ".TXT");
}

void TSearchValues::Load(const char* section)
{
    const TProfile profile(section, SettingsFileName().c_str());
    for (const TSearchKey& key : SearchKeys) {
        if (key.Number) {
            // The present value serves as the default. The cast keeps the low 16 bits: an entry of
            // 70000 becomes 4464.
            this->*key.Number = std::int16_t(profile.GetInt(key.Name, this->*key.Number));
            continue;
        }
        // The buffer has room for 255 characters and the terminating zero.
        char text[256] = "";
        profile.GetString(key.Name, text, sizeof text, (this->*key.Text).c_str());
        if (text[0])
            this->*key.Text = text;
    }
}

void TSearchValues::Save(const char* section) const
{
    EnsureSettingsFile();
    TProfile profile(section, SettingsFileName().c_str());
    for (const TSearchKey& key : SearchKeys) {
        if (key.Number)
            profile.WriteInt(key.Name, this->*key.Number);
        else
            profile.WriteString(key.Name, (this->*key.Text).c_str());
    }
}
