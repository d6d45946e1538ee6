// Pictures in a real control, and the control's RTF as LibreOffice Writer
// reads it (and LibreOffice's RTF as the control reads it).
#include "ControlFixture.h"

#include <regex>

namespace {

std::string TestData(const char* name)
{
    return std::string(KX_TESTDATA) + "/" + name;
}

// A Windows metafile of a filled rectangle, with the placeable header that
// gives it a size of 2 x 1 inches.
std::string WriteMetafile(TempDir& temp)
{
    HDC recorder = CreateMetaFileA(nullptr);
    SetWindowOrgEx(recorder, 0, 0, nullptr);
    SetWindowExtEx(recorder, 200, 100, nullptr);
    SelectObject(recorder, GetStockObject(GRAY_BRUSH));
    Rectangle(recorder, 0, 0, 200, 100);
    HMETAFILE metafile = CloseMetaFile(recorder);
    const UINT size = GetMetaFileBitsEx(metafile, 0, nullptr);
    std::string bits(size, '\0');
    GetMetaFileBitsEx(metafile, size, bits.data());
    DeleteMetaFile(metafile);
    std::string head(22, '\0');
    auto put16 = [&head](std::size_t at, std::uint16_t value) {
        head[at] = char(value & 0xFF);
        head[at + 1] = char(value >> 8);
    };
    put16(0, 0xCDD7);
    put16(2, 0x9AC6);
    put16(10, 200);
    put16(12, 100);
    put16(14, 100); // units per inch
    std::uint16_t check = 0;
    for (std::size_t at = 0; at < 20; at += 2)
        check ^= std::uint16_t(std::uint8_t(head[at]) | std::uint8_t(head[at + 1]) << 8);
    put16(20, check);
    return temp.Write("rechteck.wmf", head + bits);
}

// A red bitmap file of 120 x 60 pixels at 96 per inch: 90 x 45 points.
std::string WriteRedBitmap(TempDir& temp)
{
    constexpr int Width = 120, Height = 60, Row = Width * 3;
    std::string file(54 + Row * Height, '\0');
    auto put = [&file](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file[at + i] = char(value >> (8 * i));
    };
    file[0] = 'B', file[1] = 'M';
    put(2, std::uint32_t(file.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, Width, 4);
    put(22, Height, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(38, 3780, 4); // pixels per metre
    put(42, 3780, 4);
    for (std::size_t at = 54; at < file.size(); at += 3)
        file[at + 2] = char(0xFF);
    return temp.Write("rot.bmp", file);
}

// The box of the reddish pixels the window shows, in its client area.
PageBox RedOnScreen(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    Page shown;
    shown.width = client.right;
    shown.height = client.bottom;
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), shown.width, -shown.height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, shown.width, shown.height, screen, 0, 0, SRCCOPY);
    GdiFlush();
    const int stride = (shown.width * 3 + 3) & ~3;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) {
            const auto* bgr = static_cast<const unsigned char*>(bits) + y * stride + x * 3;
            shown.rgb.insert(shown.rgb.end(), {bgr[2], bgr[1], bgr[0]});
        }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    return shown.RedBox();
}

class Pictures : public Control {
protected:
    // "ab" with the picture between the two letters.
    LRESULT InsertBetween(UINT msg, const std::string& path)
    {
        Send(HEM_NEWDOCUMENT);
        Type("ab");
        SendMessageA(editor, EM_SETSEL, 1, 1);
        return Send(msg, 1, reinterpret_cast<LPARAM>(path.c_str()));
    }
    LRESULT SizeAt(LONG at)
    {
        SendMessageA(editor, EM_SETSEL, at, at);
        return Send(HEM_GETPICTURESIZE);
    }
};

TEST_F(Pictures, EveryKindOfFileComesInThroughItsMessage)
{
    const struct {
        UINT msg;
        std::string path;
    } files[] = {
        {HEM_INSERTBMP, TestData("bmp/g/pal8.bmp")},
        {HEM_INSERTPCX, TestData("pcx/p_4_planes.pcx")},
        {HEM_INSERTGIF, TestData("gif/depth1.gif")},
        {HEM_INSERTTIF, TestData("tiff/pillow/hopper.tif")},
        {HEM_INSERTTGA, TestData("tga/common/200x32_rgb_bl_raw.tga")},
        {HEM_INSERTWMF, WriteMetafile(temp)},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.path);
        Log = {};
        ASSERT_EQ(InsertBetween(file.msg, file.path), TRUE);
        EXPECT_TRUE(Log.Codes.empty());
        EXPECT_EQ(PositionedText().size(), 3u) << "one character for the picture";
        EXPECT_EQ(Send(HEM_GETMODIFY), TRUE);
        EXPECT_EQ(SizeAt(1), LRESULT(HEPICTURE_OWNSIZE));
        Shot(("highedit-picture-" + file.path.substr(file.path.rfind('.') + 1)).c_str());
    }
    // A file that is missing, or not of the kind its message names, is refused.
    const struct {
        UINT msg;
        std::string path;
    } refused[] = {
        {HEM_INSERTBMP, temp.Path("fehlt.bmp")},
        {HEM_INSERTBMP, TestData("pcx/p_4_planes.pcx")},
        {HEM_INSERTWMF, TestData("bmp/g/pal8.bmp")},
        {HEM_INSERTGIF, temp.Write("kaputt.gif", "GIF89a\x01")},
    };
    for (const auto& file : refused) {
        SCOPED_TRACE(file.path);
        Log = {};
        EXPECT_EQ(InsertBetween(file.msg, file.path), FALSE);
        EXPECT_EQ(Log.Codes, std::vector<WORD>{HEN_READERROR});
        EXPECT_EQ(PositionedText(), "ab");
    }
}

TEST_F(Pictures, SizeModesChangeThePictureAtTheCaret)
{
    ASSERT_EQ(InsertBetween(HEM_INSERTBMP, TestData("bmp/g/pal8.bmp")), TRUE);
    for (WPARAM mode : {HEPICTURE_FITTED, HEPICTURE_PROPORTIONAL, HEPICTURE_OWNSIZE, HEPICTURE_FITTED}) {
        SendMessageA(editor, EM_SETSEL, 1, 1);
        EXPECT_EQ(Send(HEM_SETPICTURESIZE, mode), TRUE) << mode;
        EXPECT_EQ(SizeAt(1), LRESULT(mode));
        EXPECT_EQ(PositionedText().size(), 3u) << "still one picture";
    }
    // Kept through RTF and .HED files.
    for (auto [save, load, name] : {std::tuple{HEM_SAVERTF, HEM_LOADRTF, "bild.rtf"},
                                    std::tuple{HEM_SAVEHED, HEM_LOADHED, "bild.hed"}}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Save(save, temp.Path(name)), TRUE);
        Send(HEM_NEWDOCUMENT);
        ASSERT_EQ(Load(load, temp.Path(name)), TRUE);
        EXPECT_EQ(SizeAt(1), LRESULT(HEPICTURE_FITTED));
    }
    EXPECT_NE(temp.Read("bild.rtf").find("\\emfblip"), std::string::npos);
    // Away from the picture there is none to size.
    Log = {};
    SendMessageA(editor, EM_SETSEL, -1, -1);
    Type("  ");
    EXPECT_EQ(Send(HEM_GETPICTURESIZE), -1);
    EXPECT_EQ(Send(HEM_SETPICTURESIZE, HEPICTURE_OWNSIZE), FALSE);
    EXPECT_EQ(Log.Codes, std::vector<WORD>{HEN_NOSELECTION});
}

// "Vorher", the red picture and "nachher" on one line, "Unten" below.
TEST_F(Pictures, APictureIsPrintedAndPreviewedAtItsPlaceAndSize)
{
    Type("Vorher  nachher\nUnten");
    SendMessageA(editor, EM_SETSEL, 7, 7);
    ASSERT_EQ(Send(HEM_INSERTBMP, 1, reinterpret_cast<LPARAM>(WriteRedBitmap(temp).c_str())), TRUE);

    const std::string title = UniqueTitle("Bild");
    HEPRINTINFO info{};
    info.FirstPage = 1;
    info.LastPage = 0xFFFF;
    info.Copies = 1;
    info.Title = title.c_str();
    ASSERT_EQ(Send(HEM_PRINT, 7, reinterpret_cast<LPARAM>(&info)), TRUE);
    const std::string pdf = WaitForPdf(title);
    ASSERT_FALSE(pdf.empty()) << "no PDF named " << title;
    const std::vector<Word> words = ReadPdfWords(pdf, false);
    const std::vector<std::string> images = ImageList(pdf);
    const Page page = RenderPage(pdf, 1);
    DeleteFileA(WindowsPath(pdf).c_str());
    ASSERT_GT(page.width, 0);
    SaveShot("highedit-picture-printed", page.width, page.height, page.rgb);

    ASSERT_EQ(images.size(), 1u);
    EXPECT_NE(images[0].find(" 120 60 "), std::string::npos) << images[0];
    const PageBox red = page.RedBox();
    EXPECT_NEAR(red.right - red.left, 90, 3);
    EXPECT_NEAR(red.bottom - red.top, 45, 3);
    const Word* before = FindWord(words, "Vorher");
    const Word* after = FindWord(words, "nachher");
    const Word* below = FindWord(words, "Unten");
    ASSERT_TRUE(before && after && below) << words.size() << " words";
    EXPECT_LT(before->x, red.left);
    EXPECT_GE(after->x, red.right - 1) << "the text goes on after the picture";
    EXPECT_GT(before->y, red.top) << "the line's text stands at the picture's foot";
    EXPECT_LT(before->y, red.bottom);
    EXPECT_NEAR(after->y, before->y, 1);
    EXPECT_GE(below->y, red.bottom - 1) << "the next line below the picture";

    ASSERT_EQ(Send(HEM_TOGGLEPREVIEW), TRUE);
    HWND preview = FindWindowExA(control, nullptr, "HighEditPreview", nullptr);
    ASSERT_NE(preview, nullptr);
    Shot("highedit-preview-picture");
    RECT area{};
    GetClientRect(preview, &area);
    // The sheet fills the preview's height less 8 pixels above and below.
    const double scale = (area.bottom - 16) / double(page.height);
    const PageBox shown = RedOnScreen(preview);
    EXPECT_NEAR(shown.right - shown.left, 90 * scale, 2);
    EXPECT_NEAR(shown.bottom - shown.top, 45 * scale, 2);
    EXPECT_NEAR(shown.top - 8, red.top * scale, 3) << "as high on the sheet as printed";
}

TEST_F(Pictures, ADoubleClickOnAPictureTellsTheParent)
{
    ASSERT_EQ(InsertBetween(HEM_INSERTBMP, TestData("bmp/g/pal8.bmp")), TRUE);
    POINTL at{};
    SendMessageA(editor, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), 1);
    POINT click{at.x + 4, at.y + 4};
    MapWindowPoints(editor, control, &click, 1);
    Log = {};
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(click.x, click.y));
    SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(click.x, click.y));
    SendMessageA(control, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(click.x, click.y));
    EXPECT_NE(std::find(Log.Status.begin(), Log.Status.end(), HEN_PICTUREDBLCLK), Log.Status.end());
    EXPECT_EQ(std::find(Log.Status.begin(), Log.Status.end(), HEN_DBLCLK), Log.Status.end());
}

// The file's bytes once a Unix program has written it whole.
std::string WaitForFile(TempDir& temp, const std::string& name, const char* end = "")
{
    std::string text;
    for (int tries = 0; tries < 100 && (text.empty() || text.find(end) == std::string::npos); ++tries) {
        Sleep(tries ? 100 : 0);
        text = temp.Read(name);
    }
    return text;
}

// Runs the Unix program unrtf on the file and answers its HTML.
std::string UnrtfHtml(TempDir& temp, const std::string& rtf)
{
    const std::string out = temp.Path("unrtf.html");
    if (!RunUnixProgram("/bin/sh -c \"/usr/bin/unrtf --html '" + UnixPath(rtf) + "' > '" + UnixPath(out) + "'\""))
        return {};
    return WaitForFile(temp, "unrtf.html", "</html>");
}

// LibreOffice Writer, headless, converts the file; the converted file's text.
std::string Converted(TempDir& temp, const std::string& file, const char* to, const char* extension)
{
    const std::string source = UnixPath(file);
    const std::string out = UnixPath(temp.Path(""));
    const std::string profile = "file://" + UnixPath(temp.Path("lo-profil"));
    if (!RunUnixProgram("/usr/bin/soffice -env:UserInstallation=" + profile + " --headless --convert-to " + to
                        + " --outdir " + out + " " + source))
        return {};
    const std::string name = file.substr(file.find_last_of('\\') + 1);
    return WaitForFile(temp, name.substr(0, name.rfind('.')) + extension);
}

TEST_F(Pictures, RtfItSavesOpensInLibreOfficeAndUnrtfWithFormatsTablesAndPictures)
{
    Type("Fett und kursiv\n");
    SendMessageA(editor, EM_SETSEL, 0, 4);
    Send(HEM_SETCHARATTR, HEATTR_BOLD, -1);
    SendMessageA(editor, EM_SETSEL, 9, 15);
    Send(HEM_SETCHARATTR, HEATTR_ITALIC, -1);
    HECHARFORMAT courier{};
    courier.Size = 48;
    lstrcpynA(courier.Font.lfFaceName, "Courier New", LF_FACESIZE);
    courier.Font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    SendMessageA(editor, EM_SETSEL, 5, 8);
    Send(HEM_SETCHARFORMAT, HECF_FACE | HECF_SIZE, reinterpret_cast<LPARAM>(&courier));
    SendMessageA(editor, EM_SETSEL, 16, 16);
    ASSERT_EQ(Send(HEM_INSERTTABLE, 0, MAKELPARAM(2, 1)), TRUE);
    const LONG cell = LONG(PositionedText().find('\t', 16));
    SendMessageA(editor, EM_SETSEL, cell, cell);
    Type("Zelle");
    SendMessageA(editor, EM_SETSEL, -1, -1);
    const std::string picture = TestData("bmp/g/pal8.bmp");
    ASSERT_EQ(Send(HEM_INSERTBMP, 1, reinterpret_cast<LPARAM>(picture.c_str())), TRUE);
    ASSERT_EQ(Save(HEM_SAVERTF, temp.Path("writer.rtf")), TRUE);

    const std::string html = Converted(temp, temp.Path("writer.rtf"), "html", ".html");
    ASSERT_FALSE(html.empty()) << "LibreOffice gave nothing";
    EXPECT_TRUE(std::regex_search(html, std::regex("<b>(<[^>]*>)*Fett"))) << html;
    EXPECT_TRUE(std::regex_search(html, std::regex("<i>(<[^>]*>)*kursiv"))) << html;
    EXPECT_TRUE(std::regex_search(html, std::regex("Courier New[^>]*>(<[^>]*>)*und"))) << html;
    EXPECT_TRUE(std::regex_search(html, std::regex("<table(.|\\n)*<td(.|\\n)*<td(.|\\n)*</table>"))) << html;
    EXPECT_NE(html.find("Zelle"), std::string::npos) << html;
    EXPECT_NE(html.find("<img"), std::string::npos) << "the picture: " << html;

    const std::string unrtf = UnrtfHtml(temp, temp.Path("writer.rtf"));
    ASSERT_FALSE(unrtf.empty()) << "unrtf gave nothing";
    // unrtf wraps the words in their font's tags.
    EXPECT_TRUE(std::regex_search(unrtf, std::regex("<b>(<[^>]*>)*Fett(<[^>]*>)*</b>"))) << unrtf;
    EXPECT_TRUE(std::regex_search(unrtf, std::regex("<i>(<[^>]*>)*kursiv(<[^>]*>)*</i>"))) << unrtf;
    EXPECT_TRUE(std::regex_search(unrtf, std::regex("<td>(<[^>]*>)*Zelle(.|\\n)*<td>"))) << "two cells: " << unrtf;
    EXPECT_NE(unrtf.find("Arial"), std::string::npos) << "the font: " << unrtf;
}

TEST_F(Pictures, RtfOfLibreOfficeLoads)
{
    const std::string page = temp.Write("quelle.html",
                                        "<html><head><meta charset=\"windows-1252\"></head><body><p><b>Kr\xE4" "ftig</b> und <i>schr\xE4g</i></p>"
                                        "<table border=1><tr><td>links</td><td>rechts</td></tr></table>"
                                        "</body></html>");
    const std::string rtf = Converted(temp, page, "rtf:\"Rich Text Format\"", ".rtf");
    ASSERT_FALSE(rtf.empty()) << "LibreOffice gave nothing";
    ASSERT_EQ(Load(HEM_LOADRTF, temp.Path("quelle.rtf")), TRUE);
    const std::string text = Text();
    EXPECT_NE(text.find("Kr\xE4" "ftig und schr\xE4g"), std::string::npos) << text;
    EXPECT_NE(text.find("links"), std::string::npos) << text;
    EXPECT_NE(text.find("rechts"), std::string::npos) << text;
    const LONG bold = LONG(text.find("Kr\xE4" "ftig"));
    EXPECT_TRUE(FormatAt(bold, bold + 3).dwEffects & CFE_BOLD);
    const LONG italic = LONG(text.find("schr"));
    EXPECT_TRUE(FormatAt(italic, italic + 3).dwEffects & CFE_ITALIC);
    SendMessageA(editor, EM_SETSEL, LONG(text.find("links")), LONG(text.find("links")));
    EXPECT_EQ(Send(HEM_ISINTABLE), TRUE);
}

} // namespace
