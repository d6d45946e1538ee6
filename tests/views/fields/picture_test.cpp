// A Bild field: pictures chosen by file through the image library, a
// refused file, and the picture through the real clipboard as CF_DIB.
#include "MaskFixture.h"
#include "image/LoadPicture.h"
#include "image/win32/GlobalDib.h"
#include "storage/utils/FileUtils.h"

#include <filesystem>

namespace views_test {
namespace {

constexpr UINT CmCut = 24322, CmCopy = 24323, CmPaste = 24324, CmClear = 24326;

// AnswerDialogs has to be called before the click or command that opens a dialog, because the
// dialog runs inside that call. The messages add up over a test, while proposed holds the name
// last offered by a file dialog.
class Picture : public Mask {
protected:
    // The file dialog gets path; message boxes are confirmed and kept.
    void AnswerDialogs(const std::string& path, bool confirm = true)
    {
        answers->OnMessageBox([this, path, confirm](const std::string& text, const std::string& caption) {
            HWND dialog = GetActiveWindow();
            // The file dialog arrives through the message box handler too. It is told apart by its
            // file name controls; a dialog with neither is treated as a message box.
            if (GetDlgItem(dialog, 0x480) || GetDlgItem(dialog, 0x47c)) {
                char name[MAX_PATH] = "";
                // The offered name has to be read before path overwrites it. Either control may be
                // the one present, so the second is read when the first gives no text, and both
                // are set.
                if (!GetDlgItemTextA(dialog, 0x480, name, sizeof name))
                    GetDlgItemTextA(dialog, 0x47c, name, sizeof name);
                proposed = name;
                SetDlgItemTextA(dialog, 0x480, path.c_str());
                SetDlgItemTextA(dialog, 0x47c, path.c_str());
                return confirm ? IDOK : IDCANCEL;
            }
            messages.push_back(caption + ": " + text);
            return IDOK;
        });
    }
    void Command(UINT id)
    {
        // The command is meant for the photo field, so that field gets the focus first. Pump then
        // handles the messages still waiting before the test looks at the result.
        Focus(PhotoSlot);
        SendMessageA(window->GetHandle(), WM_COMMAND, id, 0);
        Pump();
    }
    SIZE FieldSize()
    {
        RECT r;
        GetWindowRect(Handle(PhotoSlot), &r);
        return SIZE{r.right - r.left, r.bottom - r.top};
    }
    // The width and height of the clipboard's CF_DIB; 0,0 when it has none.
    SIZE ClipboardPicture()
    {
        SIZE size{};
        // Opening fails while another window holds the clipboard. The caller then sees 0,0, just
        // as without a picture.
        if (!OpenClipboard(window->GetHandle()))
            return size;
        if (HGLOBAL dib = GetClipboardData(CF_DIB)) {
            // The handle belongs to the clipboard and may be used only until CloseClipboard, so
            // the size is read in between.
            TDib picture(DibBlockFromGlobal(dib));
            size = SIZE{picture.Width(), picture.Height()};
        }
        CloseClipboard();
        return size;
    }

    std::vector<std::string> messages;
    std::string proposed;
};

TEST_F(Picture, LoadsBmpGifAndTiffThroughTheImageLibrary)
{
    Start();
    // The mask starts with a picture of 127 by 64. The BMP of the same size comes last, so that
    // after the 73 by 43 TIFF it is a change again.
    struct Case {
        const char* file;
        int width, height;
    } cases[] = {
        {"gif/all-reds.gif", 16, 16},
        {"tiff/libtiffpic/depth/flower-palette-04.tif", 73, 43},
        {"bmp/g/rgb24.bmp", 127, 64},
    };
    for (const Case& c : cases) {
        const std::string path = WinPath(TestData(c.file));
        AnswerDialogs(path);
        Click(Centre(PhotoSlot), true);
        ASSERT_TRUE(Value(PhotoSlot).Picture) << c.file;
        EXPECT_EQ(Value(PhotoSlot).Picture->Width(), c.width) << c.file;
        EXPECT_EQ(Value(PhotoSlot).Name.str(), path);
        EXPECT_EQ(FieldSize().cx, c.width) << "the field takes the picture's size";
        EXPECT_EQ(FieldSize().cy, c.height);
        // The streamed part runs only when the check fails, so front() is never called on an empty
        // vector.
        EXPECT_TRUE(messages.empty()) << messages.front();
    }
    EXPECT_TRUE(View(PhotoSlot).IsModified());
    SaveWindowShot(window->GetHandle(), "views-mask-picture");
}

TEST_F(Picture, ARefusedFileKeepsTheOldPictureAndItsName)
{
    Start();
    const string before = Value(PhotoSlot).Name;
    const std::string broken = WinPath(Fixture("views/kaputt.bmp"));
    AnswerDialogs(broken);
    Click(Centre(PhotoSlot), true);
    // The new picture has to load before anything of the old one is given up. The refusal leaves
    // picture, name and the modified state alone, and reports the file once.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Kann Datei nicht \xF6" "ffnen!: " + broken);
    ASSERT_TRUE(Value(PhotoSlot).Picture);
    EXPECT_EQ(Value(PhotoSlot).Picture->Width(), 127);
    EXPECT_EQ(Value(PhotoSlot).Name, before);
    EXPECT_FALSE(window->Manager->IsModified());
}

TEST_F(Picture, CopyAndPasteGoThroughTheClipboardAsADib)
{
    Start();
    Command(CmCopy);
    EXPECT_EQ(ClipboardPicture().cx, 127);
    EXPECT_EQ(ClipboardPicture().cy, 64);
    // Clearing empties the field but not the clipboard, so the picture found after pasting can
    // only come from there.
    Command(CmClear);
    EXPECT_FALSE(Value(PhotoSlot).Picture);

    // The proposal is the first free BMPn.BMP of the program directory.
    string programDir;
    GetProgramDir(programDir);
    std::vector<std::string> taken;
    // Taking the numbers 0 to 5 forces the proposal to BMP6.BMP. These files lie in the program
    // directory and not in scratch, so they are removed right after the paste, before a failed
    // ASSERT could end the test.
    for (int n = 0; n < 6; ++n) {
        taken.push_back(programDir.str() + "BMP" + std::to_string(n) + ".BMP");
        std::ofstream(taken.back()) << "x";
    }
    const std::string pasted = WinPath(scratch.Path("Eingef\xFCgt.bmp"));
    AnswerDialogs(pasted);
    Command(CmPaste);
    for (const std::string& name : taken)
        std::filesystem::remove(name);
    EXPECT_NE(proposed.find("BMP6.BMP"), std::string::npos) << proposed;
    ASSERT_TRUE(Value(PhotoSlot).Picture);
    EXPECT_EQ(Value(PhotoSlot).Picture->Width(), 127);
    EXPECT_EQ(Value(PhotoSlot).Name.str(), pasted);
    EXPECT_EQ(FieldSize().cx, 127);

    // A standard bitmap file: the image library reads it back.
    std::string name = pasted;
    // The call takes a writable char pointer, hence the non-const copy of the path.
    TDib again(GETHANDLEFROMFILE(name.data()));
    ASSERT_TRUE(again.IsOk());
    EXPECT_EQ(again.Width(), 127);
    EXPECT_EQ(again.Height(), 64);
    const std::string bytes = ReadAll(pasted);
    // A bitmap file starts with a header of 14 bytes, so this guards the reads below.
    ASSERT_GT(bytes.size(), 14u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    // The size is stored lowest byte first. A file of 24630 bytes, 0x6036, would hold 36 60 00;
    // three bytes reach up to 16 MB.
    EXPECT_EQ(std::uint8_t(bytes[2]) | std::uint8_t(bytes[3]) << 8 | std::uint8_t(bytes[4]) << 16, int(bytes.size()))
        << "the size field counts the file";
}

TEST_F(Picture, ACancelledSaveKeepsThePastedPictureAndTheOldName)
{
    Start();
    Command(CmCopy);
    const string before = Value(PhotoSlot).Name;
    // The picture is dropped from the value directly, which leaves the name in place. A picture
    // found after the paste must then be the pasted one.
    Value(PhotoSlot).Picture.reset();
    AnswerDialogs(WinPath(scratch.Path("nie.bmp")), false);
    Command(CmPaste);
    ASSERT_TRUE(Value(PhotoSlot).Picture);
    EXPECT_EQ(Value(PhotoSlot).Name, before);
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("nie.bmp")));
    EXPECT_TRUE(View(PhotoSlot).IsModified());
}

TEST_F(Picture, ACutPictureLeavesTheFieldForTheClipboard)
{
    Start();
    // Cutting takes the name along with the picture and counts as an edit.
    Command(CmCut);
    EXPECT_FALSE(Value(PhotoSlot).Picture);
    EXPECT_EQ(Value(PhotoSlot).Name.str(), "");
    EXPECT_EQ(ClipboardPicture().cx, 127);
    // The clipboard's block is its own: pasting it again and emptying the
    // clipboard free nothing twice.
    AnswerDialogs(WinPath(scratch.Path("wieder.bmp")));
    Command(CmPaste);
    ASSERT_TRUE(Value(PhotoSlot).Picture);
    // EmptyClipboard needs the clipboard open and frees the blocks it holds. If the field still
    // used the clipboard's block, the copy that follows would read freed memory.
    ASSERT_TRUE(OpenClipboard(window->GetHandle()));
    EmptyClipboard();
    CloseClipboard();
    Command(CmCopy);
    EXPECT_EQ(ClipboardPicture().cx, 127);
    EXPECT_TRUE(window->Manager->IsModified());
}

} // namespace
} // namespace views_test
