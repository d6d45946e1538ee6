// Records through the record buffer: 100,000 records of ten typical fields
// (the other 54 values empty, as every record carries 64) written at the end
// of a data file and read back by their offsets, with the buffer's
// read-ahead and write-behind on (1) and off (0).
#include "storage/datafile/DataFile.h"
#include "storage/datafile/FieldData.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRecords = 100000;
// One entry more than there are fields: entry i is where value i begins and the last is where the
// values end, so a value's length is the difference of two neighbours. With 64 fields that makes 4
// * 65 = 260 bytes.
constexpr std::size_t kTableBytes = 4 * (KLXFieldCount + 1);

// Layouts and values shared by the write and read runs. Only the first ten fields are filled in;
// the rest keep their default state. The process id in the path keeps runs at the same time apart.
struct Fixture {
    std::array<KLXFieldInfoStruct, KLXFieldCount> layouts;
    std::array<KLXFieldData, KLXFieldCount> values;
    std::string path;

    Fixture()
    {
        const std::uint16_t types[10] = {FieldText,   FieldText, FieldText,    FieldNumber, FieldDate,
                                         FieldLogical, FieldList, FieldNumber, FieldText,   FieldDate};
        const char* texts[10] = {"Mustermann", "Erika", "Hauptstrasse 12", "1234.50", "7.3.1996",
                                 "1",          "rot",   "19.99",           "Bemerkungen zu diesem Satz", "24.12.2024"};
        for (int i = 0; i < 10; ++i) {
            layouts[i].InUse = 1;
            layouts[i].Type = types[i];
            values[i].Text = string(texts[i]);
        }
        path = (std::filesystem::temp_directory_path() / ("kx_bench_datafile_" + std::to_string(getpid()))).string();
    }
    ~Fixture() { std::filesystem::remove(path); }
};

// Built on first use and destroyed at exit, which removes the data file.
Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

// Stores each entry low byte first, whatever the host's byte order: 300 becomes 2C 01 00 00.
void PutTable(std::uint8_t* out, const std::int32_t* table)
{
    for (int i = 0; i <= KLXFieldCount; ++i)
        for (int b = 0; b < 4; ++b)
            out[4 * i + b] = std::uint8_t(std::uint32_t(table[i]) >> (8 * b));
}

// Appends one record as the data file keeps it; gives its offset.
std::int64_t AppendRecord(TFile& file, TReadWriteCache& buffer, Fixture& f)
{
    file.Seek(0, TFile::End);
    const std::int64_t offset = file.Position();
    // The table goes out as zeros first, to hold its place: the offsets are known only once the
    // values are written.
    std::uint8_t head[6 + kTableBytes] = {'K', 'L', 'X', 0, 0, 0};
    file.Write(head, sizeof head);
    // Positions are 32 bits wide here, so the file must stay below 2 GB. For a record at offset 0
    // the values start at 6 + 260 = 266.
    const std::int32_t start = std::int32_t(offset + 6 + kTableBytes);
    std::int32_t table[KLXFieldCount + 1];
    buffer.BeginWrite(&file);
    for (int i = 0; i < KLXFieldCount; ++i) {
        // Taken before the value is written, and relative to the start of the values, not to the
        // file.
        table[i] = buffer.Tell(start) - start;
        f.values[i].WriteValue(buffer, f.layouts[i]);
    }
    // The end is read from the file's own position, so the buffer has to finish its writing first.
    buffer.EndWrite();
    table[KLXFieldCount] = std::int32_t(file.Position()) - start;
    PutTable(head + 6, table);
    // Goes back over the zeros; the next record seeks to the end again before it writes.
    file.Seek(offset + 6);
    file.Write(head + 6, kTableBytes);
    return offset;
}

std::vector<std::int64_t> WriteRecords(TReadWriteCache& buffer, Fixture& f)
{
    TFile file(f.path.c_str(), TFile::Create);
    std::vector<std::int64_t> offsets;
    offsets.reserve(kRecords);
    for (int r = 0; r < kRecords; ++r)
        offsets.push_back(AppendRecord(file, buffer, f));
    return offsets;
}

void BM_WriteRecords(benchmark::State& state)
{
    Fixture& f = TheFixture();
    TReadWriteCache buffer(32000);
    buffer.SetWriteBehind(state.range(0) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteRecords(buffer, f));
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_WriteRecords)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ReadRecords(benchmark::State& state)
{
    Fixture& f = TheFixture();
    TReadWriteCache buffer(32000);
    // Writes its own file before the timed loop, so this benchmark doesn't depend on the write
    // benchmark having run.
    const std::vector<std::int64_t> offsets = WriteRecords(buffer, f);
    buffer.SetReadAhead(state.range(0) != 0);
    std::array<KLXFieldData, KLXFieldCount> read;
    TFile file(f.path.c_str(), TFile::ReadOnly);
    for (auto _ : state) {
        for (std::int64_t offset : offsets) {
            KLXRecordHead head;
            file.Seek(offset);
            if (!ReadRecordHead(file, head)) {
                state.SkipWithError("record head");
                return;
            }
            const std::int32_t start = std::int32_t(head.ValueStart);
            buffer.BeginRead(head.ValueLength(), &file);
            for (int i = 0; i < head.FieldCount; ++i) {
                // Table entries are relative to start, as AppendRecord stored them.
                buffer.Seek(start, head.Table[i]);
                read[i].ReadValue(buffer, f.layouts[i], true, nullptr);
            }
        }
        benchmark::DoNotOptimize(read);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ReadRecords)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
