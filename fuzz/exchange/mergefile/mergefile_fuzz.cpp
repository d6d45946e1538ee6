// The hand-over reader on any bytes, read as the editor reads it. What it
// reads, written again, must read back the same.
#include "exchange/mergefile/KLXMergeFile.h"
#include "fuzz/FuzzScratch.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Input bytes go to a scratch file, ReadAll turns them into a Read, a writer built from that saves
// a second file, and ReadAll runs again so the two results can be compared. A condition that does
// not hold aborts the process through Check. Input refused part-way still makes the round trip
// with what was read up to then.
void Check(bool ok)
{
    if (!ok)
        std::abort();
}

struct Read {
    string path;
    std::vector<KLXMergeEntry> fields;
    std::vector<std::vector<KLXMergeEntry>> records;
};

Read ReadAll(const std::string& file)
{
    Read r;
    KLXMergeReader reader;
    Check(reader.Open(file.c_str()));
    std::uint32_t count = 0;
    if (!reader.ReadTemplatePath(r.path) || !reader.ReadFields(r.fields) || !reader.ReadRecordCount(count))
        return r;
    std::vector<KLXMergeEntry> values;
    // The count comes from the input, so a refused record also ends the loop: with a count of 5
    // and the third record refused, two are kept.
    for (std::uint32_t i = 0; i < count && reader.ReadRecord(values); ++i) {
        Check(values.size() == r.fields.size());
        for (const KLXMergeEntry& v : values)
            Check(v.Text.length() <= MergeStringMax && v.Number < MergeFieldMax);
        r.records.push_back(values);
    }
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const FuzzScratch scratch("kx_fuzz_mergefile");
    const Read first = ReadAll(scratch.Write("in.tmp", data, size));

    KLXMergeWriter writer(first.path, first.fields, true);
    for (const auto& record : first.records) {
        std::vector<string> values;
        for (const KLXMergeEntry& v : record)
            values.push_back(v.Text);
        writer.AddRecord(values);
    }
    Check(writer.Save(scratch.Path("out.tmp").c_str()));
    const Read second = ReadAll(scratch.Path("out.tmp"));
    Check(second.path == first.path && second.fields == first.fields);
    // Values come back under the field list's numbers.
    Check(second.records.size() == first.records.size());
    // The size check above must come first, as this loop indexes second.records by first's size;
    // ReadAll has already checked each record's length against the field list.
    for (std::size_t i = 0; i < first.records.size(); ++i)
        for (std::size_t j = 0; j < first.fields.size(); ++j)
            Check(second.records[i][j].Text == first.records[i][j].Text &&
                  second.records[i][j].Number == first.fields[j].Number);
    return 0;
}
