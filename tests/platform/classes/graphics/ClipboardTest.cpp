// The in-process clipboard: text, named formats, ownership of what is set,
// and pictures copied and pasted through it.
#include "platform/classes/graphics/Clipboard.h"
#include "platform/classes/graphics/Picture.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/kernel/GlobalMemory.h"
#include "platform/win/user/ClipboardApi.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

namespace {

class ClipboardTest : public ::testing::Test {
protected:
    // Clipboard() is shared across tests, so each test clears it on teardown. The destructor body
    // runs before members are destroyed, so the clear happens while the temporary machine still
    // exists.
    ~ClipboardTest() override { Clipboard()->Clear(); }
    TTemporaryMachine machine;
};

} // namespace

TEST_F(ClipboardTest, TextRoundTripsAndReplacesWhatWasThere)
{
    // Setting text replaces the content and leaves exactly one format. After Clear, index 0 is out
    // of range, so Formats throws EListError.
    Clipboard()->SetAsText("Track 01\r\nTrack 02");
    EXPECT_EQ(Clipboard()->AsText(), "Track 01\r\nTrack 02");
    EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
    EXPECT_EQ(Clipboard()->FormatCount(), 1);
    Clipboard()->SetAsText("");
    EXPECT_EQ(Clipboard()->AsText(), "");
    Clipboard()->Clear();
    EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
    EXPECT_EQ(Clipboard()->AsText(), "");
    EXPECT_THROW(Clipboard()->Formats(0), EListError);
}

TEST_F(ClipboardTest, NamedFormatsAreOneNumberWhateverTheCase)
{
    // Registered names share one number whatever their case. The test expects numbers at or above
    // 0xC000, and 0 for an empty name.
    const UINT gif = RegisterClipboardFormatA("GIF Image");
    EXPECT_GE(gif, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormatA("gif image"), gif);
    EXPECT_NE(RegisterClipboardFormatA("Another"), gif);
    EXPECT_EQ(RegisterClipboardFormatA(""), 0u);
    char name[5];
    // With a 5-byte buffer, the name is cut to 4 characters plus a terminator and the call returns
    // 4. Predefined formats such as CF_TEXT have no name, so the call returns 0.
    EXPECT_EQ(GetClipboardFormatNameA(gif, name, sizeof(name)), 4);
    EXPECT_STREQ(name, "GIF ");
    EXPECT_EQ(GetClipboardFormatNameA(CF_TEXT, name, sizeof(name)), 0);
}

TEST_F(ClipboardTest, TheClipboardOwnsAndFreesItsData)
{
    EXPECT_EQ(SetClipboardData(CF_BITMAP, 0), 0u) << "closed";
    const HBITMAP first = CreateBitmap(2, 2, 1, 32, nullptr);
    const HGLOBAL block = GlobalAlloc(GHND, 10);
    // Open nests: two Opens need two Closes before a raw OpenClipboard can succeed.
    Clipboard()->Open();
    Clipboard()->Open();
    EXPECT_FALSE(OpenClipboard(0)) << "held";
    SetClipboardData(CF_BITMAP, first);
    SetClipboardData(RegisterClipboardFormatA("Data"), block);
    Clipboard()->Close();
    EXPECT_FALSE(OpenClipboard(0)) << "still open once";
    Clipboard()->Close();
    // Formats lists the formats in the order they were set, so index 1 is the Data format.
    EXPECT_EQ(Clipboard()->Formats(1), RegisterClipboardFormatA("Data"));
    // Clear frees the data the clipboard was given: the bitmap object is deleted and the global
    // block reports size 0.
    Clipboard()->Clear();
    EXPECT_EQ(GetObjectType(first), 0u);
    EXPECT_EQ(GlobalSize(block), 0u);
    ASSERT_TRUE(OpenClipboard(0));
    // While a raw OpenClipboard holds the clipboard, Clipboard()->Open throws.
    EXPECT_THROW(Clipboard()->Open(), Exception);
    CloseClipboard();
}

TEST_F(ClipboardTest, PicturesCopyAndPaste)
{
    TPicture picture;
    TBitmap* bitmap = picture.Bitmap();
    bitmap->SetSize(3, 2);
    bitmap->SetPixelFormat(pf8bit);
    bitmap->Canvas()->SetPixels(2, 1, clRed);
    // Assigning an 8-bit picture puts both a bitmap and its palette on the clipboard.
    Clipboard()->Assign(&picture);
    EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
    EXPECT_TRUE(Clipboard()->HasFormat(CF_PALETTE));
    bitmap->Canvas()->SetPixels(2, 1, clBlue);

    TPicture pasted;
    pasted.Assign(Clipboard());
    ASSERT_NE(dynamic_cast<TBitmap*>(pasted.Graphic()), nullptr);
    EXPECT_EQ(pasted.Width(), 3);
    EXPECT_EQ(pasted.Bitmap()->Canvas()->Pixels(2, 1), clRed) << "the clipboard kept its own copy";
    EXPECT_EQ(pasted.Bitmap()->PixelFormat(), pf8bit);
    TBitmap direct;
    direct.Assign(Clipboard());
    EXPECT_EQ(direct.Canvas()->Pixels(2, 1), clRed);

    Clipboard()->SetAsText("no picture");
    EXPECT_THROW(pasted.Assign(Clipboard()), EInvalidGraphic);
    EXPECT_EQ(pasted.Width(), 3) << "a failed paste keeps the picture";
}
