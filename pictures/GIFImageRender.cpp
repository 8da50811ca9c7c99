/*
 * Turns a frame's colour indices into an 8-bit bitmap and a monochrome transparency mask.
 * RenderRows runs the shared loop: it builds the bitmap through NewFrameBitmap, hands each row's
 * scan line and a TMaskBuilder to a row maker from top to bottom, and finishes the mask.
 * RenderPlain's maker copies indices as they are. RenderDithered's maker maps colours to the 6×6×6
 * cube, and its per-component TErrorRows persist across row calls, so rows must come in order.
 */
#include "pictures/GIFImageRender.h"

#include "pictures/GIFImageColorMap.h"
#include "pictures/GIFImageFrame.h"
#include "pictures/GIFImageItems.h"
#include "platform/win/gdi/GdiObjects.h"

#include <array>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr int32_t CubeSteps = 6;
constexpr int32_t CubeStep = 51;
constexpr int32_t ProgressRows = 32;
// Errors are kept in 1024ths.
constexpr int32_t ErrorScale = 1024;

// A bitmap of the frame's size, 8 bits per pixel, with a copy of Palette.
std::unique_ptr<TBitmap> NewFrameBitmap(const TGIFSubImage& Frame, HPALETTE Palette)
{
    detail::CheckBitmapSize(Frame.Width(), Frame.Height());
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf8bit);
    if (Palette)
        bitmap->SetPalette(Palette);
    bitmap->SetSize(Frame.Width(), Frame.Height());
    return bitmap;
}

// Mask rows of 16-bit units, the leftmost pixel in bit 7 of each byte.
class TMaskBuilder {
public:
    // Rows are padded to whole 16-bit words, as CreateBitmap expects: a width of 20 gives (35 /
    // 16) × 2 = 4 bytes per row.
    TMaskBuilder(int32_t Width, int32_t Height)
        : FWidth(Width), FHeight(Height), FStride(static_cast<size_t>((Width + 15) / 16 * 2)),
          FBits(FStride * static_cast<size_t>(Height), 0)
    {
    }

    void Set(int32_t X, int32_t Y)
    {
        // X and Y must lie inside the mask, since nothing checks them. For X = 10 the bit is in
        // byte 1, as 0x80 >> 2 = 0x20.
        FBits[static_cast<size_t>(Y) * FStride + static_cast<size_t>(X / 8)] |= static_cast<uint8_t>(0x80 >> (X % 8));
        FAny = true;
    }

    // The mask, or 0 when no pixel was set.
    HBITMAP Finish() const { return FAny ? CreateBitmap(FWidth, FHeight, 1, 1, FBits.data()) : 0; }

private:
    int32_t FWidth;
    int32_t FHeight;
    size_t FStride;
    std::vector<uint8_t> FBits;
    bool FAny = false;
};

// Nearest level, capped at 5: 128 / 51 ≈ 2.51 gives 3.
int32_t CubeLevel(int32_t Value)
{
    return std::min(static_cast<int32_t>(std::nearbyint(Value / static_cast<double>(CubeStep))), CubeSteps - 1);
}

int32_t CubeIndex(const TGIFColor& Color)
{
    // Same layout as CreateCubePalette: (255, 128, 0) gives 36 × 5 + 6 × 3 + 0 = 198.
    return CubeSteps * CubeSteps * CubeLevel(Color.Red) + CubeSteps * CubeLevel(Color.Green) + CubeLevel(Color.Blue);
}

// The error rows of one colour component: this row's and the next one's,
// with a spare entry at both ends.
class TErrorRows {
public:
    // The spare entries take writes at X = -1 and X = Width from edge pixels; This and Next shift
    // X by one.
    explicit TErrorRows(int32_t Width)
        : FThis(static_cast<size_t>(Width) + 2, 0), FNext(static_cast<size_t>(Width) + 2, 0)
    {
    }

    int32_t& This(int32_t X) { return FThis[static_cast<size_t>(X + 1)]; }
    int32_t& Next(int32_t X) { return FNext[static_cast<size_t>(X + 1)]; }

    // Called after each row: the collected next-row error becomes current, and a fresh zeroed row
    // follows.
    void NextRow()
    {
        std::swap(FThis, FNext);
        std::fill(FNext.begin(), FNext.end(), 0);
    }

    // The cube level of Color plus this pixel's error; the level's error goes
    // 7/16 ahead, 3/16 behind below, 5/16 below and 1/16 ahead below.
    int32_t Diffuse(int32_t Color, int32_t X, int32_t Ahead)
    {
        // Errors are read back in whole units. For Color 100 with no error, the level is 2 (100 /
        // 51 ≈ 1.96) and the error is (100 − 102) × 1024 = −2048, spreading −896, −384, −640 and
        // −128.
        const int32_t value = Color + This(X) / ErrorScale;
        const int32_t level = CubeLevel(value);
        const int32_t error = (value - level * CubeStep) * ErrorScale;
        This(X + Ahead) += error * 7 / 16;
        Next(X - Ahead) += error * 3 / 16;
        Next(X) += error * 5 / 16;
        Next(X + Ahead) += error / 16;
        return level;
    }

private:
    std::vector<int32_t> FThis;
    std::vector<int32_t> FNext;
};

// A bitmap of the frame's rows, each made by MakeRow into its scan line,
// marking transparent pixels in the mask.
template <typename RowMaker>
detail::TGIFRendering RenderRows(const TGIFSubImage& Frame, HPALETTE Palette, const detail::TRenderProgress& Progress,
                                 RowMaker MakeRow)
{
    detail::TGIFRendering result{NewFrameBitmap(Frame, Palette)};
    if (Frame.Empty())
        return result;
    TMaskBuilder mask(Frame.Width(), Frame.Height());
    for (int32_t y = 0; y < Frame.Height(); ++y) {
        if (Progress && y % ProgressRows == 0)
            Progress(y);
        MakeRow(y, result.Bitmap->ScanLine(y), mask);
    }
    result.Mask = mask.Finish();
    return result;
}

} // namespace

namespace detail {

void CheckBitmapSize(int32_t Width, int32_t Height)
{
    if (!SurfaceSizeAllowed(Width, Height))
        throw GIFException("Image is too large");
}

HPALETTE CreateCubePalette()
{
    LOGPALETTE log;
    log.palNumEntries = CubeSteps * CubeSteps * CubeSteps;
    for (int32_t i = 0; i < log.palNumEntries; ++i) {
        const auto r = static_cast<uint8_t>(i / 36 * CubeStep);
        const auto g = static_cast<uint8_t>(i / 6 % 6 * CubeStep);
        const auto b = static_cast<uint8_t>(i % 6 * CubeStep);
        log.palPalEntry[i] = PALETTEENTRY{r, g, b, 0};
    }
    return CreatePalette(&log);
}

TGIFRendering RenderPlain(const TGIFSubImage& Frame, HPALETTE Palette, int32_t MaskIndex,
                          const TRenderProgress& Progress)
{
    const auto width = static_cast<size_t>(Frame.Width());
    const TGIFPixels& pixels = Frame.Data();
    return RenderRows(Frame, Palette, Progress, [&](int32_t Y, uint8_t* Out, TMaskBuilder& Mask) {
        // The bitmap's rows start as 0, as do the pixels past the held ones.
        const size_t start = static_cast<size_t>(Y) * width;
        // Only held bytes are copied. With width 10 and 25 held bytes, row 1 gets 10, row 2 (start
        // 20) gets 5, and rows from 3 on get 0.
        const size_t held = std::min(width, pixels.Held() - std::min(pixels.Held(), start));
        if (held > 0)
            std::memcpy(Out, pixels.data() + start, held);
        // A negative MaskIndex means no transparent pixels; bytes past the held ones count as
        // index 0 here.
        if (MaskIndex >= 0)
            for (size_t x = 0; x < width; ++x)
                if ((x < held ? Out[x] : 0) == MaskIndex)
                    Mask.Set(static_cast<int32_t>(x), Y);
    });
}

TGIFRendering RenderDithered(const TGIFSubImage& Frame, TGIFColorMap& Colors, HPALETTE Palette, int32_t MaskIndex,
                             const TRenderProgress& Progress)
{
    const int32_t width = Frame.Width();
    // One TErrorRows each for red, green and blue, captured by reference so their state carries
    // from row to row.
    std::array<TErrorRows, 3> errors{TErrorRows(width), TErrorRows(width), TErrorRows(width)};
    return RenderRows(Frame, Palette, Progress, [&](int32_t Y, uint8_t* Out, TMaskBuilder& Mask) {
        // Even rows run left to right, odd rows right to left, and ahead follows that direction.
        const bool leftToRight = Y % 2 == 0;
        const int32_t ahead = leftToRight ? 1 : -1;
        for (int32_t i = 0; i < width; ++i) {
            const int32_t x = leftToRight ? i : width - 1 - i;
            const uint8_t pixel = Frame.Pixels(x, Y);
            const TGIFColor& color = Colors.Entry(pixel);
            // A transparent pixel takes its colour's nearest cube entry; the error it was carrying
            // is dropped and it adds none.
            if (pixel == MaskIndex) {
                Mask.Set(x, Y);
                Out[x] = static_cast<uint8_t>(CubeIndex(color));
                continue;
            }
            const int32_t r = errors[0].Diffuse(color.Red, x, ahead);
            const int32_t g = errors[1].Diffuse(color.Green, x, ahead);
            const int32_t b = errors[2].Diffuse(color.Blue, x, ahead);
            Out[x] = static_cast<uint8_t>(CubeSteps * CubeSteps * r + CubeSteps * g + b);
        }
        for (TErrorRows& rows : errors)
            rows.NextRow();
    });
}

bool TakePalette(HPALETTE& Kept, HPALETTE Value, TBitmap* Bitmap)
{
    // The same handle is neither deleted nor reported, because deleting it would destroy the kept
    // palette.
    if (Value == Kept)
        return false;
    if (Kept)
        DeleteObject(Kept);
    Kept = Value;
    // Kept now owns Value. The result is true only when there is a bitmap whose palette handle
    // differs from Value.
    return Bitmap && Bitmap->Palette() != Value;
}

} // namespace detail
