// Compiles and evaluates statements against a small host: either the input
// bytes as they are, or a statement generated from them by the language's
// grammar. Nothing may crash or overrun, and every run must end.
//
// The language's loops end by their condition, by an error or at the stop
// test, which the quiet default host never answers with Esc; so this host
// sets the bound: every loop the generator writes asks the host function
// Schritt in its condition, which fails after a budget of steps; raw inputs
// with a loop keyword are only compiled.
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "calc/QueryExpr.h"
#include "calc/SymbolTable.h"

namespace {

// Valid field indices run from 0 to 7; the two field accessors report an error for larger ones.
constexpr int kFields = 8;
constexpr int kStepBudget = 200;

// Supplies the fields, variables and functions the statements can name. Callbacks follow one
// convention: a null return is success, and another value is the error, with the text handed back
// through the first parameter.
class FuzzHost : public QueryExpr {
public:
    FuzzHost() {
        for (int i = 0; i < kFields; ++i) {
            fields_[i] = std::string("Wert") + char('0' + i);
            DefineField((std::string("F") + char('0' + i)).c_str(), false, i);
        }
        // One field holds a number as text, so that arithmetic on fields also meets a value that
        // converts.
        fields_[3] = "12.5";
        for (int i = 0; i < 4; ++i) DefineNumberVariable((std::string("v") + char('0' + i)).c_str(), false, i);
        DefineTextVariable("TAB", false, "\t");
        // The callbacks get this object as their context, so it must stay at its address while the
        // functions are in use.
        DefineFunction("Schritt", false, Step, this, 0);
        DefineFunction("Echo", false, Echo, this, 1);
        DefineFunction("Paar", false, Pair, this, 2);
        DefineFunction("Vier", false, Four, this, 4);
        DefineFunction("Fehler", false, Fail, this, 1);
        DefineFunction("Lang", false, Long, this, 1);
    }

    // Refills the budget. Call it before an evaluation, or the run starts with what the last one
    // left.
    void StartRun() { steps_ = kStepBudget; }

    const char* GetFieldValue(const char** text, uint16_t index) override {
        *text = nullptr;
        if (index >= kFields) return errBadFieldIndex;
        *text = fields_[index].c_str();
        return nullptr;
    }

    const char* SetFieldValue(uint16_t index, const char* text) override {
        if (index >= kFields) return errBadFieldIndex;
        // One field refuses writing, which lets an assignment fail at run time; the generator can
        // pick F5 as a target.
        if (index == 5) return errReadOnlyField;
        fields_[index] = text;
        return nullptr;
    }

private:
    static FuzzHost& Host(void* context) { return *static_cast<FuzzHost*>(context); }

    static const char* Step(const char** result, void* context, const char*, const char*, const char*, const char*) {
        *result = "1";
        // The old value is tested, so a budget of 200 lets 200 calls pass and the 201st reports
        // the abort.
        return Host(context).steps_-- > 0 ? nullptr : errUserAbort;
    }
    static const char* Echo(const char** result, void*, const char* a, const char*, const char*, const char*) {
        *result = a;
        return nullptr;
    }
    static const char* Pair(const char** result, void* context, const char* a, const char* b, const char*,
                            const char*) {
        // The text lives in result_ because the returned pointer must outlast the call; the next
        // Pair, Four or Long overwrites it. The sum is complete before the assignment, so an
        // argument may itself point into result_. "a" and "1" give "a|1".
        Host(context).result_ = std::string(a) + "|" + b;
        *result = Host(context).result_.c_str();
        return nullptr;
    }
    static const char* Four(const char** result, void* context, const char* a, const char* b, const char* c,
                            const char* d) {
        Host(context).result_ = std::string(a) + b + c + d;
        *result = Host(context).result_.c_str();
        return nullptr;
    }
    static const char* Fail(const char**, void*, const char*, const char*, const char*, const char*) {
        return errUserAbort;
    }
    // A result longer than a text may be.
    static const char* Long(const char** result, void* context, const char*, const char*, const char*, const char*) {
        // 70000 characters exceed the 65534 that CompileAndRun accepts in a result.
        Host(context).result_.assign(70000, 'x');
        *result = Host(context).result_.c_str();
        return nullptr;
    }

    std::string fields_[kFields];
    std::string result_;
    int steps_ = kStepBudget;
};

// Writes a statement of the language, choosing by the input bytes.
class Generator {
public:
    // Keeps the pointer without copying, so the input must outlive the generator.
    Generator(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    std::string Program() {
        std::string out;
        // Gives one to six statements: a byte of 7 leaves 1 after the division and makes two.
        int count = 1 + Byte() % 6;
        for (int i = 0; i < count; ++i) Statement(out, 0);
        return out;
    }

private:
    // Nested calls pass a greater depth, and at the limit only a leaf is written, so the recursion
    // and the length of the text stay bounded.
    static constexpr int kMaxDepth = 6;

    uint8_t Byte() {
        // Used-up input reads as zeros, which still makes a complete statement: "wenn 0 dann " six
        // times, then "0;".
        if (size_ == 0) return 0;
        --size_;
        return *data_++;
    }

    template <size_t N>
    const char* Pick(const char* const (&words)[N]) { return words[Byte() % N]; }

    void Statement(std::string& out, int depth) {
        // Expression gets the limit too and goes straight to a leaf.
        if (depth >= kMaxDepth) {
            Expression(out, depth);
            out += ";\n";
            return;
        }
        switch (Byte() % 9) {
        case 0:
            out += "wenn ";
            Expression(out, depth + 1);
            out += " dann ";
            Statement(out, depth + 1);
            if (Byte() % 2) {
                out += " sonst ";
                Statement(out, depth + 1);
            }
            break;
        case 1:
            // Schritt must stay in the condition, since it is what bounds the loop. The
            // parentheses keep the generated expression a single operand beside it.
            out += "solange Schritt und (";
            Expression(out, depth + 1);
            out += ") mache ";
            Statement(out, depth + 1);
            break;
        case 2:
            out += "wiederhole ";
            Statement(out, depth + 1);
            // This loop ends when its condition becomes true, so the step test is negated and
            // joined with "oder".
            out += " bis nicht Schritt oder (";
            Expression(out, depth + 1);
            out += ");\n";
            break;
        case 3:
            out += "{ ";
            for (int i = Byte() % 3; i > 0; --i) Statement(out, depth + 1);
            out += "}\n";
            break;
        case 4:
            // One value in four declares a global variable. The names v0 to v3 are already defined
            // by the host, while w and g are not.
            out += Byte() % 4 ? "var " : "global var ";
            out += Pick({"v0", "v1", "v2", "v3", "w", "g"});
            out += " := ";
            Expression(out, depth + 1);
            out += ";\n";
            break;
        case 5:
            Target(out, depth);
            out += " := ";
            Expression(out, depth + 1);
            out += ";\n";
            break;
        default:
            Expression(out, depth + 1);
            out += ";\n";
        }
    }

    void Target(std::string& out, int depth) {
        switch (Byte() % 3) {
        case 0: out += Pick({"v0", "v1", "v2", "v3"}); break;
        case 1: out += Pick({"F0", "F1", "F3", "F5", "@2", "@7"}); break;
        default:
            out += "Feld[";
            // The index is a free expression, so it can be out of range or not a number.
            Expression(out, depth + 1);
            out += "]";
        }
    }

    void Expression(std::string& out, int depth) {
        if (depth >= kMaxDepth) {
            Leaf(out);
            return;
        }
        // Two of the eight choices end in a leaf, which keeps many expressions short before the
        // depth limit applies.
        switch (Byte() % 8) {
        case 0:
        case 1: Leaf(out); break;
        case 2:
            out += Pick({"nicht ", "^", "#", "$", "-", "+"});
            Expression(out, depth + 1);
            break;
        case 3:
        case 4:
            out += "(";
            // Operands and operator are drawn independently, so texts meet arithmetic and numbers
            // meet comparisons. The outer parentheses fix the grouping whatever operators lie
            // inside.
            Expression(out, depth + 1);
            out += Pick({" + ", " - ", " * ", " / ", " & ", " *= ", " < ", " <= ", " = ", " <> ", " >= ", " > ",
                         " und ", " oder "});
            Expression(out, depth + 1);
            out += ")";
            break;
        case 5:
            out += "(";
            Expression(out, depth + 1);
            out += " ? ";
            Expression(out, depth + 1);
            out += " : ";
            Expression(out, depth + 1);
            out += ")";
            break;
        case 6: {
            struct Call {
                const char* open;
                const char* close;
            };
            static const Call calls[] = {
                {"abs(", ")"},   {"acos(", ")"},  {"asin(", ")"},  {"atan(", ")"},  {"ceil(", ")"},
                {"cosh(", ")"},  {"cos(", ")"},   {"exp(", ")"},   {"floor(", ")"}, {"log10(", ")"},
                {"log(", ")"},   {"sinh(", ")"},  {"sin(", ")"},   {"sqrt(", ")"},  {"tanh(", ")"},
                {"tan(", ")"},   {"Echo(", ")"},  {"Fehler(", ")"}, {"Lang(", ")"}, {"Feld[", "]"},
            };
            // The table's length sets the divisor, so new entries are picked up by themselves.
            // With 20 entries, a byte of 37 selects index 17, "Fehler(".
            const Call& call = calls[Byte() % (sizeof calls / sizeof calls[0])];
            out += call.open;
            Expression(out, depth + 1);
            // A byte divisible by 16 leaves the bracket out, and so does used-up input.
            if (Byte() % 16) out += call.close;  // now and then left open
            break;
        }
        default:
            out += Pick({"mod(", "pow(", "Paar("});
            Expression(out, depth + 1);
            out += ", ";
            Expression(out, depth + 1);
            out += ")";
        }
    }

    void Leaf(std::string& out) {
        switch (Byte() % 6) {
        // Includes a number beyond the range of a double and one just above the largest 32-bit
        // signed integer.
        case 0: out += Pick({"0", "1", "2.5", "1e300", "1e4000", "0.001", "65", "-3", "2147483648"}); break;
        case 1: out += Pick({"\"\"", "\"a\"", "\"0\"", "\"12abc\"", "\" 1,5\"", "\"m\xFCller\"", "\"1e5000\""}); break;
        case 2: out += Pick({"v0", "v1", "v2", "v3", "w", "g", "TAB"}); break;
        case 3: out += Pick({"F0", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "@0", "@3", "@9"}); break;
        // These calls are fixed texts and add no depth. A Schritt used here spends the same budget
        // as the loops.
        case 4: out += Pick({"Schritt", "Vier(1, 2, 3, 4)", "Paar(\"a\", 1)"}); break;
        default: out += Pick({"x", ";", "(", "}", "sonst", "Echo"});  // some faulty text
        }
    }

    const uint8_t* data_;
    size_t size_;
};

bool HasLoop(const std::string& text) {
    // A plain text search also matches the words inside a string or a longer name. Such an input
    // merely goes without evaluation.
    return text.find("solange") != std::string::npos || text.find("wiederhole") != std::string::npos;
}

void CompileAndRun(FuzzHost& host, const std::string& text, bool evaluate) {
    if (host.Compile(text.c_str())) {
        // The position is requested just to run that code after a failed compilation; its value is
        // not used.
        host.GetErrorPosition();
        return;
    }
    if (!evaluate) return;
    host.StartRun();
    bool truth = false;
    host.Evaluate(truth);
    // The first evaluation may have used up the steps, so the second gets a full budget.
    host.StartRun();
    std::unique_ptr<char[]> result;
    // Stops the fuzzer when an evaluation reports success yet returns a text over the limit. An
    // error is an accepted outcome.
    if (!host.EvaluateText(result) && result && std::strlen(result.get()) > 65534) __builtin_trap();
    std::ostringstream printed;
    host.Print(printed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An empty input has no first byte to choose the mode.
    if (size == 0 || size > 65536) return 0;
    // Every input starts from an empty global table, so that global
    // variables of one input do not pile up or reach the next.
    ResetGlobalSymbolTable();
    // A new host for each input restores the field texts and host variables that an earlier
    // statement may have changed.
    FuzzHost host;
    // The lowest bit of the first byte selects the mode: 3 takes the rest as statement text, 2
    // feeds it to the generator.
    if (data[0] & 1) {
        std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
        text = text.c_str();  // a statement text ends at its first zero byte
        CompileAndRun(host, text, !HasLoop(text));
    } else {
        Generator generator(data + 1, size - 1);
        // Generated loops carry their own step test, so these programs are evaluated without
        // asking HasLoop.
        CompileAndRun(host, generator.Program(), true);
    }
    return 0;
}
