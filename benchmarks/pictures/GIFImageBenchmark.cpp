// Decoding and encoding a 1024 x 768 8-bit GIF, side by side with giflib.
#include "pictures/GIFImage.h"
#include "platform/rtl/Streams.h"

#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int Width = 1024;
constexpr int Height = 768;

// A photo-like picture: smooth waves with some noise, 256 colours.
std::vector<uint8_t> Pixels()
{
    std::vector<uint8_t> pixels(static_cast<size_t>(Width) * Height);
    std::mt19937 random(1);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const double wave = 127 + 60 * std::sin(x / 37.0) + 60 * std::cos(y / 23.0 + x / 91.0);
            pixels[static_cast<size_t>(y) * Width + x] = static_cast<uint8_t>(std::clamp(wave + random() % 9, 0.0, 255.0));
        }
    return pixels;
}

void FillImage(TGIFImage& Image, const std::vector<uint8_t>& Data)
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

const std::string& File()
{
    static const std::string bytes = [] {
        TGIFImage image;
        FillImage(image, Pixels());
        TStringStream stream("");
        image.SaveToStream(&stream);
        return stream.DataString();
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
    const size_t n = std::min<size_t>(static_cast<size_t>(Count), m->Bytes->size() - m->Position);
    std::memcpy(Buffer, m->Bytes->data() + m->Position, n);
    m->Position += n;
    return static_cast<int>(n);
}

int WriteMemory(GifFileType* File, const GifByteType* Buffer, int Count)
{
    static_cast<TMemory*>(File->UserData)->Written.append(reinterpret_cast<const char*>(Buffer), static_cast<size_t>(Count));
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
        GifFileType* gif = DGifOpen(&memory, ReadMemory, &error);
        DGifSlurp(gif);
        benchmark::DoNotOptimize(gif->SavedImages[0].RasterBits);
        DGifCloseFile(gif, &error);
    }
}

void EncodeOurs(benchmark::State& State)
{
    TGIFImage image;
    FillImage(image, Pixels());
    for (auto _ : State) {
        TMemoryStream stream;
        image.SaveToStream(&stream);
        benchmark::DoNotOptimize(stream.Memory());
    }
}

void EncodeGiflib(benchmark::State& State)
{
    std::vector<uint8_t> pixels = Pixels();
    for (auto _ : State) {
        TMemory memory{nullptr, 0, {}};
        int error = 0;
        GifFileType* gif = EGifOpen(&memory, WriteMemory, &error);
        std::vector<GifColorType> colors(256);
        for (int i = 0; i < 256; ++i)
            colors[static_cast<size_t>(i)] = {static_cast<GifByteType>(i), static_cast<GifByteType>(i),
                                              static_cast<GifByteType>(255 - i)};
        ColorMapObject* map = GifMakeMapObject(256, colors.data());
        EGifPutScreenDesc(gif, Width, Height, 8, 0, map);
        EGifPutImageDesc(gif, 0, 0, Width, Height, false, nullptr);
        for (int y = 0; y < Height; ++y)
            EGifPutLine(gif, pixels.data() + static_cast<size_t>(y) * Width, Width);
        EGifCloseFile(gif, &error);
        GifFreeMapObject(map);
        benchmark::DoNotOptimize(memory.Written.data());
    }
}

} // namespace

BENCHMARK(DecodeOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeGiflib)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeGiflib)->Unit(benchmark::kMillisecond);
