/*
 * Keeps one pointer to the host in charge, which is never null because the quiet host stands in,
 * and implements the recording host, whose answers come from queues read through an index.
 */
#include "storage/utils/Host.h"

namespace {

class QuietHost : public Host {
public:
    int ShowMessage(const char*, const char*, unsigned) override { return 0; }
    bool InputText(const char*, const char*, string&, unsigned, bool) override { return false; }
    void SetProgress(int) override {}
    void SetStatusText(const char*) override {}
    bool CheckUserAbort(bool&) override { return false; }
};

QuietHost quietHost;
Host* currentHost = &quietHost;

}  // namespace

Host& TheHost()
{
    return *currentHost;
}

Host* SetHost(Host* host)
{
    Host* previous = currentHost;
    currentHost = host ? host : &quietHost;
    return previous;
}

int RecordingHost::ShowMessage(const char* text, const char* caption, unsigned style)
{
    messages.push_back({text, caption, style});
    return nextButton_ < buttons.size() ? buttons[nextButton_++] : 0;
}

bool RecordingHost::InputText(const char* caption, const char* prompt, string& text,
                              unsigned bufferSize, bool password)
{
    // Recorded before text is overwritten, so the entry keeps the initial text.
    prompts.push_back({caption, prompt, text, bufferSize, password});
    if (nextInput_ >= inputs.size() || !inputs[nextInput_].ok) {
        ++nextInput_;
        return false;
    }
    const string& typed = inputs[nextInput_++].text;
    // The test for 0 stops the unsigned subtraction from wrapping. A bufferSize of 5 cuts "abcdef"
    // to "abcd".
    std::size_t limit = bufferSize > 0 ? bufferSize - 1 : 0;
    text = typed.length() > limit ? string(typed.c_str(), limit) : typed;
    return true;
}

void RecordingHost::SetProgress(int percent)
{
    progress.push_back(percent);
}

void RecordingHost::SetStatusText(const char* text)
{
    statusTexts.push_back(text);
}

bool RecordingHost::CheckUserAbort(bool& stop)
{
    // The count is at least 1 here, so a stopAtCheck of 0 never matches.
    if (++abortChecks != stopAtCheck)
        return false;
    stop = true;
    return true;
}
