// Without a window system a new list takes the system's standard colours.
#include "storage/datafile/ListWindowInfo.h"

std::uint32_t ListSystemColorValue(ListSystemColor index)
{
    switch (index) {
    case ColorWindow:
        return 0x00FFFFFF;  // white
    case ColorHighlight:
        return 0x00800000;  // dark blue
    case ColorHighlightText:
        return 0x00FFFFFF;
    case ColorButtonShadow:
        return 0x00808080;  // grey
    }
    return 0;
}
