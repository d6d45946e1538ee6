/*
 * Keeps the program's current document host in a pointer that is never null, and sends loop
 * progress to TheHost() as percentages. SetDocumentHost returns the previous host, so a caller can
 * put it back.
 */
#include "storage/documents/DocumentHost.h"

#include "storage/utils/Host.h"

namespace {

class CancellingHost : public DocumentHost {
public:
    bool PromptSaveFileName(string&, const char*) override { return false; }
};

CancellingHost cancellingHost;
DocumentHost* currentHost = &cancellingHost;

} // namespace

DocumentHost& TheDocumentHost()
{
    return *currentHost;
}

DocumentHost* SetDocumentHost(DocumentHost* host)
{
    DocumentHost* previous = currentHost;
    currentHost = host ? host : &cancellingHost;
    return previous;
}

TProgressSteps::TProgressSteps()
{
    TheHost().SetProgress(0);
}

TProgressSteps::~TProgressSteps()
{
    TheHost().SetProgress(0);
}

void TProgressSteps::Show(std::int64_t done, std::int64_t total)
{
    // Rounds down, so 199 of 200 shows 99; a total of zero or less gives 0 without dividing.
    int percent = total > 0 ? int(done * 100 / total) : 0;
    if (percent != shown_) {
        shown_ = percent;
        TheHost().SetProgress(percent);
    }
}
