/*
 * Sends texts through a real edit control and checks that they come back unchanged, and that both
 * calls fail without a window. The fixture creates a new invisible control for each test and
 * destroys it afterwards.
 */
#include "storage/text/StoredForms.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

class WindowText : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One long line, not wrapped: laying out thousands of wrapped lines is slow.
        edit = CreateWindowExA(0, "EDIT", "", WS_POPUP | ES_MULTILINE | ES_AUTOHSCROLL, 0, 0, 100, 20, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(edit, nullptr);
        // Zero raises the text limit to the largest a multiline control takes, well above the
        // 40000 characters used below.
        SendMessageA(edit, EM_SETLIMITTEXT, 0, 0);
    }
    void TearDown() override { DestroyWindow(edit); }
    HWND edit = nullptr;
};

} // namespace

TEST_F(WindowText, TextsGoInAndComeBackWhole)
{
    const std::string texts[] = {"", "abc", "M\xFCller \xC4rger \xDF", std::string(40000, 'x')};
    for (const std::string& text : texts) {
        EXPECT_TRUE(SetControlText(string(text), edit));
        string read("old");
        EXPECT_TRUE(GetControlText(read, edit));
        EXPECT_EQ(read.str(), text);
    }
}

TEST_F(WindowText, NoWindowNoText)
{
    string read("kept");
    EXPECT_FALSE(GetControlText(read, nullptr));
    // A failed read must leave the caller's text alone.
    EXPECT_EQ(read, string("kept"));
    EXPECT_FALSE(SetControlText(string("x"), nullptr));
}
