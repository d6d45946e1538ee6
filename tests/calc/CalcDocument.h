// A real document for the calculation language's document tests, fuzzer and
// benchmark: a scratch directory that also takes the work copies (the
// system's temporary directory points into it while it lives), and a
// document with a field of every type.
//
//   field  title    type            assignable
//   0      Name     Text            yes   (the sort key)
//   1      Brief    Text-Dokument   yes   (shown formatted: its value is the file name)
//   2      Aktiv    Logisch         yes
//   3      Betrag   Zahl            yes   (2 decimals)
//   4      Foto     Bild            yes
//   5      Geboren  Datum           yes
//   6      Farbe    Liste           no
#pragma once

#include "storage/documents/DataManager.h"
#include "storage/utils/Host.h"
#include "tests/common/ScratchDirectory.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace calc_document {

namespace fs = std::filesystem;

using Scratch = kx_test::ScratchDirectory;

// A test's document "Leute.KLX" in a scratch folder of its own, with a host
// that records the messages instead of showing them; made and opened by the
// test.
struct ScratchDocument {
    Scratch scratch;
    RecordingHost host;
    ScopedHost useHost{host};
    std::string path = scratch.Path("Leute.KLX");
    TPlainDocumentOwner owner{path.c_str()};
    TKLXFileDataManager manager{&owner};
};

struct Person {
    std::string name, letter, active, amount, photo, born, colour;
};

enum Field { Name, Letter, Active, Amount, Photo, Born, Colour };

// The records the tests and the fuzz target start from.
inline const std::vector<Person>& SamplePeople()
{
    static const std::vector<Person> people = {
        {"Meier", "brief1.txt", "1", "3.5", "meier.bmp", "7.3.1996", "rot"},
        {"Albers", "", "0", "12", "", "1.1.2000", "blau"},
        {"Zander", "brief3.txt", "1", "-0.126", "", "31.12.1999", "rot"},
        {"Huber", "", "0", "", "", "", "gelb"},
    };
    return people;
}

inline void SetUpFields(TKLXFileDataManager& m, const std::string& listFile)
{
    static const char* const titles[] = {"Name", "Brief", "Aktiv", "Betrag", "Foto", "Geboren", "Farbe"};
    for (std::uint16_t type = 0; type < 7; ++type) {
        KLXFieldInfoStruct& layout = m.Head.Layouts[type];
        layout.InUse = 1;
        layout.Type = type;
        std::snprintf(layout.Title, sizeof layout.Title, "%s", titles[type]);
        layout.Flags = FieldFlag::Default | FieldFlag::Assignable;
    }
    m.Head.Layouts[Letter].Flags |= FieldFlag::RtfFormat;
    m.Head.Layouts[Colour].Flags &= ~FieldFlag::Assignable;
    m.Head.Layouts[Colour].FileName = listFile.c_str();
    m.Head.Header.SortOrder = KLXSortOrder();
}

inline void SetValues(TKLXFileDataManager& m, const Person& p)
{
    for (auto& value : m.Values)
        value.Clear();
    m.Values[Name].Text = p.name.c_str();
    m.Values[Letter].Name = p.letter.c_str();
    m.Values[Active].Text = p.active.c_str();
    m.Values[Amount].Text = p.amount.c_str();
    m.Values[Photo].Name = p.photo.c_str();
    m.Values[Born].Text = p.born.c_str();
    m.Values[Colour].Text = p.colour.c_str();
}

// Creates the document at path (its list file beside it) with the records
// and saves it; false when any step failed.
inline bool MakeDocument(const std::string& path, const std::vector<Person>& people)
{
    const std::string listFile = fs::path(path).replace_filename("farben.txt").string();
    std::ofstream(listFile, std::ios::binary) << "rot\r\nblau\r\ngelb\r\n";
    TPlainDocumentOwner owner(path.c_str());
    TKLXFileDataManager m(&owner);
    if (!m.Open(nullptr))
        return false;
    SetUpFields(m, listFile);
    for (const Person& p : people) {
        SetValues(m, p);
        std::int32_t position = 0;
        if (m.AppendRecordEx(position, false) != TKLXFileDataManager::AppendResult::Appended)
            return false;
    }
    return m.Save();
}

}  // namespace calc_document
