/*
 * Tests of NViewLib: PictureKind's extension rule, the message shown when the library is missing,
 * loads compared with ImageMagick's own decoding, JPEG saving, and the refusal of files that are
 * truncated, oversized or inconsistent. Most tests use NViewLibFixture. They install the built
 * library into the temporary machine's system folder only when they need it, and they make their
 * pictures with the outside tool, skipping when it is absent. Each fixture is patched in place at
 * known header offsets with PutWord and written to a host path. It is then loaded through its
 * Windows path, the way the program would open it.
 */
#include "pictures/NViewLib.h"

#include "pictures/Imager.h"
#include "platform/rtl/FileRoutines.h"
#include "tests/pictures/NViewLibTestSupport.h"

#include <fstream>
#include <iterator>

using namespace nviewlib_test;

namespace {

// Reads each pixel through the canvas, row by row and left to right. The comparisons assume the
// other list is in the same order.
std::vector<COLORREF> PixelsOf(TBitmap& Bitmap)
{
    std::vector<COLORREF> Pixels;
    for (int32_t Y = 0; Y < Bitmap.Height(); ++Y)
        for (int32_t X = 0; X < Bitmap.Width(); ++X)
            Pixels.push_back(ColorToRGB(Bitmap.Canvas()->Pixels(X, Y)));
    return Pixels;
}

// The largest difference of one channel between two pixel lists of one size.
int32_t LargestDifference(const std::vector<COLORREF>& A, const std::vector<COLORREF>& B)
{
    // The loop runs over A only, so B must be at least as long. Callers assert equal sizes first.
    int32_t Largest = 0;
    for (size_t Index = 0; Index < A.size(); ++Index)
        for (int32_t Shift : {0, 8, 16})
            Largest = std::max(Largest,
                               std::abs(int32_t((A[Index] >> Shift) & 0xFF) - int32_t((B[Index] >> Shift) & 0xFF)));
    return Largest;
}

// The mean difference of the channels: a lossy copy keeps it small even where
// its chroma subsampling blurs a one-pixel line.
double MeanDifference(const std::vector<COLORREF>& A, const std::vector<COLORREF>& B)
{
    double Sum = 0;
    for (size_t Index = 0; Index < A.size(); ++Index)
        for (int32_t Shift : {0, 8, 16})
            Sum += std::abs(int32_t((A[Index] >> Shift) & 0xFF) - int32_t((B[Index] >> Shift) & 0xFF));
    // The sum covers pixels times three channels. An empty list gives 255, the worst possible
    // mean, so an empty decode never passes a comparison.
    return A.empty() ? 255 : Sum / double(A.size() * 3);
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& File)
{
    std::ifstream In(File, std::ios::binary);
    // A file that can't be opened gives an empty vector, because the stream fails before the first
    // byte.
    return {std::istreambuf_iterator<char>(In), {}};
}

void WriteBytes(const std::filesystem::path& File, const std::vector<uint8_t>& Bytes)
{
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is loaded.
    std::ofstream(File, std::ios::binary)
        .write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
}

// Writes a 16-bit field in place. at() throws rather than writing past the end. For example, 60000
// big-endian is written as EA 60.
void PutWord(std::vector<uint8_t>& Bytes, size_t Offset, uint16_t Value, bool BigEndian = false)
{
    Bytes.at(Offset) = uint8_t(BigEndian ? Value >> 8 : Value);
    Bytes.at(Offset + 1) = uint8_t(BigEndian ? Value : Value >> 8);
}

// The offset of a JPEG's frame header (SOF0..SOF2) after its marker.
size_t JpegFrameHeader(const std::vector<uint8_t>& Bytes)
{
    // The search starts after the two-byte start marker. The returned offset points at the segment
    // length: precision follows at +2, height at +3 and width at +5. A result of 0 means no frame
    // header was found.
    for (size_t Index = 2; Index + 1 < Bytes.size(); ++Index)
        if (Bytes[Index] == 0xFF && Bytes[Index + 1] >= 0xC0 && Bytes[Index + 1] <= 0xC2)
            return Index + 2;
    return 0;
}

std::vector<std::string> FilesIn(const std::filesystem::path& Folder)
{
    std::vector<std::string> Names;
    // Only the names are kept. Tests use the list to check that a folder holds no leftover files.
    for (const auto& Entry : std::filesystem::directory_iterator(Folder))
        Names.push_back(Entry.path().filename().string());
    return Names;
}

} // namespace

TEST(PictureKindTest, NamesTheKindOfTheTextAfterTheLastDot)
{
    const struct {
        const char* FileName;
        TPictureKind Kind;
    } Cases[] = {
        {"C:\\pics\\cover.jpg", pkJPG},
        {"cover.GIF", pkGIF},
        {"a.Jif", pkJIF},
        {"a.bmp", pkBMP},
        {"a.dib", pkDIB},
        {"a.rle", pkRLE},
        {"a.tga", pkTGA},
        {"a.pcx", pkPCX},
        {"C:\\x\\cover.final.jpg", pkJPG},
        {"archive.tar.Pcx", pkPCX},
        {"C:\\pics\\nodot", pkUnknown},
        {"ends.", pkUnknown},
        {"a.jpeg", pkUnknown},
        {"C:\\dir.jpg\\file", pkUnknown},
        {"", pkUnknown},
        {"jpg", pkJPG},
    };
    // The kind comes from the text after the last dot, in any case. A dot in a folder name doesn't
    // count, and a trailing dot or an unlisted extension gives pkUnknown.
    for (const auto& Case : Cases)
        EXPECT_EQ(PictureKind(Case.FileName), Case.Kind) << Case.FileName;
}

// A program whose first kernel object is the library: its exit procedure
// runs while the handle table still holds the library. The test runs in a
// process of its own, started afresh.
TEST(NViewLibExitTest, AProgramWhoseFirstHandleIsTheLibraryEndsCleanly)
{
    // In the threadsafe style the child runs the test binary from the start, so no state from
    // earlier tests is present.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // FreeNViewLib is never called in the child, so the library is still bound when std::exit runs
    // its exit procedures.
    EXPECT_EXIT(
        {
            {
                TTemporaryMachine Machine;
                InstallLibrary();
                LoadNViewLib();
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(NViewLibFixture, AMissingLibraryIsReportedOncePerCallAndBoundAtALaterUse)
{
    REQUIRE_TOOL(outside_tool::Available(), "ImageMagick");
    ASSERT_TRUE(MakePicture(HostPath("C:\\cover.bmp"), 8, 6, "BMP3:"));
    // Two answers are scripted, one for each failed load. Pending 0 shows that each call showed
    // the message exactly once.
    User.Answer(MissingCaption, MissingText, mrOk).Answer(MissingCaption, MissingText, mrOk);
    EXPECT_EQ(LoadPicture("C:\\cover.bmp", 0), nullptr);
    EXPECT_EQ(LoadPicture("C:\\cover.bmp", 0), nullptr);
    EXPECT_EQ(User.Pending(), 0u);

    InstallLibrary();
    // Once installed, the library is bound at this next use. Shown stays at two, so this load
    // shows no further message.
    const auto Bitmap = LoadPicture("C:\\cover.bmp", 0);
    ASSERT_NE(Bitmap, nullptr);
    EXPECT_EQ(Bitmap->Width(), 8);
    EXPECT_EQ(User.Shown().size(), 2u);
}

TEST_F(NViewLibFixture, AnEmptyNameLoadsAndSavesNothingWithoutBinding)
{
    TPicture Picture;
    // An empty name returns before the library is looked for, so no message is shown even though
    // the library is missing.
    EXPECT_EQ(LoadPicture("", 0), nullptr);
    EXPECT_EQ(SavePictureAsJPG(80, "", &Picture), 0);
    EXPECT_TRUE(User.Shown().empty());
}

TEST_F(NViewLibFixture, SavingAsJpegWithoutTheLibraryWritesNothingAndLeavesNoFile)
{
    TSmartImage Image(nullptr);
    Image.Picture()->Bitmap()->SetSize(10, 10);
    User.Answer(MissingCaption, MissingText, mrOk);
    Image.SaveToFile("C:\\pics.jpg");
    EXPECT_EQ(User.Pending(), 0u);
    EXPECT_FALSE(FileExists("C:\\pics.jpg"));
    EXPECT_FALSE(FileExists("C:\\$N$VIEW$.BMP"));
    EXPECT_TRUE(FilesIn(HostPath("C:\\WINDOWS\\TEMP")).empty());
}

// Every kind the library reads, made by ImageMagick and compared with its
// own decoding of the same file (JPEG within rounding of the IDCT).
TEST_F(NViewLibFixture, LoadsEveryKindAsImageMagickDecodesIt)
{
    REQUIRE_TOOL(outside_tool::Available(), "ImageMagick");
    InstallLibrary();
    const struct {
        const char* Name;
        const char* Options;
        int32_t Tolerance;
    } Cases[] = {
        {"C:\\p\\cover.jpg", "-quality 90", 3},
        {"C:\\p\\cover.jif", "-quality 75 JPEG:", 3},
        {"C:\\p\\cover.gif", "", 0},
        {"C:\\p\\cover.bmp", "BMP3:", 0},
        {"C:\\p\\cover.dib", "-type Palette BMP3:", 0},
        {"C:\\p\\cover.rle", "-type Palette -compress RLE BMP3:", 0},
        // ImageMagick flags the rows it writes by their orientation only when
        // told it: a default TGA of its own says bottom-up over top-down rows.
        {"C:\\p\\cover.tga", "-orient TopLeft", 0},
        {"C:\\p\\packed.tga", "-orient TopLeft -compress RLE", 0},
        {"C:\\p\\cover.pcx", "", 0},
        {"C:\\p\\indexed.pcx", "-type Palette", 0},
    };
    std::filesystem::create_directories(HostPath("C:\\p"));
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const auto File = HostPath(Case.Name);
        ASSERT_TRUE(MakePicture(File, 37, 23, Case.Options));
        // Confirms that ImageMagick really compressed the file, so this case exercises run-length
        // decoding and not a plain bitmap.
        if (std::string(Case.Name).ends_with(".rle")) {
            ASSERT_EQ(outside_tool::Identify(File, "%C"), "RLE");
        }
        const auto Bitmap = LoadPicture(Case.Name, 0);
        ASSERT_NE(Bitmap, nullptr);
        ASSERT_EQ(Bitmap->Width(), 37);
        ASSERT_EQ(Bitmap->Height(), 23);
        const auto Expected = outside_tool::Pixels(File);
        const auto Loaded = PixelsOf(*Bitmap);
        ASSERT_EQ(Loaded.size(), Expected.size());
        // Every kind except JPEG must match exactly. JPEG may differ by up to 3 in a channel.
        EXPECT_LE(LargestDifference(Loaded, Expected), Case.Tolerance);
    }
    EXPECT_TRUE(User.Shown().empty());
}

// A file of each kind cut short, and one declaring a huge size: no bitmap,
// no crash, no allocation of the declared size.
TEST_F(NViewLibFixture, HostileFilesGiveNoBitmap)
{
    REQUIRE_TOOL(outside_tool::Available(), "ImageMagick");
    InstallLibrary();
    const struct {
        const char* Extension;
        const char* Options;
        std::function<void(std::vector<uint8_t>&)> Enlarge;
    } Cases[] = {
        {"jpg", "",
         [](auto& B) {
             // Sets both the height and the width of the frame header to 60000.
             PutWord(B, JpegFrameHeader(B) + 3, 60000, true);
             PutWord(B, JpegFrameHeader(B) + 5, 60000, true);
         }},
        {"gif", "",
         [](auto& B) {
             // The GIF logical screen width and height, at offsets 6 and 8.
             PutWord(B, 6, 65535);
             PutWord(B, 8, 65535);
         }},
        {"bmp", "BMP3:",
         [](auto& B) {
             // These are the low words of the 32-bit BMP width and height. The high words, zero
             // for a 30 x 20 file, are left as written.
             PutWord(B, 18, 60000);
             PutWord(B, 22, 60000);
         }},
        {"rle", "-type Palette -compress RLE BMP3:",
         [](auto& B) {
             PutWord(B, 18, 60000);
             PutWord(B, 22, 60000);
         }},
        {"tga", "",
         [](auto& B) {
             // The TGA width and height follow the 12 bytes of type, colour map and origin fields.
             PutWord(B, 12, 65535);
             PutWord(B, 14, 65535);
         }},
        {"pcx", "",
         [](auto& B) {
             // Xmax and Ymax of the PCX window, so the size becomes 65535 x 65535.
             PutWord(B, 8, 65534);
             PutWord(B, 10, 65534);
         }},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Extension);
        const std::string Good = std::string("C:\\good.") + Case.Extension;
        ASSERT_TRUE(MakePicture(HostPath(Good), 30, 20, Case.Options));
        const auto Bytes = ReadBytes(HostPath(Good));

        std::vector<uint8_t> Huge = Bytes;
        Case.Enlarge(Huge);
        const std::string HugeName = std::string("C:\\huge.") + Case.Extension;
        WriteBytes(HostPath(HugeName), Huge);
        EXPECT_EQ(LoadPicture(HugeName, 0), nullptr);

        // The cuts leave an empty file, a bare piece of header, and half the data. A cut file may
        // still load, but then only at its true size.
        for (size_t Length : {size_t(0), size_t(10), Bytes.size() / 2}) {
            const std::string CutName = std::string("C:\\cut.") + Case.Extension;
            WriteBytes(HostPath(CutName), std::vector<uint8_t>(Bytes.begin(), Bytes.begin() + std::ptrdiff_t(Length)));
            const auto Cut = LoadPicture(CutName, 0);
            if (Cut) {
                EXPECT_EQ(Cut->Width(), 30) << "a picture cut at " << Length << " keeps its size";
            }
        }
    }
}

// Little-endian fields appended to a file being built.
void Append(std::vector<uint8_t>& Bytes, uint32_t Value, int32_t Size)
{
    // Writes the low Size bytes, lowest first. For example, 1078 in four bytes is written as 36 04
    // 00 00.
    for (int32_t Index = 0; Index < Size; ++Index)
        Bytes.push_back(uint8_t(Value >> (8 * Index)));
}

// An RLE8 bitmap of the size whose data are 200 runs of 255 pixels.
std::vector<uint8_t> RunLengthBitmap(int32_t Width, int32_t Height)
{
    std::vector<uint8_t> Runs;
    for (int32_t Run = 0; Run < 200; ++Run)
        Runs.insert(Runs.end(), {255, 1});
    Runs.insert(Runs.end(), {0, 1});
    std::vector<uint8_t> Bytes{'B', 'M'};
    // The 14-byte file header, the 40-byte info header, and 256 palette entries of 4 bytes. The
    // pixel data start at this offset.
    const uint32_t Bits = 14 + 40 + 1024;
    Append(Bytes, Bits + uint32_t(Runs.size()), 4);
    Append(Bytes, 0, 4);
    Append(Bytes, Bits, 4);
    for (uint32_t Field : {40u, uint32_t(Width), uint32_t(Height)})
        Append(Bytes, Field, 4);
    Append(Bytes, 1, 2);
    Append(Bytes, 8, 2);
    // Compression 1 (RLE8), the size of the run data, two zero resolutions, 256 colours used and 0
    // important.
    for (uint32_t Field : {1u, uint32_t(Runs.size()), 0u, 0u, 256u, 0u})
        Append(Bytes, Field, 4);
    // The palette is filled with 0x80 bytes up to the data offset.
    Bytes.resize(Bits, 0x80);
    Bytes.insert(Bytes.end(), Runs.begin(), Runs.end());
    return Bytes;
}

// A 24-bit TGA header of the type (2 plain, 10 run-length) and size, then
// the data bytes.
std::vector<uint8_t> Targa(uint8_t Type, int32_t Width, int32_t Height, size_t Data)
{
    std::vector<uint8_t> Bytes{0, 0, Type, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Append(Bytes, uint32_t(Width), 2);
    Append(Bytes, uint32_t(Height), 2);
    // 24 bits per pixel; the 0x20 descriptor bit marks the rows as stored top-down.
    Bytes.insert(Bytes.end(), {24, 0x20});
    for (size_t Index = 0; Index < Data; ++Index)
        Bytes.push_back(Index % 4 == 0 ? 0xFF : 0x40); // run packets of 128 pixels
    return Bytes;
}

// Sizes within the largest bitmap whose data can't fill them: refused before
// anything of that size is allocated, by the library and the picture class
// alike, while the same data under a size they can fill load.
TEST_F(NViewLibFixture, APictureLargerThanItsDataCanFillIsRefused)
{
    REQUIRE_TOOL(outside_tool::Available(), "ImageMagick");
    InstallLibrary();
    ASSERT_TRUE(MakePicture(HostPath("C:\\small.jpg"), 30, 20));
    const auto Jpeg = ReadBytes(HostPath("C:\\small.jpg"));
    const auto JpegOf = [&](uint16_t Width, uint16_t Height) {
        auto Bytes = Jpeg;
        PutWord(Bytes, JpegFrameHeader(Bytes) + 3, Height, true);
        PutWord(Bytes, JpegFrameHeader(Bytes) + 5, Width, true);
        return Bytes;
    };
    const struct {
        const char* Name;
        std::vector<uint8_t> Bytes;
        bool Loads;
    } Cases[] = {
        {"C:\\runs.rle", RunLengthBitmap(32260, 2051), false},
        {"C:\\fits.rle", RunLengthBitmap(300, 100), true},
        {"C:\\runs.tga", Targa(10, 8000, 8000, 4), false},
        {"C:\\fits.tga", Targa(10, 16, 16, 8), true},
        {"C:\\short.tga", Targa(2, 100, 100, 1000), false},
        {"C:\\big.jpg", JpegOf(8000, 8000), false},
        {"C:\\fits.jpg", JpegOf(32, 24), true},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        WriteBytes(HostPath(Case.Name), Case.Bytes);
        EXPECT_EQ(LoadPicture(Case.Name, 0) != nullptr, Case.Loads);
        // For RLE files, the picture class's own bitmap loader is checked too. It refuses by
        // throwing EInvalidGraphic.
        if (PictureKind(Case.Name) == pkRLE) {
            TPicture Picture;
            bool Loaded = true;
            try {
                Picture.Bitmap()->LoadFromFile(Case.Name);
            } catch (const EInvalidGraphic&) {
                Loaded = false;
            }
            EXPECT_EQ(Loaded, Case.Loads) << "the picture class";
        }
    }
}

// A PCX line holds bytes-per-line bytes for each plane: a header whose planes
// or line length disagree with its width is refused before the file is
// decoded (a negative line length once asked for an allocation of 2^64 - 36).
TEST_F(NViewLibFixture, APcxHeaderWhoseLinesDisagreeWithItsWidthIsRefused)
{
    REQUIRE_TOOL(outside_tool::Available(), "ImageMagick");
    InstallLibrary();
    ASSERT_TRUE(MakePicture(HostPath("C:\\good.pcx"), 30, 20));
    const auto Good = ReadBytes(HostPath("C:\\good.pcx"));
    // Byte 65 holds the plane count and bytes 66 and 67 the bytes per line. ImageMagick writes
    // three planes of 30 bytes for the 30-wide picture.
    ASSERT_EQ(Good[65], 3) << "three planes of 8 bits";
    const struct {
        const char* Name;
        uint8_t Planes;
        uint16_t BytesPerLine;
        bool Loads;
    } Cases[] = {
        {"as written", 3, 30, true},
        {"negative line length", 3, 0xFFF4, false},
        {"no line", 3, 0, false},
        {"lines shorter than the width", 3, 29, false},
        {"lines far longer than the width", 3, 0x7FFF, false},
        {"no planes", 0, 30, false},
        {"five planes", 5, 30, false},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        auto Bytes = Good;
        Bytes[65] = Case.Planes;
        PutWord(Bytes, 66, Case.BytesPerLine);
        WriteBytes(HostPath("C:\\case.pcx"), Bytes);
        EXPECT_EQ(LoadPicture("C:\\case.pcx", 0) != nullptr, Case.Loads);
    }
}

TEST_F(NViewLibFixture, SavesAJpegOfTheQualityAndRemovesItsTemporaryFile)
{
    REQUIRE_TOOL(outside_tool::Available(), "ImageMagick");
    InstallLibrary();
    std::filesystem::create_directories(HostPath("C:\\out"));
    // A file of this name already in the target folder must survive the save with its 4 bytes, so
    // the save must not use this path for its temporary bitmap.
    WriteBytes(HostPath("C:\\out\\$N$VIEW$.BMP"), {'k', 'e', 'e', 'p'});
    ASSERT_TRUE(MakePicture(HostPath("C:\\source.gif"), 40, 30));
    TSmartImage Image(nullptr);
    Image.Picture()->LoadFromFile("C:\\source.gif");

    Image.SaveToFile("C:\\out\\cover.jpg");

    const auto Saved = HostPath("C:\\out\\cover.jpg");
    // No quality is given to SaveToFile, so the identified quality of 80 is the one the control
    // chose itself.
    EXPECT_EQ(outside_tool::Identify(Saved, "%m %w %h %Q"), "JPEG 40 30 80");
    // As close to the source as ImageMagick's own JPEG of that quality.
    const auto Source = outside_tool::Pixels(HostPath("C:\\source.gif"));
    ASSERT_TRUE(outside_tool::Convert(HostPath("C:\\source.gif"), "-quality 80", HostPath("C:\\judge.jpg").string()));
    // The mean, rather than the largest difference, is compared, so chroma blur on the lime line
    // doesn't fail the test. The saved file may be at most 1 worse than ImageMagick's own.
    EXPECT_LE(MeanDifference(outside_tool::Pixels(Saved), Source),
              MeanDifference(outside_tool::Pixels(HostPath("C:\\judge.jpg")), Source) + 1.0);
    EXPECT_EQ(ReadBytes(HostPath("C:\\out\\$N$VIEW$.BMP")).size(), 4u);
    EXPECT_TRUE(FilesIn(HostPath("C:\\WINDOWS\\TEMP")).empty());
    TPicture Picture;
    Picture.Assign(Image.Picture());
    // Saving into a folder that doesn't exist returns 0, and it must leave no temporary file
    // behind.
    EXPECT_EQ(SavePictureAsJPG(50, "C:\\no such folder\\cover.jpg", &Picture), 0);
    EXPECT_TRUE(FilesIn(HostPath("C:\\WINDOWS\\TEMP")).empty());
}
