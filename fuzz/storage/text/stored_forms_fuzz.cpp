// The stored-form readers on any bytes. The first byte picks the order of
// the values; they are read one after the other until one fails. Every value
// read must take exactly its bytes and, written again, give them back.
#include "fuzz/FuzzScratch.h"
#include "storage/text/StoredForms.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const FuzzScratch& Scratch()
{
    static const FuzzScratch scratch("kx_fuzz_stored");
    return scratch;
}

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

enum Kind { String, Rect, Point, Size, Long, Font, Kinds };

// Reads one value of the kind and writes it to out; false when the read failed.
bool Copy(Kind kind, TFile& in, TFile& out)
{
    switch (kind) {
    case String: {
        string s;
        if (!ReadString(s, in))
            return false;
        Check(WriteString(s, out));
        return true;
    }
    case Rect: {
        TRect r;
        if (!ReadRect(r, in))
            return false;
        Check(WriteRect(r, out));
        return true;
    }
    case Point: {
        TPoint p;
        if (!ReadPoint(p, in))
            return false;
        Check(WritePoint(p, out));
        return true;
    }
    case Size: {
        TSize s;
        if (!ReadSize(s, in))
            return false;
        Check(WriteSize(s, out));
        return true;
    }
    case Long: {
        std::uint32_t v;
        if (!ReadLong(&v, in))
            return false;
        Check(WriteLong(&v, out));
        return true;
    }
    case Font: {
        TFontData f;
        if (!ReadFontData(f, in))
            return false;
        Check(f.Error == 0 && f.DC == 0 && f.Style == nullptr);
        Check(std::memchr(f.LogFont.lfFaceName, 0, sizeof f.LogFont.lfFaceName) != nullptr);
        Check(WriteFontData(f, out));
        return true;
    }
    case Kinds: break;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string input = Scratch().Write("input.bin", data + 1, size - 1);
    const std::string copy = Scratch().Path("copy.bin");
    const std::vector<std::uint8_t> bytes(data + 1, data + size);
    TFile in(input.c_str(), TFile::ReadOnly);
    TFile out(copy.c_str(), TFile::Create);
    Check(in.IsOpen() && out.IsOpen());
    unsigned order = data[0];
    for (int i = 0;; ++i) {
        Kind kind = Kind((order + i * (order / Kinds + 1)) % Kinds);
        std::int64_t before = in.Position();
        std::int64_t written = out.Position();
        if (!Copy(kind, in, out)) {
            Check(in.Error());
            break;
        }
        Check(!in.Error() && in.Position() <= std::int64_t(bytes.size()));
        // The value written again is the bytes it was read from, but where a
        // reader normalises (text cut at a zero byte, face name terminated).
        std::int64_t n = out.Position() - written;
        if (kind != String && kind != Font)
            Check(n == in.Position() - before);
        Check(n <= in.Position() - before);
    }
    out.Close();
    Check(Scratch().Read("copy.bin").size() <= bytes.size());
    return 0;
}
