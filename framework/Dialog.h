// A dialog box from a dialog resource, modal (Execute) or modeless
// (Create). Control objects made with the dialog as parent are bound to the
// resource's controls of the same id when the dialog starts.
#pragma once

#include "framework/Window.h"

class TDialog : public TWindow {
public:
    TDialog(TWindow* parent, int resourceId, TModule* module = nullptr);
    TDialog(TWindow* parent, const char* resourceName, TModule* module = nullptr);

    // Runs the dialog modally; the result is the value CloseWindow ended it with.
    virtual int Execute();
    // Creates the dialog as a modeless window.
    bool Create() override;
    // Ends the dialog: EndDialog when modal, destroys the window when modeless.
    virtual void CloseWindow(int result = IDCANCEL);

    bool IsModal() const { return Modal; }
    HWND GetItem(int id) const { return GetDlgItem(GetHandle(), id); }
    const char* GetResourceName() const { return ResourceName; }
    // The id of the dialog resource a running dialog was made from, 0 for a named one.
    static int ResourceIdOf(HWND dialog);
    // The name of the dialog resource a running dialog was made from, null for a numbered one.
    static const char* ResourceNameOf(HWND dialog);

    bool PreProcessMsg(MSG& msg) override;

protected:
    virtual void CmOk();
    virtual void CmCancel();
    void SetupWindow() override;
    LRESULT DefaultProcessing(UINT msg, WPARAM wp, LPARAM lp) override;
    LRESULT EvCommand(UINT id, HWND control, UINT code);
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    static INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM);
    void BindControls();

    const char* ResourceName;
    bool Modal = false;
    bool DefaultCalled = false;
};
