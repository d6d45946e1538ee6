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
    // Without a file name GDI records into memory, so the finished bytes can be fetched through
    // the handle.
    HDC recorder = CreateMetaFileA(nullptr);
    // The window origin and extent make the drawing 200 by 100 logical units, the same box that
    // the header below names.
    SetWindowOrgEx(recorder, 0, 0, nullptr);
    SetWindowExtEx(recorder, 200, 100, nullptr);
    SelectObject(recorder, GetStockObject(GRAY_BRUSH));
    Rectangle(recorder, 0, 0, 200, 100);
    HMETAFILE metafile = CloseMetaFile(recorder);
    // The first call, with no buffer, only answers the size; the second copies the bytes. Both
    // must come before DeleteMetaFile, which ends the handle.
    const UINT size = GetMetaFileBitsEx(metafile, 0, nullptr);
    std::string bits(size, '\0');
    GetMetaFileBitsEx(metafile, size, bits.data());
    DeleteMetaFile(metafile);
    // GetMetaFileBitsEx gives the plain metafile without a placeable header, so the 22 bytes are
    // built here and put in front. The zero fill stands for the fields not written below, among
    // them the left and top edges at offsets 6 and 8.
    std::string head(22, '\0');
    // Stores a 16-bit value low byte first, as the format wants it: 200 (0x00C8) becomes C8 00.
    auto put16 = [&head](std::size_t at, std::uint16_t value) {
        head[at] = char(value & 0xFF);
        head[at + 1] = char(value >> 8);
    };
    // The double word 0x9AC6CDD7 that opens a placeable header, low word first.
    put16(0, 0xCDD7);
    put16(2, 0x9AC6);
    // Right edge and bottom edge. With 100 units per inch they give 200 / 100 = 2 inches across
    // and 100 / 100 = 1 inch down.
    put16(10, 200);
    put16(12, 100);
    put16(14, 100); // units per inch
    std::uint16_t check = 0;
    // The checksum is the XOR of the ten words before it, here 0x57D9, since the two words of 100
    // cancel each other. The casts to an unsigned byte matter: a negative char such as 0xD7 would
    // be sign-extended and spoil the high byte.
    for (std::size_t at = 0; at < 20; at += 2)
        check ^= std::uint16_t(std::uint8_t(head[at]) | std::uint8_t(head[at + 1]) << 8);
    put16(20, check);
    return temp.Write("rechteck.wmf", head + bits);
}

// Adds two helpers to the control fixture. Both move the selection, so a test that needs the caret
// elsewhere must set it again afterwards.
class Pictures : public Control {
protected:
    // "ab" with the picture between the two letters.
    LRESULT InsertBetween(UINT msg, const std::string& path)
    {
        // Starting from an empty document lets the loops below call this once per file without
        // earlier pictures piling up.
        Send(HEM_NEWDOCUMENT);
        Type("ab");
        SendMessageA(editor, EM_SETSEL, 1, 1);
        return Send(msg, 1, reinterpret_cast<LPARAM>(path.c_str()));
    }
    // Answers the size mode of the picture that follows position at. After InsertBetween that is
    // position 1, between the "a" and the picture.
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
        // Codes left by the file before would otherwise be counted against this one.
        Log = {};
        ASSERT_EQ(InsertBetween(file.msg, file.path), TRUE);
        EXPECT_TRUE(Log.Codes.empty());
        // "a", the picture and "b" make three positions.
        EXPECT_EQ(PositionedText().size(), 3u) << "one character for the picture";
        EXPECT_EQ(Send(HEM_GETMODIFY), TRUE);
        EXPECT_EQ(SizeAt(1), LRESULT(HEPICTURE_OWNSIZE));
        // The extension names the screenshot, so pal8.bmp gives highedit-picture-bmp and the kinds
        // don't overwrite each other.
        Shot(("highedit-picture-" + file.path.substr(file.path.rfind('.') + 1)).c_str());
    }
    // A file that is missing, or not of the kind its message names, is refused.
    const struct {
        // The four cases are a file that isn't there, a PCX offered as BMP, a BMP offered as
        // metafile, and a GIF that stops one byte after its signature.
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
        // Comparing the whole list means one error and nothing else; the text must also stay "ab",
        // with no placeholder for the failed picture.
        EXPECT_EQ(Log.Codes, std::vector<WORD>{HEN_READERROR});
        EXPECT_EQ(PositionedText(), "ab");
    }
}

TEST_F(Pictures, SizeModesChangeThePictureAtTheCaret)
{
    ASSERT_EQ(InsertBetween(HEM_INSERTBMP, TestData("bmp/g/pal8.bmp")), TRUE);
    // The list ends on HEPICTURE_FITTED on purpose. A new picture has HEPICTURE_OWNSIZE, so only a
    // different last mode shows that the files below really carry it.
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
        // The document is emptied between saving and loading, so the mode found afterwards must
        // come from the file.
        ASSERT_EQ(Save(save, temp.Path(name)), TRUE);
        Send(HEM_NEWDOCUMENT);
        ASSERT_EQ(Load(load, temp.Path(name)), TRUE);
        EXPECT_EQ(SizeAt(1), LRESULT(HEPICTURE_FITTED));
    }
    // In RTF the bitmap is written as an enhanced metafile.
    EXPECT_NE(temp.Read("bild.rtf").find("\\emfblip"), std::string::npos);
    // Away from the picture there is none to size.
    Log = {};
    // Puts the caret at the end of the text; the two blanks typed there move it clear of the
    // picture.
    SendMessageA(editor, EM_SETSEL, -1, -1);
    Type("  ");
    EXPECT_EQ(Send(HEM_GETPICTURESIZE), -1);
    EXPECT_EQ(Send(HEM_SETPICTURESIZE, HEPICTURE_OWNSIZE), FALSE);
    // The log was cleared before both calls, so together they must report the missing picture
    // exactly once.
    EXPECT_EQ(Log.Codes, std::vector<WORD>{HEN_NOSELECTION});
}

TEST_F(Pictures, ADoubleClickOnAPictureTellsTheParent)
{
    ASSERT_EQ(InsertBetween(HEM_INSERTBMP, TestData("bmp/g/pal8.bmp")), TRUE);
    // The rich edit form of EM_POSFROMCHAR takes the point in wParam and the character index in
    // lParam.
    POINTL at{};
    SendMessageA(editor, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), 1);
    // Four pixels in from the character's corner lands inside the picture rather than on its edge.
    POINT click{at.x + 4, at.y + 4};
    // The position is in the editor's coordinates, but the mouse messages go to the control around
    // it.
    MapWindowPoints(editor, control, &click, 1);
    Log = {};
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(click.x, click.y));
    SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(click.x, click.y));
    SendMessageA(control, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(click.x, click.y));
    EXPECT_NE(std::find(Log.Status.begin(), Log.Status.end(), HEN_PICTUREDBLCLK), Log.Status.end());
    // The picture's notification replaces the ordinary one; the parent must not get both.
    EXPECT_EQ(std::find(Log.Status.begin(), Log.Status.end(), HEN_DBLCLK), Log.Status.end());
}

// LibreOffice Writer, headless, converts the file; the converted file's text.
std::string Converted(TempDir& temp, const std::string& file, const char* to, const char* extension)
{
    const std::string source = UnixPath(file);
    const std::string out = UnixPath(temp.Path(""));
    // A profile of its own in the temporary folder keeps the run apart from the user's settings
    // and from a LibreOffice already open.
    const std::string profile = "file://" + UnixPath(temp.Path("lo-profil"));
    if (!RunUnixProgram("/usr/bin/soffice -env:UserInstallation=" + profile + " --headless --convert-to " + to
                        + " --outdir " + out + " " + source))
        return {};
    // The output keeps the source's base name: "writer.rtf" with extension ".html" is looked for
    // as "writer.html" in the temporary folder.
    const std::string name = file.substr(file.find_last_of('\\') + 1);
    const std::string result = name.substr(0, name.rfind('.')) + extension;
    std::string text;
    // The result may show up late, so an empty read is tried again: once at once, then 99 times
    // after 100 ms, just under ten seconds in all. If nothing comes, the text stays empty and the
    // callers' ASSERT_FALSE stops the test.
    for (int tries = 0; tries < 100 && text.empty(); ++tries) {
        Sleep(tries ? 100 : 0);
        text = temp.Read(result);
    }
    return text;
}

TEST_F(Pictures, RtfItSavesOpensInLibreOfficeWithFormatsTablesAndPictures)
{
    Type("Fett und kursiv\n");
    // Positions in "Fett und kursiv": Fett is 0 to 4, und 5 to 8, kursiv 9 to 15. The line break
    // is 15, so the table goes in at 16.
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
    // The first tab from the table's start on marks the end of its first cell; typing in front of
    // it fills that cell.
    const LONG cell = LONG(PositionedText().find('\t', 16));
    SendMessageA(editor, EM_SETSEL, cell, cell);
    Type("Zelle");
    SendMessageA(editor, EM_SETSEL, -1, -1);
    const std::string picture = TestData("bmp/g/pal8.bmp");
    ASSERT_EQ(Send(HEM_INSERTBMP, 1, reinterpret_cast<LPARAM>(picture.c_str())), TRUE);
    ASSERT_EQ(Save(HEM_SAVERTF, temp.Path("writer.rtf")), TRUE);

    const std::string html = Converted(temp, temp.Path("writer.rtf"), "html", ".html");
    ASSERT_FALSE(html.empty()) << "LibreOffice gave nothing";
    // Writer may put further tags between the bold tag and the word, so any run of tags is allowed
    // there.
    EXPECT_TRUE(std::regex_search(html, std::regex("<b>(<[^>]*>)*Fett"))) << html;
    EXPECT_TRUE(std::regex_search(html, std::regex("<i>(<[^>]*>)*kursiv"))) << html;
    EXPECT_TRUE(std::regex_search(html, std::regex("Courier New[^>]*>(<[^>]*>)*und"))) << html;
    // A dot doesn't match a line break in this regex grammar, hence the (.|\n) between the tags.
    // Two cells are asked for, as the table was made with two.
    EXPECT_TRUE(std::regex_search(html, std::regex("<table(.|\\n)*<td(.|\\n)*<td(.|\\n)*</table>"))) << html;
    EXPECT_NE(html.find("Zelle"), std::string::npos) << html;
    EXPECT_NE(html.find("<img"), std::string::npos) << "the picture: " << html;
}

TEST_F(Pictures, RtfOfLibreOfficeLoads)
{
    // The literals are split after \xE4 because the f that follows is a hex digit and would be
    // read as part of the escape. Before a g no split is needed. The byte is an a-umlaut in the
    // charset the page declares.
    const std::string page = temp.Write("quelle.html",
                                        "<html><head><meta charset=\"windows-1252\"></head><body><p><b>Kr\xE4" "ftig</b> und <i>schr\xE4g</i></p>"
                                        "<table border=1><tr><td>links</td><td>rechts</td></tr></table>"
                                        "</body></html>");
    // The filter name contains blanks, so it needs its own quotes on the command line.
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
    // A caret inside the word is enough to ask whether the cells arrived as a real table and not
    // just as text.
    SendMessageA(editor, EM_SETSEL, LONG(text.find("links")), LONG(text.find("links")));
    EXPECT_EQ(Send(HEM_ISINTABLE), TRUE);
}

} // namespace
