/*
 * Checks the cursor calls. Standard cursors loaded by id are shared handles that SetCursor swaps
 * and DestroyCursor refuses. Cursors loaded from a registered module's RT_CURSOR resources carry
 * their hot spot, size and image bytes, and can be destroyed. CursorFile builds a minimal cursor
 * file whose type, image size and hot spot x can each be varied to make it malformed.
 */
#include "platform/win/user/Cursors.h"

#include "platform/win/kernel/LastError.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The handle under which the test module's resources are registered.
constexpr HINSTANCE kModule = 0x00700000;

// A .cur file of one 16 x 16 image with its hot spot at (3, 5); the image
// bytes are only a header's worth of zeros, which is all the directory checks.
std::vector<uint8_t> CursorFile(uint16_t type = 2, uint32_t imageSize = 40, uint16_t hotX = 3)
{
    std::vector<uint8_t> file = {0,
                                 0,
                                 uint8_t(type),
                                 0,
                                 1,
                                 0, // directory
                                 16,
                                 16,
                                 0,
                                 0,
                                 uint8_t(hotX),
                                 0,
                                 5,
                                 0, // size, hot spot
                                 uint8_t(imageSize),
                                 0,
                                 0,
                                 0,
                                 22,
                                 0,
                                 0,
                                 0}; // bytes, offset
    // Resizing pads with zeros to 62 bytes: the 22 before the image and 40 for it. The default
    // imageSize therefore ends exactly at the end of the file, while 200 runs past it.
    file.resize(22 + 40);
    return file;
}

class CursorsTest : public ::testing::Test {
protected:
    // Unregistering the module keeps one test's resources from being found in the next.
    ~CursorsTest() override { UnregisterResourceModule(kModule); }
    TTemporaryMachine machine;
};

TEST_F(CursorsTest, StandardCursorsAreSharedAndUnknownOnesRefused)
{
    HCURSOR arrow = LoadCursorA(0, IDC_ARROW);
    EXPECT_NE(arrow, 0u);
    // Loading a standard cursor again gives the same handle, and such a shared handle cannot be
    // destroyed.
    EXPECT_EQ(LoadCursorA(0, IDC_ARROW), arrow);
    EXPECT_NE(LoadCursorA(0, IDC_WAIT), arrow);
    EXPECT_EQ(detail::CursorImage(arrow)->standard, IDC_ARROW);
    EXPECT_EQ(LoadCursorA(0, 32649), 0u) << "no hand among Windows 95's cursors";
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
    EXPECT_FALSE(DestroyCursor(arrow));
    HCURSOR previous = SetCursor(arrow);
    // SetCursor returns the cursor it replaces. An unknown handle leaves the current cursor in
    // place and still returns it.
    EXPECT_EQ(SetCursor(LoadCursorA(0, IDC_WAIT)), arrow);
    EXPECT_EQ(GetCursor(), LoadCursorA(0, IDC_WAIT));
    EXPECT_EQ(SetCursor(12345), LoadCursorA(0, IDC_WAIT)) << "an unknown cursor changes nothing";
    EXPECT_EQ(GetCursor(), LoadCursorA(0, IDC_WAIT));
    SetCursor(previous);
}

TEST_F(CursorsTest, CursorResourcesLoadWithTheirHotSpot)
{
    static const std::vector<uint8_t> good = CursorFile();
    static const std::vector<uint8_t> bad = CursorFile(1);
    RegisterResourceModule(kModule, {{RT_CURSOR, "HANDPOINTER", good}, {RT_CURSOR, "BROKEN", bad}});
    // The resource name matches without regard to case.
    HCURSOR hand = LoadCursorA(kModule, "handpointer");
    ASSERT_NE(hand, 0u);
    std::optional<TCursorImage> image = detail::CursorImage(hand);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->hotSpot.x, 3);
    EXPECT_EQ(image->hotSpot.y, 5);
    EXPECT_EQ(image->size.cx, 16);
    EXPECT_EQ(image->bitmap.size(), 40u);
    // A file of type 1 is refused with ERROR_INVALID_DATA; a missing name also gives no cursor.
    EXPECT_EQ(LoadCursorA(kModule, "BROKEN"), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
    EXPECT_EQ(LoadCursorA(kModule, "MISSING"), 0u);
    // After DestroyCursor the handle no longer has an image.
    EXPECT_TRUE(DestroyCursor(hand));
    EXPECT_FALSE(detail::CursorImage(hand));
}

TEST_F(CursorsTest, MalformedCursorFilesAreRefused)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
    };
    std::vector<uint8_t> cut = CursorFile();
    // Ten bytes end the file inside its directory.
    cut.resize(10);
    Case cases[] = {
        {"an icon file", CursorFile(1)},
        {"image past the end", CursorFile(2, 200)},
        {"image smaller than a header", CursorFile(2, 8)},
        {"hot spot outside", CursorFile(2, 40, 16)},
        {"cut directory", cut},
    };
    // Each case changes one thing from CursorFile's defaults. A hot spot at x 16 lies outside the
    // 16-wide image, and 8 bytes is too small for an image header.
    for (const Case& test : cases)
        EXPECT_FALSE(detail::ParseCursorFile(test.file)) << test.name;
    EXPECT_TRUE(detail::ParseCursorFile(CursorFile()));
}

} // namespace
