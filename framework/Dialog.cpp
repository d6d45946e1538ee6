#include "framework/Dialog.h"
#include "framework/Application.h"
#include "framework/Control.h"

namespace {

const char ResourceIdProperty[] = "KxDialogResource";
const char ResourceNameProperty[] = "KxDialogResourceName";
thread_local TDialog* Starting = nullptr;

} // namespace

TDialog::TDialog(TWindow* parent, int resourceId, TModule* module)
    : TDialog(parent, MAKEINTRESOURCEA(resourceId), module)
{
}

TDialog::TDialog(TWindow* parent, const char* resourceName, TModule* module)
    : TWindow(parent, nullptr, module), ResourceName(resourceName)
{
    Attr.Style = 0;
}

int TDialog::ResourceIdOf(HWND dialog)
{
    return int(reinterpret_cast<INT_PTR>(GetPropA(dialog, ResourceIdProperty)));
}

const char* TDialog::ResourceNameOf(HWND dialog)
{
    return static_cast<const char*>(GetPropA(dialog, ResourceNameProperty));
}

int TDialog::Execute()
{
    Modal = true;
    HWND owner = GetParent() ? GetParent()->GetHandle() : nullptr;
    Starting = this;
    INT_PTR result = DialogBoxParamA(GetModule()->GetInstance(), ResourceName, owner, DialogProc,
                                     reinterpret_cast<LPARAM>(this));
    Starting = nullptr;
    Modal = false;
    return int(result);
}

bool TDialog::Create()
{
    if (GetHandle())
        return true;
    Modal = false;
    HWND owner = GetParent() ? GetParent()->GetHandle() : nullptr;
    Starting = this;
    HWND handle = CreateDialogParamA(GetModule()->GetInstance(), ResourceName, owner, DialogProc,
                                     reinterpret_cast<LPARAM>(this));
    Starting = nullptr;
    return handle != nullptr;
}

void TDialog::CloseWindow(int result)
{
    if (Modal)
        EndDialog(GetHandle(), result);
    else
        Destroy();
}

void TDialog::CmOk()
{
    if (CanClose())
        CloseWindow(IDOK);
}

void TDialog::CmCancel()
{
    CloseWindow(IDCANCEL);
}

bool TDialog::PreProcessMsg(MSG& msg)
{
    return TWindow::PreProcessMsg(msg) || (!Modal && IsDialogMessageA(GetHandle(), &msg));
}

void TDialog::BindControls()
{
    for (TWindow* child : GetChildren())
        if (auto* control = dynamic_cast<TControl*>(child); control && !control->GetHandle())
            if (HWND item = GetItem(control->Attr.Id))
                control->AttachToItem(item);
}

void TDialog::SetupWindow()
{
    BindControls();
    TWindow::SetupWindow();
}

// OK and Cancel arrive as button notifications or, from the keyboard, as
// commands without a control.
LRESULT TDialog::EvCommand(UINT id, HWND control, UINT code)
{
    if ((id == IDOK || id == IDCANCEL) && (!control || code == BN_CLICKED)) {
        TEventInfo notify{TEventKind::Notify, BN_CLICKED, id};
        if (Find(notify))
            return notify.Call();
        id == IDOK ? CmOk() : CmCancel();
        return 0;
    }
    return TWindow::EvCommand(id, control, code);
}

LRESULT TDialog::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND)
        return EvCommand(LOWORD(wp), reinterpret_cast<HWND>(lp), HIWORD(wp));
    if (msg == WM_CLOSE) {
        CmCancel();
        return 0;
    }
    return TWindow::WindowProc(msg, wp, lp);
}

LRESULT TDialog::DefaultProcessing(UINT, WPARAM, LPARAM)
{
    DefaultCalled = true;
    return 0;
}

INT_PTR CALLBACK TDialog::DialogProc(HWND handle, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* dialog = static_cast<TDialog*>(FromHandle(handle));
    if (!dialog && Starting) {
        dialog = Starting;
        Starting = nullptr;
        dialog->Bind(handle);
        SetPropA(handle, IS_INTRESOURCE(dialog->ResourceName) ? ResourceIdProperty : ResourceNameProperty,
                 const_cast<char*>(dialog->ResourceName));
    }
    if (!dialog)
        return FALSE;
    if (msg == WM_INITDIALOG) {
        dialog->SetupWindow();
        return TRUE;
    }
    if (msg == WM_NCDESTROY) {
        RemovePropA(handle, ResourceIdProperty);
        RemovePropA(handle, ResourceNameProperty);
        dialog->Unbind();
        return FALSE;
    }
    dialog->DefaultCalled = false;
    LRESULT result = dialog->WindowProc(msg, wp, lp);
    if (dialog->DefaultCalled)
        return FALSE;
    if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC)
        return INT_PTR(result);
    SetWindowLongPtrA(handle, DWLP_MSGRESULT, result);
    return TRUE;
}
