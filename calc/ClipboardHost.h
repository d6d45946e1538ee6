// How the calculation language's collectors reach the clipboard: the text
// that SchreibeInClipboard gathered goes on it when its binding ends, and a
// collector that cannot grow any more beeps. The Win32 build puts the text
// on the real clipboard as CF_TEXT and starts the clipboard viewer; the
// portable build drops it. Tests set their own.
#pragma once

#include <cstddef>

class QX_ClipboardHost {
public:
    virtual ~QX_ClipboardHost() = default;

    // Replaces the clipboard's contents by the length bytes of text
    // (text[length] is a zero byte), terminated on the clipboard too, and
    // shows the clipboard viewer. False when the clipboard took nothing.
    virtual bool PutText(const char* text, std::size_t length) = 0;
    // The signal that a collector dropped text.
    virtual void Beep() = 0;
};

// The clipboard host now in charge (by default the platform's).
QX_ClipboardHost& TheClipboardHost();
// Makes host the one in charge (null: the platform's); gives the previous one.
QX_ClipboardHost* SetClipboardHost(QX_ClipboardHost* host);
// The platform's own: the real clipboard on Win32, nothing elsewhere.
QX_ClipboardHost& PlatformClipboardHost();
