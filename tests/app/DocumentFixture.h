// A running program with one document open: its record view, the state of
// its commands, and documents laid out for the test before it starts.
#pragma once

#include "AppTestUtil.h"

#include "app/RecordView.h"
#include "calc/SymbolTable.h"

#include <cstdio>

// A fresh document path in the scratch directory: the files of an earlier
// run removed.
inline std::string FreshDocumentPath(const char* file)
{
    const std::string path = ScratchDir() + file;
    const std::string stem = path.substr(0, path.size() - 4);
    for (const char* extension : {".klx", ".kli", ".dsk", ".clc", ".rpt", ".prn", ".clp", ".fil"})
        DeleteFileA((stem + extension).c_str());
    return path;
}

// Field slot in use with its type, title and place.
inline void LayOutField(TKLXFileDataManager& manager, int slot, std::uint16_t type, const char* title, TRect rect,
                        std::uint32_t flags = FieldFlag::Default)
{
    KLXFieldInfoStruct& layout = manager.Head.Layouts[slot];
    layout.InUse = 1;
    layout.Type = type;
    std::snprintf(layout.Title, sizeof layout.Title, "%s", title);
    layout.WindowRect = layout.ClientRect = rect;
    layout.Flags = flags;
}

class DocumentApp : public RunningApp {
protected:
    void SetUp() override { ResetGlobalSymbolTable(); }
};
