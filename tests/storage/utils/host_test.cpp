/*
 * Checks the exchangeable host through which storage code shows messages, asks for text and looks
 * for a user's abort. TheHost returns the current one, a ScopedHost installs another for its
 * lifetime, and a RecordingHost plays back prepared answers and notes each call tested here.
 */
#include "storage/utils/Host.h"

#include <gtest/gtest.h>

namespace {

// With no host installed the calls answer neutrally and leave their output arguments alone, so
// storage code runs without a user interface.
TEST(Host, QuietUntilOneIsSet)
{
    string text = "vorher";
    bool stop = false;
    EXPECT_EQ(TheHost().ShowMessage("Text", nullptr, MsgBox::YesNo), 0);
    EXPECT_FALSE(TheHost().InputText("Kartolix", "Passwort", text, 11, true));
    EXPECT_EQ(text, "vorher");
    EXPECT_FALSE(TheHost().CheckUserAbort(stop));
    EXPECT_FALSE(stop);
}

// Scopes nest like a stack: each destructor restores the host that was current when its scope
// began.
TEST(Host, ScopedHostPutsThePreviousBack)
{
    Host& quiet = TheHost();
    RecordingHost outer, inner;
    {
        ScopedHost a(outer);
        {
            ScopedHost b(inner);
            EXPECT_EQ(&TheHost(), &inner);
        }
        EXPECT_EQ(&TheHost(), &outer);
    }
    EXPECT_EQ(&TheHost(), &quiet);
}

TEST(Host, RecordingHostRecordsAndAnswers)
{
    RecordingHost host;
    // Answers are used up in order. The single button goes to the first message, and the second
    // gets 0.
    host.buttons = {MsgBox::IdNo};
    host.inputs = {{true, "Geheimnis123"}, {false, ""}};
    host.stopAtCheck = 2;
    ScopedHost scope(host);

    EXPECT_EQ(TheHost().ShowMessage("Speichern?", nullptr, MsgBox::YesNo | MsgBox::IconQuestion), MsgBox::IdNo);
    EXPECT_EQ(TheHost().ShowMessage("Fertig", "Titel", MsgBox::Ok), 0);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text, "Speichern?");
    EXPECT_TRUE(host.messages[0].caption.is_null());
    EXPECT_EQ(host.messages[0].style, MsgBox::YesNo | MsgBox::IconQuestion);
    EXPECT_EQ(host.messages[1].caption, "Titel");

    string password;
    EXPECT_TRUE(TheHost().InputText("Kartolix", "Geben Sie das Passwort ein!", password, 11, true));
    // The size 11 includes the terminator, so 10 of the 12 characters remain.
    EXPECT_EQ(password, "Geheimnis1");  // cut to the buffer
    string other = "bleibt";
    EXPECT_FALSE(TheHost().InputText("Kartolix", "Noch einmal", other, 11, true));
    EXPECT_EQ(other, "bleibt");
    ASSERT_EQ(host.prompts.size(), 2u);
    EXPECT_TRUE(host.prompts[0].password);
    EXPECT_EQ(host.prompts[1].initial, "bleibt");

    bool stop = false;
    EXPECT_FALSE(TheHost().CheckUserAbort(stop));
    EXPECT_FALSE(stop);
    EXPECT_TRUE(TheHost().CheckUserAbort(stop));
    EXPECT_TRUE(stop);
    EXPECT_FALSE(TheHost().CheckUserAbort(stop));
    EXPECT_TRUE(stop);  // never cleared
    EXPECT_EQ(host.abortChecks, 3);

    TheHost().SetProgress(42);
    TheHost().SetStatusText("Sortiere");
    EXPECT_EQ(host.progress, std::vector<int>{42});
    ASSERT_EQ(host.statusTexts.size(), 1u);
    EXPECT_EQ(host.statusTexts[0], "Sortiere");
}

}  // namespace
