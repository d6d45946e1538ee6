// Runs random statements over every record of a small real document, in
// one of the three modes, writing changed records back and rebuilding the
// index as a calculation over all records does; then saves, and the
// document must open again with all its records readable.
//
// Statements come either from the input bytes as they are or from a
// generator that writes the language with the document's fields and the
// built-in functions. Loops end through the host's stop test, which
// reports Esc after a budget of checks. Files are written only inside the
// scratch directory, by its full name: raw inputs naming SchreibeInDatei
// are only compiled. The current directory stays as it is: libFuzzer
// reads its seeds by the names it was given after the first call.
#include "calc/BuiltIns.h"
#include "calc/QueryCache.h"
#include "calc/SymbolTable.h"
#include "storage/utils/Host.h"
#include "tests/calc/CalcDocument.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace calc_document;

namespace {

// The tests' records and one with extreme values.
const std::vector<Person> People = [] {
    std::vector<Person> people = SamplePeople();
    people.push_back({"Meier", "", "1", "1e300", "", "29.2.2000", ""});
    return people;
}();

// Nothing shown; Esc after a budget of stop tests.
class FuzzHost : public Host {
public:
    int ShowMessage(const char*, const char*, unsigned) override { return MsgBox::IdYes; }
    bool InputText(const char*, const char*, string&, unsigned, bool) override { return false; }
    void SetProgress(int) override {}
    void SetStatusText(const char*) override {}
    bool CheckUserAbort(bool& stop) override
    {
        if (--budget <= 0)
            stop = true;
        return true;
    }
    int budget = 0;
};

class Generator {
public:
    // outFile: the file SchreibeInDatei writes to.
    Generator(const uint8_t* data, size_t size, const std::string& outFile)
        : data_(data), size_(size), outFile_(outFile)
    {
    }

    std::string Program()
    {
        std::string out;
        for (int i = 1 + Byte() % 5; i > 0; --i)
            Statement(out, 0);
        return out;
    }

private:
    static constexpr int kMaxDepth = 5;

    uint8_t Byte()
    {
        if (size_ == 0)
            return 0;
        --size_;
        return *data_++;
    }
    template <size_t N> const char* Pick(const char* const (&words)[N]) { return words[Byte() % N]; }

    void Statement(std::string& out, int depth)
    {
        switch (depth >= kMaxDepth ? 7 : Byte() % 8) {
        case 0:
            out += "wenn ";
            Expression(out, depth + 1);
            out += " dann ";
            Statement(out, depth + 1);
            if (Byte() % 2) {
                out += " sonst ";
                Statement(out, depth + 1);
            }
            return;
        case 1:
            out += "solange ";
            Expression(out, depth + 1);
            out += " mache ";
            Statement(out, depth + 1);
            return;
        case 2:
            out += "{ ";
            for (int i = Byte() % 3; i > 0; --i)
                Statement(out, depth + 1);
            out += "}\n";
            return;
        case 3:
        case 4:
            out += Pick({"Name", "Brief", "Aktiv", "Betrag", "Foto", "Geboren", "Farbe", "@7", "@63", "v"});
            out += " := ";
            Expression(out, depth + 1);
            out += ";\n";
            return;
        case 5:
            out += Byte() % 4 ? "var v := " : "global var g := ";
            Expression(out, depth + 1);
            out += ";\n";
            return;
        default:
            Expression(out, depth + 1);
            out += ";\n";
        }
    }

    void Expression(std::string& out, int depth)
    {
        switch (depth >= kMaxDepth ? 0 : Byte() % 6) {
        case 0:
        case 1:
            Leaf(out);
            return;
        case 2:
            out += Pick({"nicht ", "#", "$", "^"});
            Expression(out, depth + 1);
            return;
        case 3:
            out += "(";
            Expression(out, depth + 1);
            out += Pick({" + ", " - ", " * ", " / ", " & ", " *= ", " < ", " = ", " <> ", " > ", " und ", " oder "});
            Expression(out, depth + 1);
            out += ")";
            return;
        case 4:
            out += Pick({"TextZuDatum(", "FeldNr(", "SchreibeInClipboard(", "DatumZuText(", "TextZuZahl(",
                         "GeheZu(", "TageBis(", "Meldungsfenster(", "Feld["});
            Expression(out, depth + 1);
            out += out.back() == '[' ? "]" : ")";
            return;
        default:
            if (Byte() % 2 == 0) {
                out += "FeldInhalt(";
                Expression(out, depth + 1);
                out += ", ";
            } else {
                out += "SchreibeInDatei(\"" + outFile_ + "\", ";
            }
            Expression(out, depth + 1);
            out += ")";
        }
    }

    void Leaf(std::string& out)
    {
        switch (Byte() % 4) {
        case 0:
            out += Pick({"0", "1", "3", "6", "-1", "65", "65537", "2147483648", "1e4000", "0.5"});
            return;
        case 1:
            out += Pick({"\"\"", "\"a\"", "\"24.12.1996\"", "\"Betrag\"", "\"31.12.\"", "\"1e300\""});
            return;
        case 2:
            out += Pick({"Name", "Brief", "Aktiv", "Betrag", "Foto", "Geboren", "Farbe", "@0", "@40", "v", "g"});
            return;
        default:
            out += Pick({"AktSatzNr", "LetzteSatzNr", "SuchWort", "AktDatum", "AbbruchMitEscape", "PI", "CR",
                         "TAB"});
        }
    }

    const uint8_t* data_;
    size_t size_;
    const std::string& outFile_;
};

struct Setup {
    Setup()
    {
        if (!MakeDocument(path, People))
            std::abort();
    }
    Scratch scratch;
    std::string path = scratch.Path("Fuzz.KLX");
    std::string outFile = scratch.Path("aus.txt");
};

// The statement over every record; a changed record is written back where
// its values belong, and the index rebuilt when a key changed.
void RunOverAll(TKLXFileDataManager& m, const std::string& text, uint8_t mode, FuzzHost& host)
{
    QX_QueryCache cache(&m);
    cache.TestMode = mode % 3 == 1;
    cache.CacheOnly = mode % 3 == 2;
    if (cache.Compile(text.c_str()))
        return;
    for (std::int32_t i = 0; i < m.RecordCount(); ++i) {
        host.budget = 8;
        cache.Position = i;
        cache.LoadRecord();
        cache.RecordChanged = 0;
        bool truth = false;
        if (cache.Evaluate(truth))
            break;
        if (!cache.WriteBack())
            std::abort();
        cache.ClearCache();
    }
    if (cache.SortKeyChanged && !m.Reorganize())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    if (size < 2 || size > 4096)
        return 0;
    ResetGlobalSymbolTable();
    FuzzHost host;
    ScopedHost useHost(host);
    std::string text;
    bool run = true;
    if (data[0] & 1) {
        text.assign(reinterpret_cast<const char*>(data + 2), size - 2);
        text = text.c_str();
        run = text.find("SchreibeInDatei") == std::string::npos;
    } else {
        text = Generator(data + 2, size - 2, setup.outFile).Program();
    }
    {
        TPlainDocumentOwner owner(setup.path.c_str());
        TKLXFileDataManager m(&owner);
        if (!m.Open(nullptr))
            std::abort();
        if (run)
            RunOverAll(m, text, data[1], host);
        else
            QX_QueryCache(&m).Compile(text.c_str());
        if (!m.Save())
            std::abort();
    }
    TPlainDocumentOwner owner(setup.path.c_str());
    TKLXFileDataManager m(&owner);
    if (!m.Open(nullptr) || m.RecordCount() != std::int32_t(People.size()))
        std::abort();
    for (std::int32_t i = 0; i < m.RecordCount(); ++i)
        if (!m.ReadRecord(i, false))
            std::abort();
    return 0;
}
