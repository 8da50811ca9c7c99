// The image library: loading a 3000 x 2000 JPEG into a bitmap against
// libjpeg-turbo's own decoding of the same file (the aim: at most 1.2 times
// its time), and showing a new disc's attached 1024 x 768 picture stretched
// into the picture window (the aim: under 50 ms).
#include "pictures/Cdimgfrm.h"
#include "pictures/NViewLib.h"
#include "platform/classes/controls/Application.h"
#include "platform/win/kernel/Machine.h"
#include "platform/win/user/WindowPaint.h"
#include "tests/support/TemporaryMachine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <jpeglib.h>
#include <vector>

namespace {

// A photo-like JPEG of quality 85: smooth colour waves.
std::vector<uint8_t> MakeJpeg(int32_t Width, int32_t Height)
{
    // Three bytes a pixel, red, green and blue, row after row; red and green each run from 7 to
    // 247, and blue is the low byte of X xor Y.
    std::vector<uint8_t> Rgb(size_t(Width) * Height * 3);
    for (int32_t Y = 0; Y < Height; ++Y)
        for (int32_t X = 0; X < Width; ++X) {
            uint8_t* Pixel = &Rgb[(size_t(Y) * Width + X) * 3];
            Pixel[0] = uint8_t(127 + 120 * std::sin(X / 53.0));
            Pixel[1] = uint8_t(127 + 120 * std::cos(Y / 41.0 + X / 97.0));
            Pixel[2] = uint8_t((X ^ Y) & 0xFF);
        }
    jpeg_compress_struct Info{};
    jpeg_error_mgr Errors{};
    Info.err = jpeg_std_error(&Errors);
    jpeg_create_compress(&Info);
    unsigned char* Buffer = nullptr;
    unsigned long Size = 0;
    // jpeg_mem_dest allocates and grows Buffer itself; it is released with free once copied into
    // Result.
    jpeg_mem_dest(&Info, &Buffer, &Size);
    Info.image_width = JDIMENSION(Width);
    Info.image_height = JDIMENSION(Height);
    Info.input_components = 3;
    // in_color_space has to be set before jpeg_set_defaults, which picks its defaults from it.
    Info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&Info);
    jpeg_set_quality(&Info, 85, TRUE);
    jpeg_start_compress(&Info, TRUE);
    // One scanline per call; next_scanline advances with each, ending the loop at image_height.
    while (Info.next_scanline < Info.image_height) {
        JSAMPROW Row = &Rgb[size_t(Info.next_scanline) * Width * 3];
        jpeg_write_scanlines(&Info, &Row, 1);
    }
    jpeg_finish_compress(&Info);
    jpeg_destroy_compress(&Info);
    std::vector<uint8_t> Result(Buffer, Buffer + Size);
    std::free(Buffer);
    return Result;
}

// A machine with the library in its system folder and the two pictures.
class TPictureMachine {
public:
    // machine_ is constructed before this body runs and destroyed after the destructor's
    // FreeNViewLib, so the copy and the writes happen while it exists.
    TPictureMachine()
    {
        std::filesystem::copy_file(VELMORIN_NVIEWLIB, Machine()->HostPath("C:\\WINDOWS\\SYSTEM\\NViewLib.dll"));
        Large = MakeJpeg(3000, 2000);
        Write("C:\\large.jpg", Large);
        Write("C:\\cover.jpg", MakeJpeg(1024, 768));
    }
    ~TPictureMachine() { FreeNViewLib(); }

    // The large file's bytes are kept in memory, so the libjpeg-turbo benchmark decodes the same
    // data without reading the file.
    std::vector<uint8_t> Large;

private:
    static void Write(const std::string& Name, const std::vector<uint8_t>& Bytes)
    {
        std::ofstream(Machine()->HostPath(Name), std::ios::binary)
            .write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
    }

    TTemporaryMachine machine_;
};

void LoadPictureOf3000x2000Jpeg(benchmark::State& State)
{
    TPictureMachine Pictures;
    // LoadPicture is given the path, so opening and reading the file count in its time, while the
    // libjpeg-turbo run decodes from memory.
    for (auto _ : State)
        benchmark::DoNotOptimize(LoadPicture("C:\\large.jpg", 0));
}

void LibjpegTurboDecodingOf3000x2000Jpeg(benchmark::State& State)
{
    TPictureMachine Pictures;
    for (auto _ : State) {
        jpeg_decompress_struct Info{};
        jpeg_error_mgr Errors{};
        Info.err = jpeg_std_error(&Errors);
        jpeg_create_decompress(&Info);
        jpeg_mem_src(&Info, Pictures.Large.data(), Pictures.Large.size());
        jpeg_read_header(&Info, TRUE);
        // BGRX output, a libjpeg-turbo extension, gives four bytes a pixel: 3000 x 2000 x 4 =
        // 24,000,000 bytes per decode.
        Info.out_color_space = JCS_EXT_BGRX;
        jpeg_start_decompress(&Info);
        std::vector<uint8_t> Pixels(size_t(Info.output_width) * Info.output_height * 4);
        while (Info.output_scanline < Info.output_height) {
            JSAMPROW Row = &Pixels[size_t(Info.output_scanline) * Info.output_width * 4];
            jpeg_read_scanlines(&Info, &Row, 1);
        }
        jpeg_finish_decompress(&Info);
        jpeg_destroy_decompress(&Info);
        benchmark::DoNotOptimize(Pixels.data());
    }
}

// The disc picture's load into the window and the stretched paint of it.
void ShowDiscPictureStretched1024x768(benchmark::State& State)
{
    TPictureMachine Pictures;
    TApplicationScope Scope;
    TCDImageFrm Window(nullptr);
    Window.Show();
    for (auto _ : State) {
        // Each pass loads the file again and hands the window the new bitmap. UpdateWindow paints
        // at once rather than waiting for the message loop, and the capture reads back the painted
        // window.
        const auto Bitmap = LoadPictureFile("C:\\cover.jpg", 0);
        Window.CDImage->Picture()->SetGraphic(Bitmap.get());
        UpdateWindow(Window.Handle());
        benchmark::DoNotOptimize(detail::CaptureWindow(Window.Handle()).Width());
    }
}

} // namespace

BENCHMARK(LoadPictureOf3000x2000Jpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(LibjpegTurboDecodingOf3000x2000Jpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(ShowDiscPictureStretched1024x768)->Unit(benchmark::kMillisecond);
