// Mask backgrounds as the record view paints them, each kind looked at in a
// window (screenshots and chosen pixels), chosen in the background dialog
// and kept in the document's .DSK file.
#include "MaskFixture.h"
#include "views/props/CommonDialogAnswers.h"
#include "views/mask/win32/BackgroundPaint.h"
#include "views/mask/win32/BkGndDlg.h"

#include <cstdio>
#include <functional>

namespace views_test {
namespace {

using props_test::AnswerCommonDialogs;
using props_test::CommonDialogChoice;

// One test paints every kind of background into a bare window and compares single pixels; the
// other two go through the dialog and the saved file. The fixture writes a small two-coloured
// bitmap before each test, so red and blue tell where a part of the picture landed. SaveAndReopen
// ends the current document and returns a new one, which the caller has to move back into data
// before the document is used again. Dialog answers are registered before Execute, because Execute
// blocks until the dialog closes.
constexpr COLORREF Red = RGB(255, 0, 0), Blue = RGB(0, 0, 255);
constexpr int PictureWidth = 30, PictureHeight = 20;

// A 24-bit picture, its left half red and its right half blue.
void WritePicture(const std::string& path)
{
    // Bitmap rows are padded to a multiple of 4 bytes: 30 pixels take 90 bytes, and (90 + 3) & ~3
    // gives 92.
    const int rowBytes = (PictureWidth * 3 + 3) & ~3;
    // 54 bytes of headers and 20 rows of 92 bytes make 1894.
    const std::uint32_t size = 54 + std::uint32_t(rowBytes * PictureHeight);
    std::string bytes = "BM";
    // The numbers are put out byte by byte, lowest first, so neither struct padding nor alignment
    // can get into the headers.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) bytes += char(v >> (8 * i) & 0xFF); };
    auto u16 = [&](std::uint16_t v) { bytes += char(v & 0xFF), bytes += char(v >> 8); };
    u32(size), u32(0), u32(54);
    // A positive height means the bottom row comes first. All rows are alike here, so the order
    // does not show.
    u32(40), u32(PictureWidth), u32(PictureHeight), u16(1), u16(24), u32(0), u32(0), u32(0), u32(0), u32(0), u32(0);
    for (int y = 0; y < PictureHeight; ++y) {
        std::string row;
        // Pixels are stored blue, green, red. The explicit length of 3 is needed because red
        // begins with a zero byte, which would otherwise end the string at once.
        for (int x = 0; x < PictureWidth; ++x)
            row += x < PictureWidth / 2 ? std::string("\x00\x00\xFF", 3) : std::string("\xFF\x00\x00", 3);
        row.resize(std::size_t(rowBytes), '\0');
        bytes += row;
    }
    // The stream is a temporary, so the file is flushed and closed when this statement ends and
    // can be read straight after.
    std::ofstream(path, std::ios::binary) << bytes;
}

// The record view's part: the background behind everything.
class TBackgroundWindow : public TWindow {
public:
    // The background is held by reference and has to outlive the window.
    explicit TBackgroundWindow(const TBackground& background) : TWindow(nullptr, "Hintergrund"), Background(background)
    {
        Attr.Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
        // This is the outer size; frame and caption take their share. Points read by the checks
        // have to lie in the smaller client area, as GetPixel gives CLR_INVALID outside it.
        Attr.X = 0, Attr.Y = 0, Attr.W = 320, Attr.H = 240;
    }

protected:
    const char* GetClassName() const override { return "KxBackgroundTest"; }
    void Paint(TDC& dc, bool, TRect&) override
    {
        RECT client;
        GetClientRect(GetHandle(), &client);
        TRect rect(0, 0, client.right, client.bottom);
        // The offset is zero because this window does not scroll.
        PaintBackground(Background, dc, rect, TPoint(0, 0), BackgroundDrawDib());
    }

private:
    const TBackground& Background;
};

class Backgrounds : public Mask {
protected:
    void SetUp() override
    {
        Mask::SetUp();
        picture = scratch.Path("Kachel.bmp");
        // Written afresh for each test, so a test may delete the file.
        WritePicture(picture);
    }
    COLORREF PixelOf(HWND window, int x, int y)
    {
        HDC dc = GetDC(window);
        const COLORREF colour = GetPixel(dc, x, y);
        ReleaseDC(window, dc);
        return colour;
    }
    // Paints the background in a window of its own, shoots it and reads
    // the pixels asked for.
    void Look(const TBackground& background, const std::string& shot,
              const std::function<void(const std::function<COLORREF(int, int)>&)>& check)
    {
        TBackgroundWindow window(background);
        // A failed ASSERT leaves Look but not the calling test, which goes on with its next kind.
        ASSERT_TRUE(window.Create());
        ShowWindow(window.GetHandle(), SW_SHOW);
        // UpdateWindow has WM_PAINT handled at once, before the picture is taken and the pixels
        // are read.
        UpdateWindow(window.GetHandle());
        Pump(100);
        SaveWindowShot(window.GetHandle(), shot);
        // The reader refers to the local window, so it is valid just during the check.
        check([&](int x, int y) { return PixelOf(window.GetHandle(), x, y); });
        DestroyWindow(window.GetHandle());
    }
    // The document saved and read again by its own reader.
    std::unique_ptr<TKLXFileDataManager> SaveAndReopen()
    {
        // The tests change Background directly, so the owner is marked as changed by hand before
        // saving.
        owner->SetDirty(true);
        EXPECT_TRUE(data->Save());
        // The old manager goes before a new one is made for the same owner. From here data is null
        // until the caller fills it again.
        data.reset();
        auto again = std::make_unique<TKLXFileDataManager>(owner.get());
        EXPECT_TRUE(again->Open(nullptr));
        return again;
    }
    std::string DskPath() const { return scratch.Path("Maske.DSK"); }

    std::string picture;
    CommonDialogChoice choice;
};

TEST_F(Backgrounds, EachKindPaints)
{
    // One object serves all the steps, so a value set for one kind stays until a later step
    // replaces it.
    TBackground b;
    b.Type = TBackground::None;
    Look(b, "test_views_mask_background_none", [](auto pixel) {
        EXPECT_EQ(pixel(40, 40), GetSysColor(COLOR_WINDOW));
    });
    b.Type = TBackground::Colour;
    b.Color1 = RGB(40, 120, 200);
    Look(b, "test_views_mask_background_colour", [](auto pixel) {
        EXPECT_EQ(pixel(0, 0), RGB(40, 120, 200));
        EXPECT_EQ(pixel(300, 200), RGB(40, 120, 200));
    });
    b.Type = TBackground::PatternBrush;
    b.Pattern = 10;  // "Light Brush": white and light grey in turn
    Look(b, "test_views_mask_background_pattern", [](auto pixel) {
        EXPECT_NE(pixel(10, 10), pixel(11, 10));
        EXPECT_EQ(pixel(10, 10), pixel(18, 18)) << "the pattern repeats every 8 pixels";
    });
    // A pattern number without a pattern must still leave a painted area, in the window colour.
    b.Pattern = 12;
    Look(b, "test_views_mask_background_no_pattern", [](auto pixel) {
        EXPECT_EQ(pixel(40, 40), GetSysColor(COLOR_WINDOW)) << "no pattern 12";
    });
    b.Type = TBackground::Gradient;
    // Red grows from band to band. Row 50 lies in band 6 and row 100 in band 12; they are just
    // compared, since the step depends on the client height.
    b.Color1 = RGB(0, 0, 0);
    b.Color2 = RGB(255, 0, 0);
    Look(b, "test_views_mask_background_gradient", [](auto pixel) {
        EXPECT_EQ(pixel(50, 0), RGB(0, 0, 0));
        EXPECT_EQ(pixel(50, 7), RGB(0, 0, 0)) << "one band of 8";
        EXPECT_GT(GetRValue(pixel(50, 100)), GetRValue(pixel(50, 50)));
    });
    // The colours stay as they were; this kind starts at the top with Color2.
    b.Type = TBackground::InverseGradient;
    Look(b, "test_views_mask_background_inverse", [](auto pixel) {
        EXPECT_EQ(pixel(50, 0), RGB(255, 0, 0));
        EXPECT_LT(GetRValue(pixel(50, 100)), GetRValue(pixel(50, 50)));
    });
    b.FileName = picture.c_str();
    b.Type = TBackground::StretchedPicture;
    // The file is loaded here, so the name has to be set first. The loaded picture also serves the
    // tiled step.
    b.UpdateResources();
    ASSERT_TRUE(b.HasPicture());
    // The colours meet near the middle of the window, so both points keep well away from the
    // blended edge.
    Look(b, "test_views_mask_background_stretched", [](auto pixel) {
        EXPECT_EQ(pixel(60, 100), Red);
        EXPECT_EQ(pixel(250, 100), Blue) << "stretched over the whole window";
    });
    b.Type = TBackground::TiledPicture;
    // Tiles are 30 by 20 and change colour at x = 15. The point 35, 25 is 5, 5 within the tile
    // that starts at 30, 20.
    Look(b, "test_views_mask_background_tiled", [](auto pixel) {
        EXPECT_EQ(pixel(5, 5), Red);
        EXPECT_EQ(pixel(20, 5), Blue);
        EXPECT_EQ(pixel(35, 25), Red) << "the next tile";
    });
    b.FileName = scratch.Path("fehlt.bmp").c_str();
    // The picture loaded before is dropped, so that it cannot be painted in place of the missing
    // one.
    b.Dib.reset();
    b.UpdateResources();
    Look(b, "test_views_mask_background_missing", [](auto pixel) {
        EXPECT_EQ(pixel(40, 40), GetSysColor(COLOR_WINDOW)) << "no picture: the window colour";
    });
}

// Kind, colours and the picture are chosen in the dialog and come back from
// the .DSK file.
TEST_F(Backgrounds, TheDialogsChoiceIsKeptInTheBackgroundFile)
{
    const struct {
        int kind;
        bool reference;
        std::size_t dskSize;  // 0: larger than the block without picture
    } cases[] = {
        {TBackground::None, true, 38}, {TBackground::PatternBrush, true, 38}, {TBackground::Colour, true, 38},
        {TBackground::Gradient, true, 38}, {TBackground::InverseGradient, true, 38},
        {TBackground::StretchedPicture, true, 0}, {TBackground::TiledPicture, false, 0},
    };
    // Registered once for all cases; the loop then changes choice before each dialog.
    AnswerCommonDialogs(*answers, choice);
    for (const auto& c : cases) {
        // The kind goes into the blue part, so a colour left over from an earlier case does not
        // pass the check.
        choice.Color = RGB(10, 20, 30 + c.kind);
        choice.FileName = WinPath(picture);
        answers->On(TBkGndDlg::ResourceId, [&](HWND dialog) {
            SendDlgItemMessageA(dialog, 9105, CB_SETCURSEL, WPARAM(c.kind), 0);
            // CB_SETCURSEL sends no CBN_SELCHANGE, so the dialog has to be told of the new kind
            // separately.
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(9105, CBN_SELCHANGE), LPARAM(GetDlgItem(dialog, 9105)));
            SendDlgItemMessageA(dialog, 9102, CB_SETCURSEL, 5, 0);
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(9102, CBN_SELCHANGE), LPARAM(GetDlgItem(dialog, 9102)));
            for (int button : {9103, 9107, 9101})
                if (IsWindowEnabled(GetDlgItem(dialog, button)))
                    DialogAnswers::Click(dialog, button);
            CheckDlgButton(dialog, 9106, c.reference ? BST_CHECKED : BST_UNCHECKED);
            Pump(50);
            SaveWindowShot(dialog, "test_views_mask_background_dialog_" + std::to_string(c.kind));
            DialogAnswers::Click(dialog, IDOK);
        });
        ASSERT_EQ(TBkGndDlg(nullptr, &data->Background).Execute(), IDOK);
        // The dialog has written into data->Background, which is what gets saved here.
        auto again = SaveAndReopen();
        const TBackground& b = again->Background;
        EXPECT_EQ(b.Type, c.kind);
        EXPECT_EQ(b.Flags & TBackground::LinkedPicture, c.reference ? 1u : 0u);
        if (c.kind == TBackground::PatternBrush)
            EXPECT_EQ(b.Pattern, 5);
        if (c.kind == TBackground::Colour || c.kind == TBackground::Gradient)
            EXPECT_EQ(b.Color1, RGB(10, 20, 30 + c.kind));
        if (c.kind == TBackground::Gradient)
            EXPECT_EQ(b.Color2, RGB(10, 20, 30 + c.kind));
        if (b.IsPictureKind()) {
            EXPECT_TRUE(b.HasPicture()) << c.kind;
            // Windows paths do not distinguish case, so neither does the comparison.
            EXPECT_STRCASEEQ(b.FileName.c_str(), WinPath(picture).c_str());
        }
        // Without a picture the file has 38 bytes plus the name. An embedded picture must add more
        // than its 14 and 40 bytes of headers, so that pixels are there too.
        const std::size_t size = ReadAll(DskPath()).size();
        if (c.dskSize)
            EXPECT_EQ(size, c.dskSize + b.FileName.length()) << c.kind;
        else if (!c.reference)
            EXPECT_GT(size, 38 + b.FileName.length() + 14 + 40) << "the picture inside";
        // The next case starts from the reopened document, with the settings of this one.
        data = std::move(again);
    }
}

// An embedded picture outlives its file: the dialog's OK keeps it, and the
// next save writes it again.
TEST_F(Backgrounds, AnEmbeddedPictureSurvivesItsFile)
{
    data->Background.Type = TBackground::TiledPicture;
    // With LinkedPicture cleared, the picture itself goes into the .DSK file.
    data->Background.Flags = 0;
    data->Background.FileName = picture.c_str();
    data->Background.UpdateResources();
    ASSERT_TRUE(data->Background.HasPicture());
    auto again = SaveAndReopen();
    const std::size_t embedded = ReadAll(DskPath()).size();
    // Deleted after the first save; from here the picture can come from the .DSK file alone. If
    // the removal failed, the rest would prove nothing.
    ASSERT_TRUE(std::remove(picture.c_str()) == 0);
    data = std::move(again);
    answers->On(TBkGndDlg::ResourceId, [this](HWND dialog) {
        Pump(50);
        SaveWindowShot(dialog, "test_views_mask_background_dialog_embedded");
        DialogAnswers::Click(dialog, IDOK);
    });
    ASSERT_EQ(TBkGndDlg(nullptr, &data->Background).Execute(), IDOK);
    EXPECT_TRUE(data->Background.HasPicture());
    auto last = SaveAndReopen();
    EXPECT_TRUE(last->Background.HasPicture());
    // The same size shows that the picture was written whole again, neither dropped nor stored
    // twice.
    EXPECT_EQ(ReadAll(DskPath()).size(), embedded);
    data = std::move(last);
}

}  // namespace
}  // namespace views_test
