// The list settings dialog (DIALOG 200 "Listenansicht/Einstellungen"): the
// buttons edit a working copy of a list's appearance, which OK puts over
// the list's own; Cancel leaves it as it was.
#pragma once

#include "framework/Dialog.h"
#include "storage/datafile/ListWindowInfo.h"
#include "views/list/ListWindowInfo.h"

class TListWindowDialog : public TDialog {
public:
    static constexpr std::int16_t HelpContext = 1440;

    TListWindowDialog(TWindow* parent, TListWindowInfo* target, int resourceId = 200, TModule* module = nullptr);

    const TListWindowInfo& GetWork() const { return Work; }

protected:
    void CmOk() override;
    void CmFont();
    void CmBackColor() { PickColor(Work.Stored.BackColor); }
    void CmSelBackColor() { PickColor(Work.Stored.SelBackColor); }
    void CmSelTextColor() { PickColor(Work.Stored.SelTextColor); }
    void CmGridColor() { PickColor(Work.GridColor); }
    void CmDefault() { Work.Reset(); }

private:
    void PickColor(std::uint32_t& color);

    TListWindowInfo* Target;  // not owned
    TListWindowInfoStruct WorkStored;
    TListWindowInfo Work;

    KX_RESPONSE_TABLE(TListWindowDialog);
};
