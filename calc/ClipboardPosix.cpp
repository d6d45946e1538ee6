// The portable build has no clipboard: the collected text is dropped.
#include "calc/ClipboardHost.h"

namespace {

class NoClipboard : public QX_ClipboardHost {
public:
    bool PutText(const char*, std::size_t) override { return false; }
    void Beep() override {}
};

}  // namespace

QX_ClipboardHost& PlatformClipboardHost()
{
    static NoClipboard host;
    return host;
}
