// Helpers of the GIF tests: images built in code, files as byte strings,
// Debian's image tools for fixtures and giflib as the decoding oracle.
#pragma once

#include "pictures/GIFImage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace giftest {

struct TWarning {
    int32_t Severity;
    std::string Message;
};

// An image that records its warnings.
struct TRecordingImage : TGIFImage {
    TRecordingImage();
    std::vector<TWarning> Warnings;
    bool Warned(const std::string& Message) const;
};

// Appends a frame of the given size, pixels and local colours (none: no
// local map).
TGIFSubImage* AddFrame(TGIFImage& Image, uint16_t Width, uint16_t Height, const std::vector<uint8_t>& Pixels,
                       int32_t LocalColors = 0);
// Fills a map with Count distinct grey-ish colours.
void FillMap(TGIFColorMap& Map, int32_t Count);

std::string SaveToString(TGIFImage& Image);
void LoadFromString(TGIFImage& Image, const std::string& Bytes);

// A minimal file around raw parts: header with an optional 2-colour global
// map, then Body, then the trailer when asked.
std::string FileWith(const std::string& Body, bool Trailer = true, uint16_t Width = 2, uint16_t Height = 2);
// An image descriptor with no local map followed by Data.
std::string FrameBytes(uint16_t Width, uint16_t Height, const std::string& Data, uint8_t Packed = 0);

// A file of Count frames of Width x Height (Packed as their flags) whose
// data are two bytes of codes: a clear code and one pixel.
std::string FramesOfLittleData(int32_t Count, uint16_t Width, uint16_t Height, uint8_t Packed = 0);
// The bytes the process's heap has handed out and not taken back.
size_t AllocatedBytes();

// What giflib reads from a file.
struct TOracleFrame {
    int32_t Left, Top, Width, Height;
    std::vector<uint8_t> LocalMap;
    std::vector<uint8_t> Pixels;
};
struct TOracleImage {
    int32_t Width = 0, Height = 0;
    std::vector<uint8_t> GlobalMap;
    std::vector<TOracleFrame> Frames;
};
// Fails the test (and returns an empty image) when giflib refuses the file.
TOracleImage GiflibDecode(const std::string& Bytes);

// A scratch folder, removed at the end of the test.
class TScratch {
public:
    TScratch();
    ~TScratch();
    std::string Path(const std::string& Name) const { return FFolder + "/" + Name; }
    // Runs a shell command inside the folder; false when it fails.
    bool Run(const std::string& Command) const;
    std::string Read(const std::string& Name) const;

private:
    std::string FFolder;
};

std::vector<uint8_t> MapBytes(const TGIFColorMap& Map);
std::vector<uint8_t> PixelsOf(const TGIFSubImage* Frame);

} // namespace giftest
