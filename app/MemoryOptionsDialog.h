// A document's memory settings: the budget of its sort index and the size
// and mode of its record buffer, all shown in kB of 1000 bytes.
#pragma once

#include "app/Slider.h"
#include "framework/Control.h"
#include "framework/Dialog.h"
#include "storage/utils/win32/HelpButton.h"

#include <cstdint>

class TKLXFileDataManager;

class TMemOptionDialog : public TDialog {
public:
    static constexpr int ResourceId = 1400;
    enum {
        IndexBudgetId = 100, BufferSizeId = 101, ReadAheadId = 102, WriteBehindId = 103,
        ProposalId = 104, SliderId = 105, SliderPlaceId = 106,
    };
    static constexpr int MinBufferKb = 16, MaxBufferKb = 1024;

    TMemOptionDialog(TWindow* parent, TKLXFileDataManager& data, int resourceId = ResourceId,
                     TModule* module = nullptr);

    // The budget proposed for an index file of that many bytes, in kB:
    // a tenth more than its size, at least 64000 bytes.
    static std::int32_t ProposedBudget(std::int64_t indexFileSize);

protected:
    void SetupWindow() override;
    void CmOk() override;
    void CmProposal();
    LRESULT EvCacheSlider(WPARAM, LPARAM);

private:
    TKLXFileDataManager& Data;  // not owned
    TEdit IndexBudget, BufferSize;
    TCheckBox ReadAhead, WriteBehind;
    THSlider Slider;
    TButton Proposal;
    THelpButton Help;

    KX_RESPONSE_TABLE(TMemOptionDialog);
};
