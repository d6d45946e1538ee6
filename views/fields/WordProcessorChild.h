// The word-processor field: a Text-Dokument field with the RTF-Format flag
// shows its document file in a child window of the "HighEdit" control,
// which loads the file by its extension, paints, scrolls and prints it.
// The field's value keeps only the file name.
#pragma once

#include "framework/Window.h"
#include "support/string.h"

class TKLXFieldView;
struct KLXFieldInfoStruct;

class THighEditChildWindow : public TWindow {
public:
    // A child of the field view, styled by the layout's scroll-bar words.
    THighEditChildWindow(TKLXFieldView* owner, const KLXFieldInfoStruct& layout);

    TKLXFieldView* GetOwner() const { return Owner; }

protected:
    const char* GetClassName() const override;
    void SetupWindow() override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    TKLXFieldView* Owner;
};

// The size value of a character format block: quarter points from a point
// size in tenths.
int HighEditSizeValue(int tenthsOfPoint);

// Loads path into child by its extension (.RTF, .TXT in the field's font,
// .HED); false when there is no child, the layout is not formatted, the
// file is not found (LocateFile may change path's drive) or the extension
// is none of the three.
bool LoadHighEditDocument(string& path, const KLXFieldInfoStruct& layout, THighEditChildWindow* child);
