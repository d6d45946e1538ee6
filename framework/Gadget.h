// Gadgets: the parts of a control bar or status bar. A gadget is no window
// of its own; its gadget window lays it out, paints it and passes it the
// mouse. Text gadgets show a text of n characters, separators leave a gap.
#pragma once

#include "framework/DC.h"
#include "support/string.h"

class TGadgetWindow;

class TGadget {
public:
    enum TBorderStyle { None, Plain, Raised, Recessed, Embossed };

    explicit TGadget(int id = 0, TBorderStyle border = None);
    virtual ~TGadget() = default;
    TGadget(const TGadget&) = delete;
    TGadget& operator=(const TGadget&) = delete;

    int GetId() const { return Id; }
    TGadgetWindow* GetGadgetWindow() const { return Window; }
    const TRect& GetBounds() const { return Bounds; }
    // The size the gadget asks for, borders included; 0 height asks for none.
    virtual TSize GetDesiredSize();
    virtual void SetBounds(const TRect& bounds);
    // Repaints the gadget's area of its window.
    void Invalidate() const;

    // Takes the width the other gadgets leave over.
    bool WideAsPossible = false;

protected:
    friend class TGadgetWindow;

    // Called once the gadget is in its window.
    virtual void Inserted() {}
    // Work at idle time; true asks to be called again.
    virtual bool IdleAction(long) { return false; }
    // Draws the border, then the content.
    virtual void Paint(TDC& dc);
    virtual void PaintContent(TDC&) {}
    virtual void LButtonDown(const TPoint&) {}
    virtual void MouseMove(const TPoint&) {}
    virtual void LButtonUp(const TPoint&) {}

    int BorderWidth() const;
    // The bounds less the border.
    TRect InnerRect() const;

    TGadgetWindow* Window = nullptr; // not owned: the window owns the gadget
    TRect Bounds;
    int Id;
    TBorderStyle BorderStyle;
};

// An empty gap of a number of pixels.
class TSeparatorGadget : public TGadget {
public:
    explicit TSeparatorGadget(int size = 6);
    TSize GetDesiredSize() override { return TSize(Size, 0); }

private:
    int Size;
};

// A text, as wide as a number of average characters of the window's font.
class TTextGadget : public TGadget {
public:
    enum TAlign { Left, Center, Right };

    TTextGadget(int id = 0, TBorderStyle border = Recessed, TAlign align = Left, unsigned numChars = 10,
                const char* text = nullptr);

    const char* GetText() const { return Text.c_str(); }
    // Repaints only when the text changes.
    void SetText(const char* text);
    TSize GetDesiredSize() override;

protected:
    void PaintContent(TDC& dc) override;

private:
    string Text;
    TAlign Align;
    unsigned NumChars;
};
