// The record head and value readers on any bytes. The first byte picks the
// layout's type and flags and the buffer's mode; the rest is a record (head
// and values) or a bare value area. Every value read must convert to text.
#include "fuzz/FuzzScratch.h"

#include "image/DibBlock.h"
#include "storage/datafile/DataFile.h"
#include "storage/datafile/FieldData.h"

#include <cstdlib>

namespace {

void Exercise(KLXFieldData& value, const KLXFieldInfoStruct& layout)
{
    string text;
    value.GetText(text, layout);
    string copy = value.Text;
    value.Normalize(copy, false, layout);
    KLXFieldData other;
    other = value;
    if (value.Picture && value.Picture->Block() && !other.Picture)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const FuzzScratch scratch("kx_fuzz_value");
    DibBlock::SetSizeLimit(16u << 20);
    if (size < 1)
        return 0;
    const std::uint8_t mode = data[0];
    KLXFieldInfoStruct layout;
    layout.InUse = 1;
    layout.Type = std::uint16_t(mode % FieldTypeCount);
    layout.Flags = (mode & 0x08) ? FieldFlag::Default : FieldFlag::StandardTab;
    layout.Decimals = std::uint16_t(mode >> 4);
    const bool asRecord = (mode & 0x80) != 0;

    const std::string input = scratch.Write("input.bin", data + 1, size - 1);
    TFile file(input.c_str(), TFile::ReadOnly);
    TReadWriteCache buffer(16000);
    buffer.SetReadAhead((mode & 0x40) == 0);

    if (!asRecord) {
        buffer.BeginRead(std::int32_t(size - 1), &file);
        KLXFieldData value;
        for (int i = 0; i < KLXFieldCount && value.ReadValue(buffer, layout, false, nullptr); ++i)
            Exercise(value, layout);
        return 0;
    }
    KLXRecordHead head;
    if (!ReadRecordHead(file, head))
        return 0;
    const std::int32_t base = std::int32_t(head.ValueStart);
    buffer.BeginRead(head.ValueLength(), &file);
    for (int i = 0; i < head.FieldCount; ++i) {
        if (buffer.Seek(base, head.Table[i]) < 0)
            std::abort();  // a checked table stays inside the value area
        KLXFieldData value;
        if (value.ReadValue(buffer, layout, false, nullptr))
            Exercise(value, layout);
    }
    return 0;
}
