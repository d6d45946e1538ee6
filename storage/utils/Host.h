// How portable code reaches the user: message boxes, the input prompt (also
// for the password), the progress gauge and status text, and the stop test.
// The application sets its host; tests set their own. Until one is set a
// quiet host answers: no box is shown (0), every prompt is cancelled, and
// nothing stops.
#pragma once

#include "support/string.h"

#include <vector>

// Message-box styles and answers, with the window system's values so that a
// Win32 host passes them on unchanged.
namespace MsgBox {
constexpr unsigned Ok = 0x0000;
constexpr unsigned OkCancel = 0x0001;
constexpr unsigned YesNoCancel = 0x0003;
constexpr unsigned YesNo = 0x0004;
constexpr unsigned IconStop = 0x0010;
constexpr unsigned IconQuestion = 0x0020;
constexpr unsigned IconExclamation = 0x0030;
constexpr unsigned IconInformation = 0x0040;
constexpr unsigned DefButton2 = 0x0100;

constexpr int IdOk = 1;
constexpr int IdCancel = 2;
constexpr int IdYes = 6;
constexpr int IdNo = 7;
}  // namespace MsgBox

class Host {
public:
    virtual ~Host() = default;

    // A message box owned by the active window; a null caption shows the
    // application name. Gives the button pressed, 0 when nothing was shown.
    virtual int ShowMessage(const char* text, const char* caption, unsigned style) = 0;

    // The one-line input dialog: text is the initial text and, on OK, what
    // was typed, at most bufferSize - 1 characters. In password mode only
    // 0-9, A-Z and a-z can be typed and they show as "*". False on cancel,
    // with text unchanged.
    virtual bool InputText(const char* caption, const char* prompt, string& text,
                           unsigned bufferSize, bool password) = 0;

    // The status bar's gauge (0 to 100) and its message area; both let the
    // pending paint messages through.
    virtual void SetProgress(int percent) = 0;
    virtual void SetStatusText(const char* text) = 0;

    // Takes at most one pending input event; sets stop on Esc or Enter
    // (never clears it). False when there was none.
    virtual bool CheckUserAbort(bool& stop) = 0;
};

// The host now in charge.
Host& TheHost();
// Makes host the one in charge (null: the quiet host); gives the previous one.
Host* SetHost(Host* host);

// Sets a host for the lifetime of the object, then puts the previous back.
class ScopedHost {
public:
    explicit ScopedHost(Host& host) : previous_(SetHost(&host)) {}
    ~ScopedHost() { SetHost(previous_); }
    ScopedHost(const ScopedHost&) = delete;
    ScopedHost& operator=(const ScopedHost&) = delete;

private:
    Host* previous_;
};

// A host for tests: records every call and answers from queues that the
// test fills (an empty queue answers as the quiet host does).
class RecordingHost : public Host {
public:
    struct Message {
        string text;
        string caption;  // empty for the application name
        unsigned style;
    };
    struct Prompt {
        string caption;
        string prompt;
        string initial;
        unsigned bufferSize;
        bool password;
    };

    std::vector<Message> messages;
    std::vector<Prompt> prompts;
    std::vector<int> progress;
    std::vector<string> statusTexts;
    int abortChecks = 0;

    struct Input {
        bool ok;      // false: the prompt is cancelled
        string text;  // typed on OK
    };
    std::vector<int> buttons;   // answers to ShowMessage, in order
    std::vector<Input> inputs;  // answers to InputText, in order
    int stopAtCheck = 0;        // the CheckUserAbort call (1 = first) that meets Esc; 0 none

    int ShowMessage(const char* text, const char* caption, unsigned style) override;
    bool InputText(const char* caption, const char* prompt, string& text, unsigned bufferSize,
                   bool password) override;
    void SetProgress(int percent) override;
    void SetStatusText(const char* text) override;
    bool CheckUserAbort(bool& stop) override;

private:
    std::size_t nextButton_ = 0;
    std::size_t nextInput_ = 0;
};
