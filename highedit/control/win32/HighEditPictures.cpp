// Pictures in the text. Each is an enhanced metafile in the rich-text edit
// control, which keeps those through RTF (and so through .HED documents):
// bitmaps of the image library are drawn into one, Windows metafiles are
// converted by the system.
#include "highedit/control/HighEditControl.h"
#include "image/Bmp.h"
#include "image/Dib.h"
#include "image/Gif.h"
#include "image/Pcx.h"
#include "image/Tga.h"
#include "image/Tiff.h"
#include "support/TFile.h"

#include <richedit.h>
#include <richole.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Metafile frames and OLE object sizes are in hundredths of a millimetre, the text's measures in
// twips; the code converts between them with MulDiv and this pair.
constexpr int HimetricPerInch = 2540, TwipsPerInch = 1440;
constexpr int ScreenDpi = 96;
// A metafile that gives no size of its own is shown this large (10 x 7.5 cm).
constexpr LONG PlainMetafileWidth = 10000, PlainMetafileHeight = 7500;
constexpr DWORD PlaceableKey = 0x9AC6CDD7;
constexpr std::size_t PlaceableHeaderSize = 22;
// 64 MB, checked before the buffer for the file is allocated.
constexpr std::uint64_t LargestMetafile = 64u << 20;

// Owns one metafile handle, so that the early returns of its users need no cleanup. It is handed
// on by reference, which leaves one owner to delete the handle.
struct TMetafile {
    HENHMETAFILE Handle = nullptr;
    ~TMetafile()
    {
        if (Handle)
            DeleteEnhMetaFile(Handle);
    }
};

// HEM_INSERTBMP has no case of its own and gets the reader after the switch. HEM_INSERTWMF doesn't
// come here: InsertPicture takes it out first.
std::unique_ptr<TBitmap_Base> ReaderFor(UINT msg)
{
    switch (msg) {
    case HEM_INSERTPCX:
        return std::make_unique<TPCX>();
    case HEM_INSERTGIF:
        return std::make_unique<TGIF>();
    case HEM_INSERTTIF:
        return std::make_unique<TTIF>();
    case HEM_INSERTTGA:
        return std::make_unique<TTGA>();
    }
    return std::make_unique<_TDIB>();
}

// Its resolution in pixels per inch, the screen's where it gives none.
int Dpi(std::int32_t pelsPerMetre)
{
    // 2835 pixels per metre give 72. A tiny value such as 10 would round to 0, so it is raised to
    // 1, because the result is used as a divisor.
    return pelsPerMetre > 0 ? std::max(1, int(std::lround(pelsPerMetre * 0.0254))) : ScreenDpi;
}

// The bitmap drawn into a metafile as large as the picture is.
HENHMETAFILE MetafileOfDib(const DibBlock& dib)
{
    if (!dib || dib.Size() < DibInfoHeaderSize)
        return nullptr;
    const DibInfoHeader head = DibInfoHeader::Read(dib.Data());
    // What lies between header and pixels: 256 colours take 1024 bytes, and colour masks add their
    // own. In 64 bits a huge colour count can't wrap round and slip past the size check below.
    const std::uint64_t table = std::uint64_t(head.clrUsed) * 4
                                + (head.compression == DibCompressionMasks ? DibMaskBytes : 0);
    const std::uint64_t pixels = DibInfoHeaderSize + table;
    // StretchDIBits is given no buffer length, so the block must be known to hold all the pixels
    // first. A negative height is let through: it marks rows stored from the top down.
    if (head.width <= 0 || head.height == 0 || pixels + HeaderPixelBytes(head) > dib.Size())
        return nullptr;
    const LONG height = std::abs(head.height);
    // The frame is the physical size: 300 pixels at 72 per inch become 10583, about 4.17 inches.
    RECT frame{0, 0, MulDiv(head.width, HimetricPerInch, Dpi(head.xPelsPerMeter)),
               MulDiv(height, HimetricPerInch, Dpi(head.yPelsPerMeter))};
    HDC screen = GetDC(nullptr);
    HDC recorder = CreateEnhMetaFileA(screen, nullptr, &frame, nullptr);
    // The drawing itself is in the screen's pixels. A frame 10583 wide gives 400 on a screen of 96
    // per inch, whatever the bitmap's own pixel count.
    const int across = MulDiv(frame.right, GetDeviceCaps(screen, LOGPIXELSX), HimetricPerInch);
    const int down = MulDiv(frame.bottom, GetDeviceCaps(screen, LOGPIXELSY), HimetricPerInch);
    ReleaseDC(nullptr, screen);
    if (!recorder)
        return nullptr;
    // HALFTONE averages pixels when the bitmap is shrunk, where the default mode would drop some.
    SetStretchBltMode(recorder, HALFTONE);
    StretchDIBits(recorder, 0, 0, across, down, 0, 0, head.width, height, dib.Data() + pixels,
                  reinterpret_cast<const BITMAPINFO*>(dib.Data()), DIB_RGB_COLORS, SRCCOPY);
    // Closing the recorder turns it into a metafile handle, which the caller then owns.
    return CloseEnhMetaFile(recorder);
}

// A Windows metafile, with or without the placeable header that gives its size.
HENHMETAFILE MetafileOfWmf(const char* path)
{
    TFile file;
    // InsertPicture passes the path on unchecked for this format, so a null one is caught here.
    if (!path || !file.Open(path, TFile::ReadOnly))
        return nullptr;
    const std::int64_t length = file.Length();
    if (length <= 0 || std::uint64_t(length) > LargestMetafile)
        return nullptr;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    if (file.Read(bytes.data(), bytes.size()) != bytes.size())
        return nullptr;
    // Puts a little-endian word together byte by byte, with no bounds check; the size test below
    // has to come before its first use.
    auto u16 = [&bytes](std::size_t at) { return std::uint16_t(bytes[at] | bytes[at + 1] << 8); };
    // With MM_ANISOTROPIC the extents are the suggested size in hundredths of a millimetre. They
    // stay at the plain size unless a placeable header replaces them.
    METAFILEPICT picture{MM_ANISOTROPIC, PlainMetafileWidth, PlainMetafileHeight, nullptr};
    std::size_t start = 0;
    // The size must exceed the header's, so at least one byte is left to convert after it is
    // skipped.
    if (bytes.size() > PlaceableHeaderSize && (u16(0) | DWORD(u16(2)) << 16) == PlaceableKey) {
        // The box corners are signed: a left of -100 and a right of 1340 give a width of 1440.
        const int width = std::int16_t(u16(10)) - std::int16_t(u16(6));
        const int height = std::int16_t(u16(12)) - std::int16_t(u16(8));
        const int perInch = u16(14);
        // An empty or reversed box has no usable size, and a zero resolution can't be divided by.
        if (width <= 0 || height <= 0 || perInch == 0)
            return nullptr;
        // A width of 2000 units at 1000 per inch becomes 5080, two inches.
        picture.xExt = MulDiv(width, HimetricPerInch, perInch);
        picture.yExt = MulDiv(height, HimetricPerInch, perInch);
        // SetWinMetaFileBits expects the plain metafile, without this header.
        start = PlaceableHeaderSize;
    }
    HDC screen = GetDC(nullptr);
    HENHMETAFILE converted =
        SetWinMetaFileBits(UINT(bytes.size() - start), bytes.data() + start, screen, &picture);
    ReleaseDC(nullptr, screen);
    return converted;
}

// Paper 12240 wide with margins of 1440 leaves 9360. Margins that use up the paper give 1, so the
// width stays positive.
LONG TextWidthTwips(const THighEditControl& control)
{
    const HEPAGEFORMAT& page = control.View.Page;
    return std::max<LONG>(LONG(page.PaperWidth) - page.LeftMargin - page.RightMargin, 1);
}

// Works from the frame in the metafile's header: a width of 10583 becomes 6000 twips. If the
// header can't be read, the zeroed one gives a size of 0 by 0.
SIZE OwnSizeTwips(HENHMETAFILE metafile)
{
    ENHMETAHEADER head{};
    GetEnhMetaFileHeader(metafile, sizeof head, &head);
    return {MulDiv(head.rclFrame.right - head.rclFrame.left, TwipsPerInch, HimetricPerInch),
            MulDiv(head.rclFrame.bottom - head.rclFrame.top, TwipsPerInch, HimetricPerInch)};
}

// The size in twips a picture of its own size takes in a size mode.
SIZE SizeInMode(const THighEditControl& control, SIZE own, WPARAM mode)
{
    const LONG width = TextWidthTwips(control);
    switch (mode) {
    case HEPICTURE_OWNSIZE:
        return own;
    case HEPICTURE_FITTED:
        // Fitting changes the width alone, so the picture is stretched or squeezed.
        return {width, own.cy};
    }
    // Other modes count as proportional: 12000 by 6000 in a text width of 9360 becomes 9360 by
    // 4680. The lower bound of 1 avoids a division by zero.
    return {width, MulDiv(own.cy, width, std::max<LONG>(own.cx, 1))};
}

// The picture as the rich-text edit control reads one.
std::string PictureRtf(HENHMETAFILE metafile, SIZE shown)
{
    // The first call, without a buffer, asks for the size; the second fetches the bits.
    const UINT size = GetEnhMetaFileBits(metafile, 0, nullptr);
    std::vector<BYTE> bits(size);
    GetEnhMetaFileBits(metafile, size, bits.data());
    ENHMETAHEADER head{};
    GetEnhMetaFileHeader(metafile, sizeof head, &head);
    char start[160];
    // picw and pich carry the frame's own measures, the two goals the size to show in twips.
    // Resizing therefore changes the goals and leaves the metafile's bits as they are.
    std::snprintf(start, sizeof start, "{\\rtf1{\\pict\\emfblip\\picw%ld\\pich%ld\\picwgoal%ld\\pichgoal%ld\n",
                  head.rclFrame.right - head.rclFrame.left, head.rclFrame.bottom - head.rclFrame.top, shown.cx,
                  shown.cy);
    static constexpr char Digits[] = "0123456789abcdef";
    std::string rtf = start;
    rtf.reserve(rtf.size() + 2 * bits.size() + bits.size() / 64 + 8);
    for (std::size_t i = 0; i < bits.size(); ++i) {
        rtf += Digits[bits[i] >> 4];
        rtf += Digits[bits[i] & 15];
        // Breaks the line after 64 bytes, which are 128 digits.
        if (i % 64 == 63)
            rtf += '\n';
    }
    return rtf + "}}";
}

// Either branch leaves the handle null on failure, so one check below reports a bad path, an
// unreadable file and a failed conversion alike, before the text is touched.
BOOL InsertPicture(THighEditControl& control, UINT msg, const char* path)
{
    TMetafile metafile;
    if (msg == HEM_INSERTWMF) {
        metafile.Handle = MetafileOfWmf(path);
    } else if (path) {
        std::unique_ptr<TBitmap_Base> reader = ReaderFor(msg);
        if (reader->LoadFile(path) == ImageOk)
            metafile.Handle = MetafileOfDib(reader->TakeDib());
    }
    if (!metafile.Handle) {
        Notify(control, HEN_READERROR);
        return FALSE;
    }
    const SIZE own = OwnSizeTwips(metafile.Handle);
    // A picture wider than the text is shrunk to its width in proportion; a narrower one isn't
    // enlarged.
    const SIZE shown = own.cx > TextWidthTwips(control) ? SizeInMode(control, own, HEPICTURE_PROPORTIONAL) : own;
    // SFF_SELECTION puts the picture in place of the selection and leaves the rest of the text
    // alone.
    StreamInRtf(control.Editor, PictureRtf(metafile.Handle, shown), SFF_SELECTION);
    SendMessageA(control.Editor, EM_SETMODIFY, TRUE, 0);
    return TRUE;
}

// The picture at or right after the caret: its place, shown size (twips)
// and metafile.
struct TPictureAt {
    // Stays -1 until FindPicture meets a match.
    LONG Place = -1;
    SIZE Shown{};
    TMetafile Metafile;
};

// Calls use(place, shown size in HIMETRIC, metafile) for each picture
// until it answers false.
template <class Use>
void ForEachPicture(HWND editor, Use use)
{
    IRichEditOle* ole = nullptr;
    if (!SendMessageA(editor, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)) || !ole)
        return;
    bool more = true;
    // The count is read once, so use must not add or remove objects during the walk.
    // SetPictureSize changes the text after its search has ended.
    for (LONG i = 0, count = ole->GetObjectCount(); i < count && more; ++i) {
        REOBJECT object{};
        object.cbStruct = sizeof object;
        if (ole->GetObject(i, &object, REO_GETOBJ_POLEOBJ) != S_OK || !object.poleobj)
            continue;
        IDataObject* data = nullptr;
        if (object.poleobj->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data)) == S_OK) {
            FORMATETC format{CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF};
            STGMEDIUM medium{};
            // An object that can't supply an enhanced metafile is passed over.
            if (data->GetData(&format, &medium) == S_OK) {
                // The metafile belongs to the medium and is gone after the release below; use must
                // copy it to keep it.
                more = use(object.cp, object.sizel, medium.hEnhMetaFile);
                ReleaseStgMedium(&medium);
            }
            data->Release();
        }
        object.poleobj->Release();
    }
    ole->Release();
}

// A picture takes one character, so a caret at 5 matches a picture at 5 or at 4. If both exist,
// the first one met in the walk wins.
bool FindPicture(HWND editor, LONG at, TPictureAt& found)
{
    ForEachPicture(editor, [&](LONG place, SIZEL size, HENHMETAFILE metafile) {
        if (place != at && place != at - 1)
            return true;
        found.Place = place;
        found.Shown = {MulDiv(size.cx, TwipsPerInch, HimetricPerInch), MulDiv(size.cy, TwipsPerInch, HimetricPerInch)};
        found.Metafile.Handle = CopyEnhMetaFileA(metafile, nullptr);
        return false;
    });
    // A failed copy counts as no picture, so callers can rely on a valid handle.
    return found.Place >= 0 && found.Metafile.Handle;
}

LONG Caret(HWND editor)
{
    CHARRANGE selection{};
    SendMessageA(editor, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    return selection.cpMin;
}

// Allows for rounding between units: 1 percent of the larger value, but at least 2. So 6000 and
// 6050 are near, 50 being within 60.
bool Near(LONG a, LONG b)
{
    return std::abs(a - b) <= std::max<LONG>(2, std::max(std::abs(a), std::abs(b)) / 100);
}

// The mode isn't stored but worked out from the sizes. Own size is tested first because it would
// pass the proportional test too.
LRESULT PictureSize(THighEditControl& control)
{
    TPictureAt picture;
    if (!FindPicture(control.Editor, Caret(control.Editor), picture))
        return -1;
    const SIZE own = OwnSizeTwips(picture.Metafile.Handle);
    const SIZE shown = picture.Shown;
    if (Near(shown.cx, own.cx) && Near(shown.cy, own.cy))
        return HEPICTURE_OWNSIZE;
    // Scales the shown height back to the own width: 4680 * 12000 / 9360 gives 6000, the own
    // height of a 12000 by 6000 picture. The product is taken in 64 bits as it can exceed a LONG.
    if (Near(LONG(std::int64_t(shown.cy) * own.cx / std::max<LONG>(shown.cx, 1)), own.cy))
        return HEPICTURE_PROPORTIONAL;
    return HEPICTURE_FITTED;
}

// The picture is put in again in its new size.
BOOL SetPictureSize(THighEditControl& control, WPARAM mode)
{
    TPictureAt picture;
    if (mode > HEPICTURE_PROPORTIONAL || !FindPicture(control.Editor, Caret(control.Editor), picture)) {
        Notify(control, HEN_NOSELECTION);
        return FALSE;
    }
    // Starts from the metafile's own size, not the shown one, so repeated changes don't add up.
    const SIZE shown = SizeInMode(control, OwnSizeTwips(picture.Metafile.Handle), mode);
    // Selects the picture's one character, which the streamed copy then replaces.
    CHARRANGE place{picture.Place, picture.Place + 1};
    SendMessageA(control.Editor, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&place));
    StreamInRtf(control.Editor, PictureRtf(picture.Metafile.Handle, shown), SFF_SELECTION);
    // The caret goes right before the picture, where the next size message finds it again.
    place.cpMax = place.cpMin;
    SendMessageA(control.Editor, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&place));
    SendMessageA(control.Editor, EM_SETMODIFY, TRUE, 0);
    return TRUE;
}

} // namespace

void PaintPictures(HWND editor, bool framesOnly)
{
    HDC dc = GetDC(editor);
    RECT visible{};
    GetClientRect(editor, &visible);
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    ForEachPicture(editor, [&](LONG place, SIZEL size, HENHMETAFILE metafile) {
        POINTL at{};
        // This form of the message writes the point through wParam and takes the character index
        // in lParam.
        SendMessageA(editor, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), place);
        const RECT box{at.x, at.y, at.x + MulDiv(size.cx, dpiX, HimetricPerInch),
                       at.y + MulDiv(size.cy, dpiY, HimetricPerInch)};
        RECT shown{};
        // Pictures wholly outside the client area are skipped.
        if (IntersectRect(&shown, &box, &visible)) {
            if (framesOnly) {
                FrameRect(dc, &box, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
            } else {
                PlayEnhMetaFile(dc, metafile, &box);
            }
        }
        // Unlike FindPicture, painting goes on to the last picture.
        return true;
    });
    ReleaseDC(editor, dc);
}

bool IsPictureAt(HWND editor, LONG at)
{
    TPictureAt picture;
    return FindPicture(editor, at, picture) && (picture.Place == at || picture.Place == at - 1);
}

// An empty result means the message isn't about pictures, which differs from a handled one that
// answers FALSE. For inserts lp is the path; for HEM_SETPICTURESIZE wp is the mode.
std::optional<LRESULT> HandlePictureMessage(THighEditControl& control, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case HEM_INSERTBMP:
    case HEM_INSERTPCX:
    case HEM_INSERTGIF:
    case HEM_INSERTTIF:
    case HEM_INSERTTGA:
    case HEM_INSERTWMF:
        return InsertPicture(control, msg, reinterpret_cast<const char*>(lp));
    case HEM_GETPICTURESIZE:
        return PictureSize(control);
    case HEM_SETPICTURESIZE:
        return SetPictureSize(control, wp);
    }
    return std::nullopt;
}
