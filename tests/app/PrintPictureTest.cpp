// Printing the focused picture and the screen from the record view: the
// page setup dialog, the real print dialog and the PDF queue. The PDF is
// read back: the page title in the top margin, the page number in the
// bottom margin, the picture's box where the page setup puts it.
#include "DocumentFixture.h"

#include "common/PrintedPdf.h"
#include "exchange/print/win32/BasePrintInfoDialog.h"
#include "image/Bmp.h"
#include "image/TDib.h"
#include "views/fields/FieldView.h"

#include <cstdio>
#include <cstring>

namespace {

// The values are the field slots of the document, and added to FieldViewIdBase they give the
// control ids in the record view.
enum Field { Name, Photo };
constexpr int PictureWidth = 200, PictureHeight = 100;
// A point is 1/72 inch and an inch 25.4 mm, so 20 mm are about 56.7 points and 30 mm about 85.
constexpr double PointsPerMM = 72.0 / 25.4;

// A red picture of 200 x 100 pixels.
std::unique_ptr<TDib> RedPicture()
{
    _TDIB packed(PictureWidth, PictureHeight, 24);
    auto dib = std::make_unique<TDib>(packed.TakeDib());
    // A 24-bit DIB stores blue, green, red in this order, so 255 in the third byte makes pure red,
    // the colour that RedBox later looks for on the page. A pixel without an address is skipped.
    for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x)
            if (std::uint8_t* pixel = DibPixelAddress(*dib, x, y))
                pixel[0] = 0, pixel[1] = 0, pixel[2] = 255;
    return dib;
}

// A document with a name and a picture field, one record holding the picture.
std::string MakePictureDocument()
{
    const std::string path = FreshDocumentPath("Bilder.klx");
    TPlainDocumentOwner owner(path.c_str());
    TKLXFileDataManager manager(&owner);
    if (!manager.Open(nullptr))
        return path;
    LayOutField(manager, Name, FieldText, "Name", TRect(100, 20, 300, 44));
    // Embedded, not linked.
    LayOutField(manager, Photo, FieldPicture, "Foto", TRect(100, 60, 300, 160), FieldFlag::StandardTab);
    // Called once both slots are marked in use and before the values are filled in; the record is
    // then appended from Values, and Save comes last.
    manager.CollectUsedFields();
    manager.Values[Name].Text = "Meier";
    manager.Values[Photo].Picture = RedPicture();
    std::int32_t position = 0;
    manager.AppendRecord(position, true);
    owner.SetDirty(true);
    manager.Save();
    return path;
}

std::string TextOf(HWND window)
{
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}


class PrintPicture : public DocumentApp {
protected:
    // The picture command is enabled only while a picture field has the focus, so this must come
    // before it is used.
    void FocusPhoto()
    {
        SetFocus(GetDlgItem(View()->GetHandle(), FieldViewIdBase + Photo));
        Pump();
    }
    // The page setup answered with a shown title and page number.
    void AnswerPageSetup(const std::string& title, const char* shot)
    {
        // Title and shot are captured by value because the answer runs after this method has
        // returned. The shot pointer itself is not copied in depth, so it must stay valid;
        // literals do.
        answers.On(TBasePrintInfoDialog::ResourceName, [this, title, shot](HWND dialog) {
            // Read before anything is typed, so it is the margin that the dialog itself proposes.
            setupMargin = TextOf(GetDlgItem(dialog, TBasePrintInfoDialog::LeftId));
            if (shot) {
                // The dialog has only just opened; painting it and its children at once keeps
                // unpainted controls out of the shot.
                RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                SaveWindowShot(dialog, shot);
            }
            DialogAnswers::TypeText(GetDlgItem(dialog, TBasePrintInfoDialog::TitleId), title);
            DialogAnswers::Click(dialog, TBasePrintInfoDialog::ShowTitleId);
            DialogAnswers::Click(dialog, TBasePrintInfoDialog::ShowNumberId);
            if (shot) {
                // The fixed size follows the picture's aspect ratio.
                DialogAnswers::Click(dialog, TBasePrintInfoDialog::FixedId);
                // At 200 x 100 pixels, a width of 100 must set the height to 50.00 without typing
                // it.
                DialogAnswers::TypeText(GetDlgItem(dialog, TBasePrintInfoDialog::WidthId), "100");
                fixedHeight = TextOf(GetDlgItem(dialog, TBasePrintInfoDialog::HeightId));
                // The height is read before this click, since fitting to the page replaces the
                // fixed size and disables its field.
                DialogAnswers::Click(dialog, TBasePrintInfoDialog::FitId);
                heightEnabled = IsWindowEnabled(GetDlgItem(dialog, TBasePrintInfoDialog::HeightId));
                // A left margin of 30 differs from the proposed 20, so the page shows whether the
                // typed value was used.
                DialogAnswers::TypeText(GetDlgItem(dialog, TBasePrintInfoDialog::LeftId), "30");
            }
            DialogAnswers::Click(dialog, IDOK);
        });
        // The print dialog arrives through the message box hook and is confirmed with OK; only its
        // caption is kept, to count how often it appeared.
        answers.OnMessageBox([this](const std::string&, const std::string& caption) {
            captions.push_back(caption);
            return IDOK;
        });
    }

    DialogAnswers answers;
    std::vector<std::string> captions;
    std::string setupMargin, fixedHeight;
    bool heightEnabled = true;
};

TEST_F(PrintPicture, TheFocusedPictureOnItsPage)
{
    Start(MakePictureDocument().c_str());
    ASSERT_NE(View(), nullptr);
    EXPECT_FALSE(Enabled(148)) << "no picture field focused";
    FocusPhoto();
    ASSERT_TRUE(Enabled(148));
    // The PDF is found again by its title among others in the same directory, so the title must be
    // unique to this run.
    const std::string title = UniqueTitle("Bilddruck");
    AnswerPageSetup(title, "test_app_print_page_setup");
    Command(148);
    app->PumpWaitingMessages();
    EXPECT_EQ(setupMargin, "20.00");
    EXPECT_EQ(fixedHeight, "50.00");
    EXPECT_FALSE(heightEnabled) << "fit to the page";
    EXPECT_EQ(captions.size(), 1u) << "the print dialog";

    std::vector<Word> words;
    const std::string pdf = FindPdfWithTitle(title, words);
    ASSERT_FALSE(pdf.empty()) << "no PDF with " << title << " in " << PdfDirectory();
    const Page page = RenderPage(pdf, 1);
    ASSERT_GT(page.width, 0);
    SaveShot("test_app_print_picture_page", page.width, page.height, page.rgb);
    const std::vector<std::string> images = ImageList(pdf);
    // Words, page and image list have all been read, so the PDF is removed before the assertions
    // below can end the test early.
    DeleteFileA(WindowsPath(pdf).c_str());

    // Title in the top margin, page number in the bottom one, both centred.
    const double left = 30 * PointsPerMM, margin = 20 * PointsPerMM;
    const Word* shownTitle = FindWord(words, title);
    ASSERT_NE(shownTitle, nullptr);
    EXPECT_LT(shownTitle->y, margin);
    EXPECT_GT(shownTitle->x, left);
    // The middle between the margins is (left + width - margin) / 2, not the middle of the page,
    // as the left margin is wider. On a page 595 points wide that is about (85 + 595 - 57) / 2 =
    // 312. The title must begin left of it.
    EXPECT_LT(shownTitle->x, (left + page.width - margin) / 2);
    const Word* number = FindWord(words, "-1-");
    ASSERT_NE(number, nullptr);
    EXPECT_GT(number->y, page.height - margin);
    EXPECT_NEAR(number->x, (left + page.width - margin) / 2, 20);

    // The picture fills the width between the margins, aspect kept, centred.
    ASSERT_EQ(images.size(), 1u);
    // The PDF holds the picture in its own 200 x 100 pixels; it is enlarged only by its placement
    // on the page.
    EXPECT_NE(images[0].find(" 200 100 "), std::string::npos) << images[0];
    const PageBox red = page.RedBox();
    EXPECT_NEAR(red.left, left, 3);
    EXPECT_NEAR(red.right, page.width - margin, 3);
    // Three points, about 1 mm, are allowed for rounding when the page is rendered. Fitted to the
    // width, the picture is half as high as it is wide and sits in the middle of the page height.
    EXPECT_NEAR((red.top + red.bottom) / 2.0, page.height / 2.0, 3);
    EXPECT_NEAR(double(red.bottom - red.top), (red.right - red.left) / 2.0, 3);
}

TEST_F(PrintPicture, TheScreenWithItsOwnPageSetup)
{
    Start(MakePictureDocument().c_str());
    ASSERT_NE(View(), nullptr);
    // Unlike the picture command, this one needs no focused picture field.
    ASSERT_TRUE(Enabled(149));
    const std::string title = UniqueTitle("Bildschirm");
    // Without a shot name the answer skips the fixed size and the margin of 30, so only title and
    // page number are set.
    AnswerPageSetup(title, nullptr);
    Command(149);
    app->PumpWaitingMessages();
    EXPECT_EQ(setupMargin, "20.00") << "the picture command's margins stay its own";
    std::vector<Word> words;
    const std::string pdf = FindPdfWithTitle(title, words);
    ASSERT_FALSE(pdf.empty()) << "no PDF with " << title;
    const Page page = RenderPage(pdf, 1);
    const std::vector<std::string> images = ImageList(pdf);
    DeleteFileA(WindowsPath(pdf).c_str());
    SaveShot("test_app_print_screen_page", page.width, page.height, page.rgb);
    RECT client;
    GetClientRect(View()->GetHandle(), &client);
    ASSERT_EQ(images.size(), 1u);
    char size[32];
    // A client rectangle starts at 0, 0, so right and bottom are the width and height in pixels
    // that the printed image must have.
    std::snprintf(size, sizeof size, " %ld %ld ", client.right, client.bottom);
    EXPECT_NE(images[0].find(size), std::string::npos) << images[0];
    EXPECT_NE(FindWord(words, "-1-"), nullptr);
    EXPECT_GT(page.RedBox().right, 0) << "the picture field is on the screen";

    // In the mask edit mode neither command.
    Command(107);
    app->PumpWaitingMessages();
    EXPECT_FALSE(Enabled(148));
    EXPECT_FALSE(Enabled(149));
}

} // namespace
