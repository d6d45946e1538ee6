// What the document tests share: a scratch directory that also takes the
// work copies (the system's temporary directory is pointed into it), an
// owner and a host that answer as a test wants, and a document with a field
// of every type.
#pragma once

#include "storage/documents/DataManager.h"
#include "image/TDib.h"
#include "tests/common/ScratchDirectory.h"
#include "storage/documents/DocumentHost.h"
#include "storage/utils/FileUtils.h"
#include "support/TTime.h"
#include "storage/utils/Host.h"
#include "storage/documents/OpenDocuments.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace documents_test {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

using Scratch = kx_test::ScratchDirectory;

inline Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                std::streamsize(bytes.size()));
}
inline bool Exists(const std::string& path) { return fs::exists(path); }
// The file of the document's set with that extension (".KLI", ...).
inline std::string Companion(const std::string& path, const char* ext)
{
    string out;
    ReplaceExtension(path.c_str(), out, ext);
    return out.str();
}
// Writes the document's index file with the data file's time stamp, so
// that the open takes it as the data file's index.
inline void WriteIndexOf(const std::string& dataPath, const Bytes& bytes)
{
    const std::string index = Companion(dataPath, ".KLI");
    WriteBytes(index, bytes);
    TTime stamp;
    ASSERT_TRUE(TTime::OfFile(dataPath.c_str(), stamp));
    ASSERT_TRUE(stamp.StampFile(index.c_str()));
}
inline std::uint16_t U16(const Bytes& b, std::size_t at) { return std::uint16_t(b.at(at) | b.at(at + 1) << 8); }
inline std::uint32_t U32(const Bytes& b, std::size_t at)
{
    return std::uint32_t(b.at(at)) | std::uint32_t(b.at(at + 1)) << 8 | std::uint32_t(b.at(at + 2)) << 16 |
           std::uint32_t(b.at(at + 3)) << 24;
}
inline void PutU16(Bytes& b, std::uint16_t v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
inline void PutU32(Bytes& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(std::uint8_t(v >> (8 * i)));
}
inline void PutCounted(Bytes& b, const std::string& text)
{
    PutU16(b, std::uint16_t(text.size()));
    b.insert(b.end(), text.begin(), text.end());
}
// The stored form of a value without a picture: counted name, counted
// text, picture flag 0.
inline Bytes StoredValue(const std::string& name, const std::string& text)
{
    Bytes b;
    PutCounted(b, name);
    PutCounted(b, text);
    b.push_back(0);
    return b;
}

// A record as it lies in the file: the marker, the deleted flag 0, the table
// of value starts (one entry per value and the length of them all), then
// the values.
inline Bytes RecordImage(const Bytes& marker, const std::vector<Bytes>& values)
{
    Bytes record = marker;
    record.insert(record.end(), {0, 0});
    std::uint32_t start = 0;
    for (const Bytes& v : values) {
        PutU32(record, start);
        start += std::uint32_t(v.size());
    }
    PutU32(record, start);
    for (const Bytes& v : values)
        record.insert(record.end(), v.begin(), v.end());
    return record;
}

// The record at position gets a new version of exactly these bytes (a
// record image) at the end of the file, its old one marked deleted.
inline void ReplaceWithImage(TKLXFileDataManager& m, std::int32_t position, const Bytes& record)
{
    TFile& file = *m.DataFile();
    KLXSortStruct element;
    ASSERT_TRUE(m.Index()->Read(position, element));
    ASSERT_TRUE(file.Seek(element.filePos + 4));
    ASSERT_EQ(file.Write("\x01\x00", 2), 2u);
    ASSERT_TRUE(file.Seek(0, TFile::End));
    element.filePos = std::int32_t(file.Position());
    ASSERT_EQ(file.Write(record.data(), record.size()), record.size());
    ASSERT_TRUE(m.Index()->Replace(position, element));
}

// A 2 x 2 picture of 24 bits per pixel as a packed bitmap.
inline std::unique_ptr<TDib> SmallPicture()
{
    DibBlock block = DibBlock::Allocate(40 + 16, true);
    std::uint8_t* p = block.Data();
    p[0] = 40;
    p[4] = 2;   // width
    p[8] = 2;   // height
    p[12] = 1;  // planes
    p[14] = 24;
    p[40] = 0xFF;
    auto dib = std::make_unique<TDib>(std::move(block));
    EXPECT_TRUE(dib->IsOk());
    return dib;
}

// An owner that counts how often its record view was asked to store.
class TestOwner : public TPlainDocumentOwner {
public:
    using TPlainDocumentOwner::TPlainDocumentOwner;
    void StoreEditedRecord() override { ++stores; }
    int stores = 0;
};

// Answers the save-file prompt from a queue (empty: cancel).
class TestDocumentHost : public DocumentHost {
public:
    TestDocumentHost() : previous_(SetDocumentHost(this)) {}
    ~TestDocumentHost() override { SetDocumentHost(previous_); }

    bool PromptSaveFileName(string& path, const char* filter) override
    {
        initial.push_back(path);
        filters.push_back(filter);
        if (answers.empty())
            return false;
        path = answers.front();
        answers.erase(answers.begin());
        return true;
    }
    void BeginWait() override { ++waits; }

    std::vector<string> answers;
    std::vector<string> initial;
    std::vector<string> filters;
    int waits = 0;

private:
    DocumentHost* previous_;
};

// One field of every type, in fields 0 .. 6 by type code; field 0, the
// text, is the sort key.
inline void SetUpAllTypes(TKLXFileDataManager& m, const std::string& listFile)
{
    for (std::uint16_t type = 0; type < 7; ++type) {
        KLXFieldInfoStruct& layout = m.Head.Layouts[type];
        layout.InUse = 1;
        layout.Type = type;
        std::snprintf(layout.Title, sizeof layout.Title, "Feld%u", unsigned(type));
    }
    m.Head.Layouts[FieldList].FileName = listFile.c_str();
    m.Head.Header.SortOrder = KLXSortOrder();
}

struct Person {
    std::string name, letter, letterText, yes, number, picture, date, colour;
};

inline void SetValues(TKLXFileDataManager& m, const Person& p)
{
    for (auto& value : m.Values)
        value.Clear();
    m.Values[FieldText].Text = p.name.c_str();
    m.Values[FieldTextDocument].Name = p.letter.c_str();
    m.Values[FieldTextDocument].Text = p.letterText.c_str();
    m.Values[FieldLogical].Text = p.yes.c_str();
    m.Values[FieldNumber].Text = p.number.c_str();
    m.Values[FieldPicture].Name = p.picture.c_str();
    m.Values[FieldDate].Text = p.date.c_str();
    m.Values[FieldList].Text = p.colour.c_str();
}

inline void ExpectValues(const TKLXFileDataManager& m, const Person& p)
{
    EXPECT_EQ(m.Values[FieldText].Text.str(), p.name);
    EXPECT_EQ(m.Values[FieldTextDocument].Name.str(), p.letter);
    EXPECT_EQ(m.Values[FieldTextDocument].Text.str(), p.letterText);
    EXPECT_EQ(m.Values[FieldLogical].Text.str(), p.yes);
    EXPECT_EQ(m.Values[FieldNumber].Text.str(), p.number);
    EXPECT_EQ(m.Values[FieldPicture].Name.str(), p.picture);
    EXPECT_EQ(m.Values[FieldDate].Text.str(), p.date);
    EXPECT_EQ(m.Values[FieldList].Text.str(), p.colour);
}

// Batches of appends and reorganisations write through a block of 16
// times the record buffer's size: at its least, 256,000 bytes.
inline void UseSmallestBlocks(TKLXFileDataManager& m)
{
    ASSERT_TRUE(m.RecordBuffer.SetSize(TReadWriteCache::MinimumSize));
    ASSERT_EQ(m.RecordBuffer.Size(), TReadWriteCache::MinimumSize);
}

// Makes the current values a record longer than the smallest such block:
// file names of 65,000 characters for five fields that load no file.
inline void AddLongNames(TKLXFileDataManager& m)
{
    const std::string name(65000, 'n');
    for (const int field : {FieldText, FieldLogical, FieldNumber, FieldDate, FieldList})
        m.Values[field].Name = name.c_str();
}

// The texts of field 0 in index order.
inline std::vector<std::string> NamesInOrder(TKLXFileDataManager& m)
{
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < m.RecordCount(); ++i) {
        EXPECT_TRUE(m.ReadRecord(i, false)) << i;
        names.push_back(m.Values[FieldText].Text.str());
    }
    return names;
}

inline const std::vector<std::string> DocumentExtensions = {".KLX", ".KLI", ".DSK", ".CLC",
                                                           ".RPT", ".PRN", ".CLP", ".FIL"};

} // namespace documents_test
