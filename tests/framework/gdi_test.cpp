// Drawing objects and device contexts: who deletes which handle, what a
// device context gets back, and the stored font record against LOGFONT.
#include <gtest/gtest.h>

#include "framework/DC.h"

#include <cstring>

namespace {

TEST(Gdi, TheFontRecordAndTheLogicalFontCarryTheSameValues)
{
    // The memcmp below compares the whole record, including fields not set here and the bytes
    // behind the face name's terminator. The default constructor must therefore leave nothing
    // undefined.
    TLogFont record;
    record.lfHeight = -13;
    record.lfWeight = 700;
    record.lfItalic = 1;
    record.lfCharSet = ANSI_CHARSET;
    record.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    record.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    std::strcpy(record.lfFaceName, "Courier New");
    const LOGFONTA font = ToLOGFONT(record);
    EXPECT_EQ(font.lfHeight, -13);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_STREQ(font.lfFaceName, "Courier New");
    const TLogFont back = FromLOGFONT(font);
    EXPECT_EQ(std::memcmp(&back, &record, sizeof record), 0);

    // The record keeps 16-bit sizes: larger ones are clamped, not wrapped.
    LOGFONTA huge{};
    huge.lfHeight = -40000;
    huge.lfWidth = 70000;
    // Wrapping to 16 bits would turn -40000 into 25536 and 70000 into 4464, which look like valid
    // sizes. Clamping gives the nearest limits instead.
    EXPECT_EQ(FromLOGFONT(huge).lfHeight, -32768);
    EXPECT_EQ(FromLOGFONT(huge).lfWidth, 32767);

    // A face of 31 characters and its terminator fill the field exactly.
    std::memset(record.lfFaceName, 'A', sizeof record.lfFaceName);
    // After the memset the record's name has no terminator at all. The conversion must add one
    // itself and drops the last letter for it.
    EXPECT_EQ(std::strlen(ToLOGFONT(record).lfFaceName), 31u);
}

TEST(Gdi, ObjectsDeleteOnlyTheHandlesTheyMade)
{
    // Declared outside the block so that the bare handle can still be examined after the TFont
    // that made it is gone.
    HFONT kept;
    {
        TFont owned(ToLOGFONT(TLogFont{-13, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"}));
        kept = owned.GetHandle();
        EXPECT_EQ(GetObjectType(kept), DWORD(OBJ_FONT));
        EXPECT_STREQ(owned.GetLogFont().lfFaceName, "Arial");
    }
    EXPECT_EQ(GetObjectType(kept), 0u) << "deleted with its object";

    LOGFONTA font{};
    font.lfHeight = -12;
    kept = CreateFontIndirectA(&font);
    { TFont borrowed(kept); }
    EXPECT_EQ(GetObjectType(kept), DWORD(OBJ_FONT)) << "a borrowed handle stays";
    // The TFont built from an existing handle did not take it over, so whoever created the font
    // still has to delete it.
    DeleteObject(kept);
}

TEST(Gdi, AMemoryDeviceContextGetsItsOwnObjectsBack)
{
    TClientDC screen(nullptr);
    TMemoryDC memory(&screen);
    TBitmap bitmap(screen, 10, 10);
    ASSERT_TRUE(bitmap.IsValid());
    EXPECT_EQ(bitmap.Width(), 10);
    // A new memory device context already holds a small default bitmap. Its handle is noted before
    // the first selection, to compare with what RestoreObjects puts back.
    const HGDIOBJ original = GetCurrentObject(memory, OBJ_BITMAP);
    memory.SelectObject(bitmap);
    memory.FillRect(TRect(0, 0, 10, 10), TBrush(RGB(255, 0, 0)));
    EXPECT_EQ(GetPixel(memory, 5, 5), RGB(255, 0, 0));

    TMemoryDC copy(&screen);
    TBitmap target(screen, 10, 10);
    copy.SelectObject(target);
    EXPECT_TRUE(copy.BitBlt(TRect(0, 0, 10, 10), memory, TPoint(0, 0)));
    // Pixel (9, 9) is the last one of the 10 by 10 bitmap, so the copy must have covered the full
    // rectangle.
    EXPECT_EQ(GetPixel(copy, 9, 9), RGB(255, 0, 0));

    memory.RestoreObjects();
    EXPECT_EQ(GetCurrentObject(memory, OBJ_BITMAP), original);
}

TEST(Gdi, BitmapsFromResourcesAndPalettes)
{
    // A null module name means the running program, so the bitmap comes from the resources linked
    // into the test itself.
    TBitmap button(GetModuleHandleA(nullptr), 24331);
    EXPECT_EQ(button.Width(), 16);
    EXPECT_EQ(button.Height(), 15);
    TBitmap missing(GetModuleHandleA(nullptr), 4711);
    // A missing resource gives an invalid object with width 0, and the caller has to ask IsValid.
    EXPECT_FALSE(missing.IsValid());
    EXPECT_EQ(missing.Width(), 0);

    PALETTEENTRY entries[256] = {};
    for (int i = 0; i < 256; ++i)
        entries[i] = PALETTEENTRY{BYTE(i), BYTE(i), BYTE(i), 0};
    EXPECT_EQ(TPalette(entries, 16).GetNumEntries(), 16);
    EXPECT_EQ(TPalette(entries, 256).GetNumEntries(), 256);
    EXPECT_FALSE(TPalette(entries, 0).IsValid());
    // The array has just 256 entries, so a count of 257 must be refused before any entry is read.
    // The accepted counts end at 256, and 0 is refused too.
    EXPECT_FALSE(TPalette(entries, 257).IsValid()) << "more than a palette holds";
}

} // namespace
