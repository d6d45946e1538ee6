// A command enabler decides, for one command, whether its menu item or
// control-bar button is enabled (and checked, and what it reads).
#pragma once

#include <windows.h>

class TCommandEnabler {
public:
    explicit TCommandEnabler(UINT id) : Id(id) {}
    virtual ~TCommandEnabler() = default;

    UINT GetId() const { return Id; }
    virtual void Enable(bool enable = true) { Handled = true; Enabled = enable; }
    virtual void SetCheck(bool check) { Checked = check; }
    virtual void SetText(const char*) {}

    bool WasHandled() const { return Handled; }
    bool IsEnabled() const { return Enabled; }
    bool IsChecked() const { return Checked; }

protected:
    UINT Id;
    bool Handled = false;
    bool Enabled = false;
    bool Checked = false;
};

// The enabler of one item of a popup menu.
class TMenuItemEnabler : public TCommandEnabler {
public:
    TMenuItemEnabler(HMENU menu, UINT id) : TCommandEnabler(id), Menu(menu) {}

    void Enable(bool enable = true) override
    {
        TCommandEnabler::Enable(enable);
        EnableMenuItem(Menu, Id, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
    }
    void SetCheck(bool check) override
    {
        TCommandEnabler::SetCheck(check);
        CheckMenuItem(Menu, Id, MF_BYCOMMAND | (check ? MF_CHECKED : MF_UNCHECKED));
    }
    void SetText(const char* text) override
    {
        ModifyMenuA(Menu, Id, MF_BYCOMMAND | MF_STRING, Id, text);
    }

private:
    HMENU Menu;
};
