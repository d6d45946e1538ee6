// The view the template makes until the record view takes over: it opens
// its document's file set and, when that fails, reports why and closes.
#pragma once

#include "framework/DocView.h"
#include "storage/documents/win32/KartolixDocument.h"

class TShellView : public TWindowView {
public:
    explicit TShellView(TKartolixDocument& document);

protected:
    void SetupWindow() override;

private:
    TKartolixDocument& Document;
};
