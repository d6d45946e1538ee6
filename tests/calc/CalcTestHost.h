// A small host of the calculation language for tests: 64 field slots and a
// set of functions that keep the host contracts.
//
// Fields: GetFieldValue/SetFieldValue as the two field operations of a query
// host. A slot not in use gives "illegaler Feldindex", a slot marked read-only
// refuses assignment with "Zuweisung an schreibgeschütztes Feld"; a read
// text stays valid until the next assignment to that slot. Reads and
// assignments are counted per slot.
//
// Functions (context: the host; every call is logged as
// "Name(a1,a2,a3,a4)" with "-" for a null argument):
//   Eins      0 args  result "1"
//   Leer      0 args  result pointer null (the empty text)
//   Zaehler   0 args  "1", "2", ... from one buffer that each call overwrites
//   Echo      1 arg   its argument
//   Fehler    1 arg   fails with "Abbruch durch Benutzer!"
//   Paar      2 args  a1 "|" a2
//   Vier      4 args  a1 a2 a3 a4 joined by "|"
//
// CalcHostQuery<Q> makes a query class Q (deriving from QueryExpr) use the
// host for its two field operations.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calc/ErrDefs.h"
#include "calc/SymbolTable.h"

class CalcTestHost : public QX_ErrDefs {
public:
    static constexpr int FieldSlots = 64;

    struct FunctionDef {
        const char* name;
        uint16_t argCount;
        QX_Callback callback;
    };
    static const std::vector<FunctionDef>& Functions();

    // Puts slot index in use with the text, under name when one is given.
    void SetField(int index, const std::string& text, const char* name = nullptr,
                  bool assignable = true);
    void SetAssignable(int index, bool assignable) { slots_.at(index).assignable = assignable; }
    // The slot's text (nullopt when not in use).
    std::optional<std::string> Field(int index) const { return slots_.at(index).text; }
    int Reads(int index) const { return slots_.at(index).reads; }
    int Writes(int index) const { return slots_.at(index).writes; }

    // The field operations.
    const char* GetFieldValue(const char** text, uint16_t index);
    const char* SetFieldValue(uint16_t index, const char* text);

    // Defines the named fields and every test function, all without the
    // global flag, through target's DefineField and DefineFunction (a
    // QX_DataBase or a QueryExpr); returns the first error.
    template <class Target>
    const char* DefineNames(Target& target)
    {
        for (int i = 0; i < FieldSlots; ++i)
            if (!slots_[i].name.empty())
                if (const char* error = target.DefineField(slots_[i].name.c_str(), 0, i))
                    return error;
        for (const FunctionDef& f : Functions())
            if (const char* error = target.DefineFunction(f.name, 0, f.callback, this, f.argCount))
                return error;
        return nullptr;
    }

    // Calls of the test functions, oldest first.
    std::vector<std::string> calls;

private:
    struct Slot {
        std::optional<std::string> text;
        std::string name;
        bool assignable = true;
        int reads = 0;
        int writes = 0;
    };
    bool InUse(uint16_t index) const { return index < FieldSlots && slots_[index].text.has_value(); }

    std::array<Slot, FieldSlots> slots_;
    std::string counterText_;  // Zaehler's buffer
    int counter_ = 0;
    std::string result_;

    friend struct CalcTestFunctions;
};

template <class Query>
class CalcHostQuery : public Query {
public:
    CalcTestHost host;

    const char* GetFieldValue(const char** text, uint16_t index) override
    {
        return host.GetFieldValue(text, index);
    }
    const char* SetFieldValue(uint16_t index, const char* text) override
    {
        return host.SetFieldValue(index, text);
    }
};
