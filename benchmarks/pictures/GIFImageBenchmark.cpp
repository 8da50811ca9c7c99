// Decoding and encoding 1024 x 768 8-bit GIFs side by side with giflib (a
// photo-like picture and flat ones), saving images of many frames and of
// frames far larger than their data, and the memory that loading many tiny
// frames takes here and in giflib.
#include "pictures/GIFImage.h"
#include "platform/rtl/Streams.h"

#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Every picture here is Width x Height bytes, row after row, so pixel (x, y) sits at y * Width +
// x; at 1024 x 768 that is 786,432 bytes.
constexpr int Width = 1024;
constexpr int Height = 768;

using TPicture = std::vector<uint8_t>;

// A photo-like picture: smooth waves with some noise, 256 colours.
TPicture Photo()
{
    TPicture pixels(static_cast<size_t>(Width) * Height);
    std::mt19937 random(1);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            // Each trigonometric term spans -60 to 60, so the wave runs from 7 to 247. The noise
            // of 0 to 8 lifts it to at most 255, so the clamp only guards the cast to a byte.
            const double wave = 127 + 60 * std::sin(x / 37.0) + 60 * std::cos(y / 23.0 + x / 91.0);
            pixels[static_cast<size_t>(y) * Width + x] = static_cast<uint8_t>(
                std::clamp(wave + random() % 9, 0.0, 255.0));
        }
    return pixels;
}

// A drawing: a background with overlapping rectangles and discs of a dozen
// colours and a grid of thin lines, as screenshots and cartoons are.
TPicture Drawing()
{
    TPicture pixels(static_cast<size_t>(Width) * Height, 7);
    std::mt19937 random(2);
    // Each fill tests all 786,432 pixels, whatever the shape's size, so building the drawing makes
    // 25 full passes.
    const auto fill = [&](const std::function<bool(int, int)>& Inside, uint8_t Color) {
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                if (Inside(x, y))
                    pixels[static_cast<size_t>(y) * Width + x] = Color;
    };
    for (int i = 0; i < 24; ++i) {
        const int left = static_cast<int>(random() % Width), top = static_cast<int>(random() % Height);
        // Shapes may run past the right or bottom edge; the fill visits only pixels inside the
        // picture, so they are cut off there.
        const int right = left + static_cast<int>(random() % 300), bottom = top + static_cast<int>(random() % 200);
        const auto color = static_cast<uint8_t>(random() % 12);
        if (i % 2 == 0)
            fill([&](int x, int y) { return x >= left && x < right && y >= top && y < bottom; }, color);
        else
            fill(
                [&](int x, int y) {
                    // Odd shapes are discs centred on (left, top) with half the drawn width as
                    // radius: for right - left = 200 the test is a squared distance under 10,000,
                    // a radius of 100.
                    return (x - left) * (x - left) + (y - top) * (y - top) < (right - left) * (right - left) / 4;
                },
                color);
    }
    // The grid is drawn last, over the shapes: columns 0, 128, ..., 896 and rows 0, 96, ..., 672,
    // eight of each.
    fill([](int x, int y) { return x % 128 == 0 || y % 96 == 0; }, 200);
    return pixels;
}

// One colour throughout.
TPicture Blank()
{
    return TPicture(static_cast<size_t>(Width) * Height, 3);
}

// Builds one frame with a 256-entry global palette; Data must hold Width * Height bytes, matching
// the frame size set below.
void FillImage(TGIFImage& Image, const TPicture& Data)
{
    Image.Header().SetWidth(Width);
    Image.Header().SetHeight(Height);
    for (int i = 0; i < 256; ++i)
        Image.Header().ColorMap().Add(static_cast<TColor>(i | (i << 8) | ((255 - i) << 16)));
    auto frame = std::make_unique<TGIFSubImage>(&Image);
    frame->SetSize(Width, Height);
    std::copy(Data.begin(), Data.end(), frame->Data().begin());
    Image.Images().Add(std::move(frame));
}

std::string SaveToString(TGIFImage& Image)
{
    TStringStream stream("");
    Image.SaveToStream(&stream);
    return stream.DataString();
}

const std::string& File()
{
    // Built once, on the first call, before either decode loop starts; both decoders read these
    // bytes, which our encoder wrote from the photo picture.
    static const std::string bytes = [] {
        TGIFImage image;
        FillImage(image, Photo());
        return SaveToString(image);
    }();
    return bytes;
}

struct TMemory {
    const std::string* Bytes;
    size_t Position;
    std::string Written;
};

int ReadMemory(GifFileType* File, GifByteType* Buffer, int Count)
{
    auto* m = static_cast<TMemory*>(File->UserData);
    // Count is cut to the bytes left, so a read at the end returns fewer or zero and Position
    // never passes the size.
    const size_t n = std::min<size_t>(static_cast<size_t>(Count), m->Bytes->size() - m->Position);
    std::memcpy(Buffer, m->Bytes->data() + m->Position, n);
    m->Position += n;
    return static_cast<int>(n);
}

int WriteMemory(GifFileType* File, const GifByteType* Buffer, int Count)
{
    static_cast<TMemory*>(File->UserData)
        ->Written.append(reinterpret_cast<const char*>(Buffer), static_cast<size_t>(Count));
    return Count;
}

void DecodeOurs(benchmark::State& State)
{
    const std::string& file = File();
    for (auto _ : State) {
        TStringStream stream(file);
        TGIFImage image;
        image.LoadFromStream(&stream);
        benchmark::DoNotOptimize(image.Images().SubImages(0)->Data().data());
    }
}

void DecodeGiflib(benchmark::State& State)
{
    const std::string& file = File();
    for (auto _ : State) {
        TMemory memory{&file, 0, {}};
        int error = 0;
        // DGifSlurp reads every image into SavedImages, the counterpart of LoadFromStream in
        // DecodeOurs; DGifCloseFile then frees them inside the timed loop.
        GifFileType* gif = DGifOpen(&memory, ReadMemory, &error);
        DGifSlurp(gif);
        benchmark::DoNotOptimize(gif->SavedImages[0].RasterBits);
        DGifCloseFile(gif, &error);
    }
}

void EncodeOurs(benchmark::State& State, TPicture (*Picture)())
{
    // The image is built once outside the loop, so only SaveToStream into a fresh memory stream is
    // timed.
    TGIFImage image;
    FillImage(image, Picture());
    for (auto _ : State) {
        TMemoryStream stream;
        image.SaveToStream(&stream);
        benchmark::DoNotOptimize(stream.Memory());
    }
}

void EncodeGiflib(benchmark::State& State, TPicture (*Picture)())
{
    TPicture pixels = Picture();
    // Here the palette and map object are made inside the timed loop, along with opening and
    // closing the encoder.
    for (auto _ : State) {
        TMemory memory{nullptr, 0, {}};
        int error = 0;
        GifFileType* gif = EGifOpen(&memory, WriteMemory, &error);
        std::vector<GifColorType> colors(256);
        for (int i = 0; i < 256; ++i)
            colors[static_cast<size_t>(i)] = {static_cast<GifByteType>(i), static_cast<GifByteType>(i),
                                              static_cast<GifByteType>(255 - i)};
        ColorMapObject* map = GifMakeMapObject(256, colors.data());
        // Colour resolution 8 and background index 0; every pixel index refers to this global map,
        // since the image descriptor passes no local map and no interlace.
        EGifPutScreenDesc(gif, Width, Height, 8, 0, map);
        EGifPutImageDesc(gif, 0, 0, Width, Height, false, nullptr);
        for (int y = 0; y < Height; ++y)
            EGifPutLine(gif, pixels.data() + static_cast<size_t>(y) * Width, Width);
        EGifCloseFile(gif, &error);
        GifFreeMapObject(map);
        benchmark::DoNotOptimize(memory.Written.data());
    }
}

// An animation of Count 1 x 1 frames, each with a graphic control extension.
std::string Animation(int32_t Count)
{
    TGIFImage image;
    image.Header().SetWidth(1);
    image.Header().SetHeight(1);
    image.Header().ColorMap().Add(clBlack);
    image.Header().ColorMap().Add(clWhite);
    // Frame i holds colour index i % 2, so frames alternate between the two colours; each carries
    // its own control extension.
    for (int32_t i = 0; i < Count; ++i) {
        auto frame = std::make_unique<TGIFSubImage>(&image);
        frame->SetSize(1, 1);
        frame->Data().data()[0] = static_cast<uint8_t>(i % 2);
        auto control = std::make_unique<TGIFGraphicControlExtension>(frame.get());
        control->SetDelay(10);
        frame->Extensions().Add(std::move(control));
        image.Images().Add(std::move(frame));
    }
    return SaveToString(image);
}

void SaveFrames(benchmark::State& State)
{
    TGIFImage image;
    // The file is loaded once outside the loop, so only saving the loaded frames is timed; the two
    // counts are four times apart.
    TStringStream in(Animation(static_cast<int32_t>(State.range(0))));
    image.LoadFromStream(&in);
    for (auto _ : State)
        benchmark::DoNotOptimize(SaveToString(image).size());
}

// Frames that declare 16384 x 16384 pixels and hold the few that their data
// give.
std::string SparseFrames(int Count)
{
    // Lengths are given because the literals hold zero bytes, which would end a plain C string: 19
    // bytes of header, 15 per frame and a one-byte trailer, so Count 4 gives 80 bytes.
    std::string file("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF", 19);
    for (int i = 0; i < Count; ++i)
        file += std::string(",\x00\x00\x00\x00\x00\x40\x00\x40\x00\x02\x02\x0C\x5C\x00", 15);
    return file + ";";
}

void SaveSparseFrames(benchmark::State& State)
{
    TGIFImage image;
    TStringStream in(SparseFrames(static_cast<int>(State.range(0))));
    image.LoadFromStream(&in);
    for (auto _ : State)
        benchmark::DoNotOptimize(SaveToString(image).size());
}

size_t HeapInUse()
{
    // glibc's uordblks counts bytes in use in ordinary chunks and hblkhd those in mmapped blocks,
    // where large allocations go, so the sum covers both.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Bytes of heap per loaded frame, kept while the image lives.
double OurBytesPerFrame(const std::string& File, int64_t Frames)
{
    const size_t before = HeapInUse();
    TGIFImage image;
    TStringStream in(File);
    image.LoadFromStream(&in);
    // The result is worked out while image and stream are still alive, so what they hold is
    // counted; File.size() bytes are taken off the growth.
    return static_cast<double>(HeapInUse() - before - File.size()) / static_cast<double>(Frames);
}

double GiflibBytesPerFrame(const std::string& File, int64_t Frames)
{
    const size_t before = HeapInUse();
    TMemory memory{&File, 0, {}};
    int error = 0;
    GifFileType* gif = DGifOpen(&memory, ReadMemory, &error);
    DGifSlurp(gif);
    // Measured before DGifCloseFile, so the slurped frames still count; giflib reads straight from
    // File through TMemory, and no file size is taken off.
    const double bytes = static_cast<double>(HeapInUse() - before) / static_cast<double>(Frames);
    DGifCloseFile(gif, &error);
    return bytes;
}

void LoadTinyFramesOurs(benchmark::State& State)
{
    const std::string file = Animation(static_cast<int32_t>(State.range(0)));
    for (auto _ : State)
        State.counters["BytesPerFrame"] = OurBytesPerFrame(file, State.range(0));
}

void LoadTinyFramesGiflib(benchmark::State& State)
{
    const std::string file = Animation(static_cast<int32_t>(State.range(0)));
    for (auto _ : State)
        State.counters["BytesPerFrame"] = GiflibBytesPerFrame(file, State.range(0));
}

// Both in one run: our bytes a frame over giflib's (the goal: at most 1.2).
void LoadTinyFramesRatio(benchmark::State& State)
{
    const std::string file = Animation(static_cast<int32_t>(State.range(0)));
    // Ours is measured first and its image freed on return, before giflib's load begins; a result
    // of 1.5 means 50% more heap per frame than giflib.
    for (auto _ : State)
        State.counters["OursToGiflib"] = OurBytesPerFrame(file, State.range(0)) /
            GiflibBytesPerFrame(file, State.range(0));
}

} // namespace

BENCHMARK(DecodeOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeGiflib)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EncodeOurs, photo, Photo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EncodeGiflib, photo, Photo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EncodeOurs, drawing, Drawing)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EncodeGiflib, drawing, Drawing)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EncodeOurs, blank, Blank)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EncodeGiflib, blank, Blank)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveFrames)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveSparseFrames)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadTinyFramesOurs)->Arg(200000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadTinyFramesGiflib)->Arg(200000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadTinyFramesRatio)->Arg(200000)->Iterations(1)->Unit(benchmark::kMillisecond);
