// A running program with a document of every field type open, for the
// replace dialog and the editor link; what they changed is read back with
// the document's own reader.
#pragma once

#include "DocumentFixture.h"

#include "views/fields/FieldView.h"

#include <cstdio>
#include <string>
#include <vector>

namespace replace_view {

enum Field { Name, Letter, Born, Active, Photo, Amount };

struct Row {
    std::string name, letter, born, active, photo, amount;
};

// Fields one below the other; Brief shows its file as a document; sorted
// by name. The records go in as given.
inline std::string MakeDocument(const char* file, const std::vector<Row>& rows)
{
    const std::string path = FreshDocumentPath(file);
    TPlainDocumentOwner owner(path.c_str());
    TKLXFileDataManager manager(&owner);
    if (!manager.Open(nullptr))
        return path;
    const struct {
        const char* title;
        std::uint16_t type;
        std::uint32_t flags;
    } fields[] = {{"Name", FieldText, 0},       {"Brief", FieldTextDocument, FieldFlag::RtfFormat},
                  {"Geboren", FieldDate, 0},    {"Aktiv", FieldLogical, 0},
                  {"Foto", FieldPicture, 0},    {"Betrag", FieldNumber, 0}};
    for (int i = 0; i < 6; ++i)
        LayOutField(manager, i, fields[i].type, fields[i].title, TRect(110, 10 + 34 * i, 330, 34 + 34 * i),
                    FieldFlag::Default | FieldFlag::Assignable | fields[i].flags);
    for (const Row& row : rows) {
        for (auto& value : manager.Values)
            value.Clear();
        manager.Values[Name].Text = row.name.c_str();
        manager.Values[Letter].Name = row.letter.c_str();
        manager.Values[Born].Text = row.born.c_str();
        manager.Values[Active].Text = row.active.c_str();
        manager.Values[Photo].Name = row.photo.c_str();
        manager.Values[Amount].Text = row.amount.c_str();
        std::int32_t position = 0;
        manager.AppendRecordEx(position, false);
    }
    owner.SetDirty(true);
    manager.Save();
    return path;
}

// Index order: Albers, Huber, Meier.
inline std::vector<Row> People()
{
    return {
        {"Meier", "brief.hed", "7.3.1996", "1", "meier.bmp", "3.5"},
        {"Albers", "", "1.1.2000", "0", "", "12"},
        {"Huber", "huber.hed", "", "", "", ""},
    };
}

// Field of every record in index order, as the document on disk holds it.
inline std::vector<std::string> OnDisk(const std::string& path, Field field, bool name = false)
{
    TPlainDocumentOwner owner(path.c_str());
    TKLXFileDataManager manager(&owner);
    std::vector<std::string> values;
    if (!manager.Open(nullptr))
        return values;
    KLXFieldData value;
    for (std::int32_t i = 0; i < manager.RecordCount(); ++i)
        values.push_back(manager.ReadField(i, field, &value, false)
                             ? (name ? value.Name.c_str() : value.Text.c_str())
                             : "<unreadable>");
    return values;
}

inline std::string ControlText(HWND window)
{
    char text[512] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

class ViewTest : public DocumentApp {
protected:
    TKLXFileDataManager& Data() const { return View()->GetKartolixDocument().DataManager(); }
    HWND FieldWindow(Field field) const { return GetDlgItem(View()->GetHandle(), FieldViewIdBase + field); }
    // Saves and closes as the user does, so the document is on disk.
    void SaveAndClose()
    {
        Pick(24333);
        Pick(24339);
        PumpFor(200);
        ASSERT_TRUE(DocumentWindows().empty());
    }

    DialogAnswers answers;
};

}  // namespace replace_view
