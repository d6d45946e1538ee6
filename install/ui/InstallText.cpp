#include "install/ui/InstallText.h"

cString InstallText(UINT id)
{
    char text[512];
    int n = LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof text);
    text[n > 0 ? n : 0] = '\0';
    return cString(text, 10);
}
