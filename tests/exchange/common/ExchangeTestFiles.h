// What the exchange tests share: files as bytes, the real readers and
// writers of other programs run on them, and a document with a field of
// each type the exports write.
#pragma once

#include "storage/documents/DataManager.h"
#include "storage/documents/DocumentHost.h"
#include "tests/common/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace exchange_test {

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs a shell command (native builds); its standard output in output.
inline bool RunCommand(const std::string& command, std::string& output)
{
    output.clear();
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return false;
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        output.append(buffer.data(), n);
    return pclose(pipe) == 0;
}

// The Python that has the dBase modules (the one on PATH may not).
constexpr char Python[] = "/usr/bin/python3";

// LibreOffice headless with a profile of its own in dir.
inline std::string Soffice(const std::string& dir)
{
    return "soffice -env:UserInstallation=file://" + dir + "/lo-profile --headless ";
}

// A document with the fields the exports know: 0 Name (Text, sort key),
// 1 Betrag (Zahl, 2 decimals), 2 Datum, 3 Aktiv (Logisch), 4 Notiz (Text).
class ExportDocument {
public:
    explicit ExportDocument(const std::string& path)
        : owner_(path.c_str()), dm_(std::make_unique<TKLXFileDataManager>(&owner_))
    {
        EXPECT_TRUE(dm_->Open(path.c_str()));
        const struct { std::uint16_t type; const char* title; } fields[] = {
            {FieldText, "Name"}, {FieldNumber, "Betrag"}, {FieldDate, "Datum"},
            {FieldLogical, "Aktiv"}, {FieldText, "Notiz"}};
        for (std::size_t i = 0; i < std::size(fields); ++i) {
            KLXFieldInfoStruct& layout = dm_->Head.Layouts[i];
            layout.InUse = 1;
            layout.Type = fields[i].type;
            std::snprintf(layout.Title, sizeof layout.Title, "%s", fields[i].title);
        }
        dm_->Head.Header.SortOrder = KLXSortOrder();
        dm_->CollectUsedFields();
    }

    // Appends a record and marks it when marked.
    void Add(const std::vector<std::string>& values, bool marked = true)
    {
        for (auto& v : dm_->Values)
            v.Clear();
        for (std::size_t i = 0; i < values.size(); ++i)
            dm_->Values[i].Text = values[i].c_str();
        std::int32_t position = -1;
        ASSERT_TRUE(dm_->AppendRecord(position, true));
        if (marked) {
            ASSERT_TRUE(dm_->SetSelected(position, 1));
        }
    }

    TKLXFileDataManager& Manager() { return *dm_; }

private:
    TPlainDocumentOwner owner_;
    std::unique_ptr<TKLXFileDataManager> dm_;
};

}  // namespace exchange_test
