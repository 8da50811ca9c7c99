/*
 * Helpers for the GIF tests: an image that records its warnings, builders for frames, colour maps
 * and hand-made files, stream round-trips, a heap reading, giflib decoding as a reference, and a
 * scratch folder for running image tools. GiflibDecode reads through a callback over the string
 * and copies screen, maps and pixels into vectors before closing the giflib file. MapBytes and
 * PixelsOf flatten our images into the same RGB-triple and index layout, so both sides compare as
 * byte vectors.
 */
#include "GIFTestSupport.h"

#include "platform/rtl/Streams.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace giftest {

TRecordingImage::TRecordingImage()
{
    OnWarning = [this](TObject*, int32_t Severity, const std::string& Message) {
        Warnings.push_back({Severity, Message});
    };
}

bool TRecordingImage::Warned(const std::string& Message) const
{
    // Only severity 1 counts; the same message at another severity is ignored.
    return std::any_of(Warnings.begin(), Warnings.end(),
                       [&](const TWarning& w) { return w.Message == Message && w.Severity == 1; });
}

TGIFSubImage* AddFrame(TGIFImage& Image, uint16_t Width, uint16_t Height, const std::vector<uint8_t>& Pixels,
                       int32_t LocalColors)
{
    auto frame = std::make_unique<TGIFSubImage>(&Image);
    frame->SetSize(Width, Height);
    // SetSize first gives Data Width x Height bytes; Pixels may be shorter, leaving the rest as
    // SetSize set it, but not longer.
    std::copy(Pixels.begin(), Pixels.end(), frame->Data().begin());
    FillMap(frame->ColorMap(), LocalColors);
    TGIFSubImage* result = frame.get();
    Image.Images().Add(std::move(frame));
    return result;
}

void FillMap(TGIFColorMap& Map, int32_t Count)
{
    for (int32_t i = 0; i < Count; ++i)
        Map.Add(static_cast<TColor>(i | ((255 - i) << 8) | ((i * 7 % 256) << 16)));
}

std::string SaveToString(TGIFImage& Image)
{
    TStringStream stream("");
    Image.SaveToStream(&stream);
    return stream.DataString();
}

void LoadFromString(TGIFImage& Image, const std::string& Bytes)
{
    TStringStream stream(Bytes);
    Image.LoadFromStream(&stream);
}

std::string FileWith(const std::string& Body, bool Trailer, uint16_t Width, uint16_t Height)
{
    // Width and height are little-endian, so 300 becomes 0x2C then 0x01; fixed screen fields and a
    // six-byte global map follow before Body.
    std::string bytes = "GIF89a";
    bytes += static_cast<char>(Width & 0xFF);
    bytes += static_cast<char>(Width >> 8);
    bytes += static_cast<char>(Height & 0xFF);
    bytes += static_cast<char>(Height >> 8);
    bytes += std::string("\x80\x00\x00", 3);
    bytes += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
    bytes += Body;
    // Trailer false leaves off the closing ';', giving a file that ends early.
    if (Trailer)
        bytes += ';';
    return bytes;
}

std::string FrameBytes(uint16_t Width, uint16_t Height, const std::string& Data, uint8_t Packed)
{
    // An image separator, four zero bytes placing the frame at left 0 and top 0, then its size
    // little-endian and Packed; Data must carry the code size and sub-blocks.
    std::string bytes = ",";
    bytes += std::string(4, '\0');
    bytes += static_cast<char>(Width & 0xFF);
    bytes += static_cast<char>(Width >> 8);
    bytes += static_cast<char>(Height & 0xFF);
    bytes += static_cast<char>(Height >> 8);
    bytes += static_cast<char>(Packed);
    return bytes + Data;
}

std::string FramesOfLittleData(int32_t Count, uint16_t Width, uint16_t Height, uint8_t Packed)
{
    // Minimum code size 2: clear code 4 and pixel 1 in 3-bit codes.
    const std::string frame = FrameBytes(Width, Height, std::string("\x02\x02\x4C\x01\x00", 5), Packed);
    std::string body;
    for (int32_t i = 0; i < Count; ++i)
        body += frame;
    return FileWith(body, true, Width, Height);
}

size_t AllocatedBytes()
{
    const struct mallinfo2 info = mallinfo2();
    // glibc heap bytes in use: ordinary allocated blocks plus mmap-allocated ones.
    return info.uordblks + info.hblkhd;
}

namespace {

struct TReadState {
    const std::string* Bytes;
    size_t Position;
};

int ReadFromString(GifFileType* File, GifByteType* Buffer, int Count)
{
    auto* state = static_cast<TReadState*>(File->UserData);
    // Position never passes the end, so the subtraction cannot wrap; near the end fewer than Count
    // bytes come back, and 0 once all are read.
    const size_t n = std::min<size_t>(static_cast<size_t>(Count), state->Bytes->size() - state->Position);
    std::copy_n(state->Bytes->data() + state->Position, n, Buffer);
    state->Position += n;
    return static_cast<int>(n);
}

std::vector<uint8_t> ObjectBytes(const ColorMapObject* Map)
{
    std::vector<uint8_t> bytes;
    if (!Map)
        return bytes;
    for (int i = 0; i < Map->ColorCount; ++i) {
        bytes.push_back(Map->Colors[i].Red);
        bytes.push_back(Map->Colors[i].Green);
        bytes.push_back(Map->Colors[i].Blue);
    }
    return bytes;
}

} // namespace

TOracleImage GiflibDecode(const std::string& Bytes)
{
    TReadState state{&Bytes, 0};
    int error = 0;
    GifFileType* file = DGifOpen(&state, ReadFromString, &error);
    TOracleImage image;
    if (!file) {
        // ADD_FAILURE does not stop the test; the empty image returned makes the caller's
        // comparisons fail as well.
        ADD_FAILURE() << "giflib refuses the file: " << GifErrorString(error);
        return image;
    }
    if (DGifSlurp(file) != GIF_OK) {
        ADD_FAILURE() << "giflib can't read the file: " << GifErrorString(file->Error);
        DGifCloseFile(file, &error);
        return image;
    }
    image.Width = file->SWidth;
    image.Height = file->SHeight;
    image.GlobalMap = ObjectBytes(file->SColorMap);
    for (int i = 0; i < file->ImageCount; ++i) {
        const SavedImage& saved = file->SavedImages[i];
        const GifImageDesc& d = saved.ImageDesc;
        TOracleFrame frame{d.Left, d.Top, d.Width, d.Height, ObjectBytes(d.ColorMap), {}};
        // Each frame's Width x Height indices are copied before DGifCloseFile releases the giflib
        // data.
        frame.Pixels.assign(saved.RasterBits, saved.RasterBits + static_cast<size_t>(d.Width) * d.Height);
        image.Frames.push_back(std::move(frame));
    }
    DGifCloseFile(file, &error);
    return image;
}

TScratch::TScratch()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "giftest-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in the buffer and creates the folder, whose path Run, Path and
    // the destructor use.
    FFolder = mkdtemp(pattern.data());
}

TScratch::~TScratch()
{
    std::error_code ignored;
    std::filesystem::remove_all(FFolder, ignored);
}

bool TScratch::Run(const std::string& Command) const
{
    // The command runs in a subshell inside the folder with all output discarded; only exit status
    // 0 counts as success, and && chains stop at the first failing step.
    return std::system(("cd '" + FFolder + "' && (" + Command + ") >/dev/null 2>&1").c_str()) == 0;
}

std::string TScratch::Read(const std::string& Name) const
{
    std::ifstream in(Path(Name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<uint8_t> MapBytes(const TGIFColorMap& Map)
{
    std::vector<uint8_t> bytes;
    for (int32_t i = 0; i < Map.Count(); ++i) {
        bytes.push_back(Map.Entry(i).Red);
        bytes.push_back(Map.Entry(i).Green);
        bytes.push_back(Map.Entry(i).Blue);
    }
    return bytes;
}

std::vector<uint8_t> PixelsOf(const TGIFSubImage* Frame)
{
    const TGIFPixels& pixels = Frame->Data();
    std::vector<uint8_t> all(pixels.data(), pixels.data() + pixels.Held());
    // Bytes past Held() come out as index 0: a 4 x 4 frame with 10 held gives 6 trailing zeros.
    all.resize(pixels.size(), 0);
    return all;
}

} // namespace giftest
