// A document for the record list's tests: a Text field "Name", a Zahl field
// "Betrag" and a Text-Dokument field "Brief", in this order of the list's
// columns, with records named "Name000", "Name001", ... in index order.
#pragma once

#include "storage/documents/DataManager.h"
#include "storage/documents/DocumentHost.h"
#include "tests/common/ScratchDirectory.h"

#include <cstdio>
#include <memory>
#include <string>

namespace list_test {

enum Column { NameColumn, AmountColumn, LetterColumn };

inline void LayOut(TKLXFileDataManager& m)
{
    const struct {
        const char* title;
        std::uint16_t type;
    } fields[] = {{"Name", FieldText}, {"Betrag", FieldNumber}, {"Brief", FieldTextDocument}};
    for (int f = 0; f < 3; ++f) {
        KLXFieldInfoStruct& layout = m.Head.Layouts[f];
        layout.InUse = 1;
        layout.Type = fields[f].type;
        std::snprintf(layout.Title, sizeof layout.Title, "%s", fields[f].title);
    }
    m.Head.Header.ListColumnCount = 3;
}

inline std::string NameOf(int i)
{
    char name[16];
    std::snprintf(name, sizeof name, "Name%03d", i);
    return name;
}

inline void Append(TKLXFileDataManager& m, int count)
{
    for (int i = 0; i < count; ++i) {
        m.Values[0].Text = NameOf(i).c_str();
        m.Values[1].Text = std::to_string(i * 10).c_str();
        m.Values[2].Name = ("brief" + std::to_string(i) + ".rtf").c_str();
        m.Values[2].Text = "";
        std::int32_t position = 0;
        m.AppendRecordEx(position, false);
    }
}

// The scratch directory also takes the work copies; it goes last.
struct ListDocument {
    explicit ListDocument(int records, const char* name = "Liste.KLX")
        : Owner(Scratch.Path(name).c_str()), Manager(std::make_unique<TKLXFileDataManager>(&Owner))
    {
        Opened = Manager->Open(nullptr);
        if (!Opened)
            return;
        LayOut(*Manager);
        Append(*Manager, records);
    }
    // Saves, closes and opens the files again.
    bool Reopen()
    {
        Owner.SetDirty(true);
        if (!Manager->Save())
            return false;
        Manager = std::make_unique<TKLXFileDataManager>(&Owner);
        return Manager->Open(nullptr);
    }

    kx_test::ScratchDirectory Scratch;
    TPlainDocumentOwner Owner;
    std::unique_ptr<TKLXFileDataManager> Manager;
    bool Opened = false;
};

}  // namespace list_test
