// The fields of the form letter that the database program handed over,
// kept sorted by name for the input-field dialog. The input field of field
// number k has the id k + 110.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr std::uint16_t FirstFieldId = 110;

struct TSortedField {
    std::string Name;
    std::uint16_t Id;
};

class TSortedFields {
public:
    std::size_t GetFieldCount() const { return Fields.size(); }
    // After the fields of an equal name (byte-wise, case-sensitive), so that
    // equal names keep the order in which they were added.
    void AddField(const std::string& name, std::uint16_t number);
    void ClearFields() { Fields.clear(); }
    const std::string& GetFieldName(std::size_t position) const { return Fields[position].Name; }
    std::uint16_t GetFieldId(std::size_t position) const { return Fields[position].Id; }

private:
    std::vector<TSortedField> Fields; // sorted by Name
};
