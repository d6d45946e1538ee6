/*
 * Stands in for the program behind the calculation language: it offers numbered field slots and a
 * table of callable functions, and records how they are used. A test fills slots with SetField;
 * reads and writes then pass through GetFieldValue and SetFieldValue, which count the successful
 * ones. The table's functions receive the host as their context and log each call before they
 * answer. Null as return value means success, otherwise the error is returned. Texts handed out
 * point into the host's own strings or at literals, so a later write or call can invalidate them.
 */
#include "CalcTestHost.h"

void CalcTestHost::SetField(int index, const std::string& text, const char* name, bool assignable)
{
    // at() checks the index here, while the two access functions below index directly and rely on
    // InUse having accepted it.
    Slot& slot = slots_.at(index);
    slot.text = text;
    slot.name = name != nullptr ? name : "";
    slot.assignable = assignable;
}

const char* CalcTestHost::GetFieldValue(const char** text, uint16_t index)
{
    *text = nullptr;
    if (!InUse(index))
        return errBadFieldIndex;
    // Counted only after the check, so a refused read leaves the counter alone.
    ++slots_[index].reads;
    *text = slots_[index].text->c_str();
    return nullptr;
}

// The slot is checked before its assignable flag, so an unused index reports errBadFieldIndex
// whatever the flag says. A refused write changes neither the text nor the counter.
const char* CalcTestHost::SetFieldValue(uint16_t index, const char* text)
{
    if (!InUse(index))
        return errBadFieldIndex;
    if (!slots_[index].assignable)
        return errReadOnlyField;
    ++slots_[index].writes;
    // Null is stored as empty text, so the slot still holds a text afterwards.
    slots_[index].text = std::string(text != nullptr ? text : "");
    return nullptr;
}

struct CalcTestFunctions {
    // Writes all four arguments, with "-" for null, so null and empty text stay distinguishable:
    // Echo with an empty first argument logs "Echo(,-,-,-)", with null "Echo(-,-,-,-)".
    static CalcTestHost& Log(void* context, const char* name, const char* a1, const char* a2,
                             const char* a3, const char* a4)
    {
        // The cast is unchecked: the context passed with these functions must be a CalcTestHost.
        auto& host = *static_cast<CalcTestHost*>(context);
        std::string call = std::string(name) + "(";
        const char* args[] = {a1, a2, a3, a4};
        for (int i = 0; i < 4; ++i) {
            call += i > 0 ? "," : "";
            call += args[i] != nullptr ? args[i] : "-";
        }
        host.calls.push_back(call + ")");
        return host;
    }

    static const char* Eins(const char** result, void* context, const char* a1, const char* a2,
                            const char* a3, const char* a4)
    {
        Log(context, "Eins", a1, a2, a3, a4);
        *result = "1";
        return nullptr;
    }
    // Succeeds with a null result, which callers must tell apart from both an error and empty
    // text.
    static const char* Leer(const char** result, void* context, const char* a1, const char* a2,
                            const char* a3, const char* a4)
    {
        Log(context, "Leer", a1, a2, a3, a4);
        *result = nullptr;
        return nullptr;
    }
    static const char* Zaehler(const char** result, void* context, const char* a1, const char* a2,
                               const char* a3, const char* a4)
    {
        CalcTestHost& host = Log(context, "Zaehler", a1, a2, a3, a4);
        // The digits are kept in the host because the returned pointer must outlive this call.
        // Each call raises the number, so a repeated evaluation shows in the result.
        host.counterText_ = std::to_string(++host.counter_);
        *result = host.counterText_.c_str();
        return nullptr;
    }
    static const char* Echo(const char** result, void* context, const char* a1, const char* a2,
                            const char* a3, const char* a4)
    {
        CalcTestHost& host = Log(context, "Echo", a1, a2, a3, a4);
        // Echo, Paar and Vier share this one buffer, so a caller that needs an earlier result must
        // copy it before the next of these calls.
        host.result_ = a1 != nullptr ? a1 : "";
        *result = host.result_.c_str();
        return nullptr;
    }
    // Fails after logging and leaves *result untouched, so the caller may not rely on it.
    static const char* Fehler(const char** result, void* context, const char* a1, const char* a2,
                              const char* a3, const char* a4)
    {
        Log(context, "Fehler", a1, a2, a3, a4);
        return QX_ErrDefs::errUserAbort;
    }
    static const char* Paar(const char** result, void* context, const char* a1, const char* a2,
                            const char* a3, const char* a4)
    {
        CalcTestHost& host = Log(context, "Paar", a1, a2, a3, a4);
        host.result_ = std::string(a1 ? a1 : "") + "|" + (a2 ? a2 : "");
        *result = host.result_.c_str();
        return nullptr;
    }
    static const char* Vier(const char** result, void* context, const char* a1, const char* a2,
                            const char* a3, const char* a4)
    {
        CalcTestHost& host = Log(context, "Vier", a1, a2, a3, a4);
        // Null arguments become empty but keep their separators: "a", "b", null, "d" gives
        // "a|b||d".
        host.result_ = std::string(a1 ? a1 : "") + "|" + (a2 ? a2 : "") + "|" + (a3 ? a3 : "") +
                       "|" + (a4 ? a4 : "");
        *result = host.result_.c_str();
        return nullptr;
    }
};

const std::vector<CalcTestHost::FunctionDef>& CalcTestHost::Functions()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and is shared by all hosts.
    static const std::vector<FunctionDef> functions = {
        {"Eins", 0, &CalcTestFunctions::Eins},       {"Leer", 0, &CalcTestFunctions::Leer},
        {"Zaehler", 0, &CalcTestFunctions::Zaehler}, {"Echo", 1, &CalcTestFunctions::Echo},
        {"Fehler", 1, &CalcTestFunctions::Fehler},   {"Paar", 2, &CalcTestFunctions::Paar},
        {"Vier", 4, &CalcTestFunctions::Vier},
    };
    return functions;
}
