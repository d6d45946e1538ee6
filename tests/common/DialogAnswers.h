// Answers the modal dialogs and message boxes that a GUI test opens, as a
// user would: a hook sees each dialog when it is activated, finds its
// answer by the dialog's resource id (message boxes by their text), and
// runs it from the dialog's own message loop. Each dialog window is answered
// once: activated again (after a message box it opened) it is left alone.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class DialogAnswers {
public:
    // Gets the running dialog; typically types into controls and clicks a button.
    using Answer = std::function<void(HWND dialog)>;
    // Gets the message box's text and returns the id of the button to press.
    using MessageBoxAnswer = std::function<int(const std::string& text, const std::string& caption)>;

    DialogAnswers();
    ~DialogAnswers();

    void On(int resourceId, Answer answer) { Answers[resourceId] = std::move(answer); }
    // A dialog made from a named resource.
    void On(const std::string& resourceName, Answer answer) { NamedAnswers[resourceName] = std::move(answer); }
    void OnMessageBox(MessageBoxAnswer answer) { MessageBoxes = std::move(answer); }

    // The texts of the message boxes seen, in order.
    const std::vector<std::string>& MessageBoxTexts() const { return Seen; }
    // Resource ids of the dialogs answered, in order.
    const std::vector<int>& DialogsAnswered() const { return Answered; }

    // Helpers for answers.
    static void TypeText(HWND control, const std::string& text);
    static void Click(HWND dialog, int buttonId);

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wp, LPARAM lp);
    static void CALLBACK Run(HWND, UINT, UINT_PTR timer, DWORD);
    void Respond(HWND dialog);

    std::map<int, Answer> Answers;
    std::map<std::string, Answer> NamedAnswers;
    MessageBoxAnswer MessageBoxes;
    std::vector<std::string> Seen;
    std::vector<int> Answered;
    std::set<HWND> Responded; // dialog windows that are answered and still there
    HHOOK Handle = nullptr;
};
