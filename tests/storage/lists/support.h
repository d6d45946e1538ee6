// Helpers of the list tests: a scratch directory, whole-file reads and
// writes, and a list dialog whose controls live in memory.
#pragma once

#include "storage/lists/KLXMapControls.h"
#include "support/TFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace lists_support {

using Bytes = std::vector<uint8_t>;

// A directory of its own for each test, with a random part: other builds
// may run the same tests at the same time. Removed afterwards.
class ScratchDir {
public:
    // Has to be built while a test is running: outside one, current_test_info() returns null and
    // the names below could not be read.
    ScratchDir()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               (std::string("kx_lists_") + std::to_string(std::random_device()()) + "_" +
                info->test_suite_name() + "_" + info->name());
        // Gives the test an empty start even if a directory of this name is there already; a
        // missing path is no error here.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~ScratchDir() { std::filesystem::remove_all(dir_); }
    // Only joins the path; the file appears when something writes to it.
    std::string File(const std::string& name) const { return (dir_ / name).string(); }

private:
    std::filesystem::path dir_;
};

// Binary mode keeps line ends and zero bytes as they are on disk. A file that cannot be opened
// gives an empty vector, the same as an empty file.
inline Bytes ReadAllBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces the old content. The stream is flushed and closed on return, so the file can be read
// back at once.
inline void WriteAllBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class FakeEdit : public TKLXEditControl {
public:
    string GetText() const override { return text; }
    void SetText(const string& t) override { text = t; }
    string text;
};

class FakeList : public TKLXListControl {
public:
    struct Item {
        string text;
        std::int32_t data = 0;
    };
    explicit FakeList(bool sorting = false) : sorting_(sorting) {}

    void ClearList() override { items.clear(), selection = -1; }
    int AddString(const string& text) override
    {
        auto at = items.end();
        // The search needs the entries in order already. It puts an equal text after those
        // present, so duplicates keep their insertion order; with "a" and "c" stored, "b" goes in
        // at index 1.
        if (sorting_)
            at = std::upper_bound(items.begin(), items.end(), text,
                                  [](const string& t, const Item& i) { return t < i.text; });
        auto inserted = items.insert(at, Item{text, 0});
        return int(inserted - items.begin());
    }
    int GetCount() const override { return int(items.size()); }
    // at() throws for a wrong index, and a negative one becomes a huge unsigned value and throws
    // as well.
    string GetString(int index) const override { return items.at(index).text; }
    void SetItemData(int index, std::int32_t data) override { items.at(index).data = data; }
    std::int32_t GetItemData(int index) const override { return items.at(index).data; }
    int GetSelIndex() const override { return selection; }
    // An index outside the list clears the selection.
    void SetSelIndex(int index) override { selection = index >= 0 && index < GetCount() ? index : -1; }

    // Uses the index AddString returns, since in a sorting list the new entry need not be the
    // last.
    void Add(const string& text, std::int32_t data) { SetItemData(AddString(text), data); }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const auto& item : items) texts.push_back(item.text.str());
        return texts;
    }
    std::vector<std::int32_t> Data() const
    {
        std::vector<std::int32_t> data;
        for (const auto& item : items) data.push_back(item.data);
        return data;
    }

    std::vector<Item> items;
    // Index of the selected entry, -1 for none. AddString does not shift it when it inserts in
    // front of it.
    int selection = -1;

private:
    bool sorting_;
};

// The statement dialog has a statement edit; the layout dialog has the two
// field lists and, for print layouts, the kind box (sorting, as the real one).
class FakeDialog : public TKLXMapControls {
public:
    // The box sorts, so the entries end up as 2501, 2500, 2502: a test has to find a kind by its
    // item data, not by the order of these calls.
    explicit FakeDialog(bool layout) : layout_(layout)
    {
        kind.Add("Maske", 2500);
        kind.Add("Etiketten", 2501);
        kind.Add("Tabelle", 2502);
    }
    TKLXEditControl& TitleEdit() override { return title; }
    TKLXEditControl& DescriptionEdit() override { return description; }
    TKLXListControl& EntryList() override { return entries; }
    // A null pointer says that this dialog lacks the control: either the statement edit is there,
    // or the three lists are.
    TKLXEditControl* StatementEdit() override { return layout_ ? nullptr : &statement; }
    TKLXListControl* AvailableFieldList() override { return layout_ ? &available : nullptr; }
    TKLXListControl* ActiveFieldList() override { return layout_ ? &active : nullptr; }
    TKLXListControl* KindBox() override { return layout_ ? &kind : nullptr; }

    FakeEdit title, description, statement;
    FakeList entries;
    FakeList available{true};
    FakeList active;
    FakeList kind{true};

private:
    bool layout_;
};

}  // namespace lists_support
