// The title edit of a definition dialog: it knows where the focus went when
// it lost it, so that the dialog can tell a click into its entry list from
// any other move.
#pragma once

#include "framework/Control.h"

class TTitleEdit : public TEdit {
public:
    using TEdit::TEdit;
    // The window that got the focus at the last focus loss (null: none).
    HWND FocusGoesTo() const { return NextFocus; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override
    {
        if (msg == WM_KILLFOCUS)
            NextFocus = reinterpret_cast<HWND>(wp);
        return TEdit::WindowProc(msg, wp, lp);
    }

private:
    HWND NextFocus = nullptr;   // not owned
};
