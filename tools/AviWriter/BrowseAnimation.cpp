/*
 * Draws the frames of a 48x48 busy animation. Each pixel's distance from the centre picks the
 * button face, the hole, the label ring or the silver disc. The silver's brightness depends on the
 * pixel's angle against a beam angle that advances with each frame. BrowseAnimation packs the
 * pixels top row first, as blue, green, red triples, into a 30-frame clip at 15 frames a second.
 */
#include "tools/AviWriter/BrowseAnimation.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int32_t kSize = 48;
constexpr int32_t kFrames = 30;
// Radii in pixels from the centre; 21.5 leaves a margin of 2.5 pixels to the edge at 24.
constexpr double kDiscRadius = 21.5;
constexpr double kHoleRadius = 4.5;
constexpr double kLabelRadius = 9.0;

struct TBgr {
    uint8_t b, g, r;
};

constexpr TBgr kFace{192, 192, 192};
constexpr TBgr kHole{64, 64, 64};
constexpr TBgr kLabel{200, 120, 40};

// The disc's silver with the reflection: brightest along the beam's angle
// and the opposite one.
TBgr Silver(double Angle, double Beam)
{
    // |cos|^8 makes a narrow highlight that peaks at Beam and at Beam+π, so the pattern repeats
    // every π radians.
    const double Light = std::pow(std::abs(std::cos(Angle - Beam)), 8);
    // Blends Base toward 255: Light 1 gives 255, Light 0 gives Base.
    const auto Level = [&](double Base) { return uint8_t(std::lround(Base + (255 - Base) * Light)); };
    return {Level(170), Level(150), Level(140)};
}

TBgr PixelAt(int32_t x, int32_t y, double Beam)
{
    // Pixel centres are offset by 0.5 so that the centre point lies between pixels and the disc is
    // symmetric.
    const double dx = x + 0.5 - kSize / 2.0, dy = y + 0.5 - kSize / 2.0;
    const double Radius = std::hypot(dx, dy);
    // The tests run from the outside in, so the label is the ring from 4.5 to 9.
    if (Radius > kDiscRadius)
        return kFace;
    if (Radius < kHoleRadius)
        return kHole;
    if (Radius < kLabelRadius)
        return kLabel;
    return Silver(std::atan2(dy, dx), Beam);
}

} // namespace

TAviClipSpec BrowseAnimation()
{
    TAviClipSpec Clip;
    Clip.Width = kSize;
    Clip.Height = kSize;
    Clip.Scale = 1;
    Clip.Rate = 15;
    for (int32_t Frame = 0; Frame < kFrames; ++Frame) {
        // Beam runs from 0 to 29π/30. Because the highlight repeats every π, frame 30 would equal
        // frame 0 and the loop has no seam.
        const double Beam = std::numbers::pi * Frame / kFrames;
        std::vector<uint8_t> Pixels;
        for (int32_t y = 0; y < kSize; ++y)
            for (int32_t x = 0; x < kSize; ++x) {
                const TBgr P = PixelAt(x, y, Beam);
                Pixels.insert(Pixels.end(), {P.b, P.g, P.r});
            }
        Clip.Frames.push_back(std::move(Pixels));
    }
    return Clip;
}
