/*
 * Registers the trackbar window class during construction, because a window of that class cannot
 * be created before.
 */
#include "app/Slider.h"

THSlider::THSlider(TWindow* parent, int id, int x, int y, int w, int h) : TControl(parent, id, nullptr, x, y, w, h)
{
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);
    Attr.Style |= TBS_HORZ | TBS_AUTOTICKS;
}
