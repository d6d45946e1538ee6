/*
 * Keeps the one clipboard host in charge and falls back to the platform's while none is set.
 */
#include "calc/ClipboardHost.h"

namespace {

QX_ClipboardHost* current = nullptr;

}  // namespace

QX_ClipboardHost& TheClipboardHost()
{
    return current ? *current : PlatformClipboardHost();
}

QX_ClipboardHost* SetClipboardHost(QX_ClipboardHost* host)
{
    QX_ClipboardHost* previous = current;
    current = host;
    return previous;
}
