// The reader of the data file's header, layouts and list appearances on any
// bytes. What reads must keep its indices inside the 64 fields and its texts
// terminated, and must write back a front that reads to the same bytes.
#include "fuzz/FuzzScratch.h"

#include "storage/datafile/DataFile.h"

#include <cstdlib>
#include <cstring>

namespace {

// An input that reads as a KLXDataFileHead has its ranges and texts tested by CheckIndices, and is
// then written, read back and written again. The two written files are compared with each other,
// not with the input, so the first write may differ from the input bytes.
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckIndices(const KLXDataFileHead& head)
{
    const KLXFileHeader& h = head.Header;
    // A count may equal KLXFieldCount, while the indices below must stay under it. The loop tests
    // every ListColumns entry, also those past the count.
    Check(h.ListColumnCount <= KLXFieldCount);
    for (int i = 0; i < KLXFieldCount; ++i) {
        Check(h.TabOrder[i] < KLXFieldCount);
        Check(h.ListColumns[i] < KLXFieldCount);
        Check(head.Layouts[i].Type < FieldTypeCount);
        Check(std::memchr(head.Layouts[i].Title, 0, FieldTitleSize) != nullptr);
        Check(std::memchr(head.Layouts[i].DefaultText, 0, FieldDefaultTextSize) != nullptr);
        Check(head.Layouts[i].FileName.length() < FieldFileNameSize);
    }
    for (std::uint16_t field : h.SortOrder.field)
        Check(field < KLXFieldCount);
    Check(std::memchr(h.Description, 0, sizeof h.Description) != nullptr);
    Check(std::memchr(h.Password, 0, 11) != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const FuzzScratch scratch("kx_fuzz_header");
    const std::string input = scratch.Write("input.klx", data, size);
    KLXDataFileHead head;
    {
        TFile file(input.c_str(), TFile::ReadOnly);
        if (!head.ReadHeaderAndLayouts(file, input.c_str()))
            return 0;
    }
    CheckIndices(head);

    const std::string copy = scratch.Path("copy.klx");
    std::vector<char> first;
    for (int round = 0; round < 2; ++round) {
        TFile file(copy.c_str(), TFile::Create);
        std::int32_t offset = 0;
        Check(head.WriteHeaderAndLayouts(file, offset) && offset == KLXRecordStart);
        file.Close();
        std::vector<char> bytes = scratch.Read("copy.klx");
        // Bytes 55 to 66 are cleared in both rounds, which leaves them out of the file comparison;
        // the password is compared through Header.Password instead.
        std::memset(bytes.data() + 55, 0, 12);  // the scrambled password
        if (round == 0) {
            first = bytes;
            KLXDataFileHead again;
            TFile in(copy.c_str(), TFile::ReadOnly);
            Check(again.ReadHeaderAndLayouts(in, copy.c_str()));
            Check(std::memcmp(again.Header.Password, head.Header.Password, 11) == 0);
            // Round 1 writes the head that was read back, so its bytes match the first file only
            // if reading kept everything that writing puts out.
            head = again;
        } else {
            Check(bytes == first);
        }
    }
    return 0;
}
