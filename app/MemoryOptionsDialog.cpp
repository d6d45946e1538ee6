/*
 * Lets the user change the sort index budget and record buffer settings kept in the document's
 * header, shown in kB. SetupWindow fills the controls from the header. The buffer size can be set
 * only with the slider: its edit field is read-only and takes over the slider position through
 * EvCacheSlider. CmProposal changes nothing but the budget field. CmOk writes the header and then
 * passes the buffer settings to Data.RecordBuffer, so Cancel leaves both as they were.
 */
#include "app/MemoryOptionsDialog.h"
#include "framework/Validator.h"
#include "storage/documents/DataManager.h"
#include "storage/utils/win32/WindowUtils.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr unsigned NumberLimit = 20;  // 19 characters
constexpr std::int32_t BytesPerKb = 1000;

void SetNumber(TEdit& edit, long value)
{
    char text[24];
    std::snprintf(text, sizeof text, "%ld", value);
    edit.SetText(text);
}

long NumberOf(const TEdit& edit)
{
    return std::atol(edit.GetText().c_str());
}

// The size of the open index's file; -1 when there is none.
std::int64_t IndexFileSize(const TKLXFileDataManager& data)
{
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    if (!data.Index() ||
        !GetFileAttributesExA(data.Path(TKLXFileDataManager::IndexWorkPath).c_str(), GetFileExInfoStandard,
                              &attributes))
        return -1;
    // The high half is widened to 64 bits before the shift, so files of 4 GB and more keep their
    // size: high 1, low 0 gives 4294967296.
    return std::int64_t(attributes.nFileSizeHigh) << 32 | attributes.nFileSizeLow;
}

} // namespace

KX_DEFINE_RESPONSE_TABLE(TMemOptionDialog, TDialog,
    KX_CHILD_NOTIFY(ProposalId, BN_CLICKED, CmProposal),
    KX_MESSAGE(WM_HSCROLL, EvCacheSlider))

TMemOptionDialog::TMemOptionDialog(TWindow* parent, TKLXFileDataManager& data, int resourceId, TModule* module)
    : TDialog(parent, resourceId, module), Data(data), IndexBudget(this, IndexBudgetId, NumberLimit),
      BufferSize(this, BufferSizeId, NumberLimit), ReadAhead(this, ReadAheadId), WriteBehind(this, WriteBehindId),
      Slider(this, SliderId, 0, 0, 100, 50), Proposal(this, ProposalId), Help(this, 1460)
{
    // The upper limit keeps the product in CmOk inside 32 bits: 2147483 * 1000 = 2147483000 fits,
    // 2147484 * 1000 would not.
    IndexBudget.SetValidator(new TRangeValidator(64, 2147483));
}

std::int32_t TMemOptionDialog::ProposedBudget(std::int64_t indexFileSize)
{
    // Fractions are cut off: 1000000 bytes give 1000 kB and a proposal of 1100; an empty file
    // counts as 64 kB and gives 70.
    const std::int64_t kb = std::max<std::int64_t>(indexFileSize, 64000) / BytesPerKb;
    return std::int32_t(std::min<std::int64_t>(std::int64_t(double(kb) * 1.1), 2147483));
}

void TMemOptionDialog::SetupWindow()
{
    TDialog::SetupWindow();
    const KLXFileHeader& header = Data.Head.Header;
    SetNumber(IndexBudget, header.IndexBudget / BytesPerKb);
    SetNumber(BufferSize, header.BufferSize / BytesPerKb);
    BufferSize.SetReadOnly(true);
    RECT place;
    if (TakeStaticPlaceholder(GetHandle(), SliderPlaceId, place))
        MoveWindow(Slider.GetHandle(), place.left, place.top, place.right - place.left, place.bottom - place.top,
                   FALSE);
    Slider.SetRange(MinBufferKb, MaxBufferKb);
    Slider.SetRuler(10);
    Slider.SetPosition(header.BufferSize / BytesPerKb);
    // Copies the slider's position over the header's figure written above, so that field and
    // slider agree before the user moves anything.
    EvCacheSlider(0, 0);
    ReadAhead.SetCheck(header.BufferFlags & BufferFlag::ReadAhead);
    WriteBehind.SetCheck(header.BufferFlags & BufferFlag::WriteBehind);
}

LRESULT TMemOptionDialog::EvCacheSlider(WPARAM, LPARAM)
{
    SetNumber(BufferSize, Slider.GetPosition());
    return 0;
}

void TMemOptionDialog::CmProposal()
{
    const std::int64_t size = IndexFileSize(Data);
    // Without an index file the size is -1 and the budget field keeps its text.
    if (size >= 0)
        SetNumber(IndexBudget, ProposedBudget(size));
}

// The budget is checked before anything is written.
void TMemOptionDialog::CmOk()
{
    if (!CanClose())
        return;
    KLXFileHeader& header = Data.Head.Header;
    header.IndexBudget = std::int32_t(NumberOf(IndexBudget) * BytesPerKb);
    header.BufferSize = std::int32_t(NumberOf(BufferSize) * BytesPerKb);
    // Clears just these two bits, so other flags in the header survive.
    header.BufferFlags &= ~std::uint32_t(BufferFlag::ReadAhead | BufferFlag::WriteBehind);
    if (ReadAhead.GetCheck())
        header.BufferFlags |= BufferFlag::ReadAhead;
    if (WriteBehind.GetCheck())
        header.BufferFlags |= BufferFlag::WriteBehind;
    Data.RecordBuffer.SetReadAhead(ReadAhead.GetCheck());
    Data.RecordBuffer.SetWriteBehind(WriteBehind.GetCheck());
    Data.RecordBuffer.SetSize(header.BufferSize);
    CloseWindow(IDOK);
}
