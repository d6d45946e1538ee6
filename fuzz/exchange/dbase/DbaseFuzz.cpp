// The dBase reader on any table and memo file: the first two bytes give
// the table's length, the table follows, the memo file is the rest.
#include "exchange/dbase/DBase.h"
#include "fuzz/FuzzScratch.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const FuzzScratch scratch("fuzz_exchange_dbase");
    if (size < 2)
        return 0;
    std::size_t tableLength = std::min<std::size_t>(std::size_t(data[0] | data[1] << 8), size - 2);
    scratch.Write("T.DBF", data + 2, tableLength);
    scratch.Write("T.DBT", data + 2 + tableLength, size - 2 - tableLength);
    TDBASE table(scratch.Path("T.DBF").c_str());
    TDBASE::Descriptor descriptor;
    std::string value;
    for (std::uint32_t r = 0; r < std::min<std::uint32_t>(table.RecordCount(), 64); ++r) {
        table.IsDeleted(r);
        for (std::size_t n = 0; n <= table.FieldCount(); ++n) {
            table.GetFieldDescriptor(n, descriptor);
            table.GetField(r, n, value);
        }
    }
    return 0;
}
