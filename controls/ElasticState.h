// The elastic form's state file: the window's placement as fractions of the
// screen, its tracking limits and each managed control's visibility. Binary,
// little-endian: the control count (32 bits), the window state (1 byte, 2 for
// maximized), for a normal window four 8-byte reals (left, top, width and
// height over the screen's size), the maximum tracking width and height (32
// bits each), one visibility byte per control.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

constexpr uint8_t ElasticStateNormal = 0;
constexpr uint8_t ElasticStateMaximized = 2;
// The longest state file read: far beyond any form's controls.
constexpr std::size_t MaxElasticStateSize = 64 * 1024;

struct TElasticState {
    uint8_t WindowState = ElasticStateNormal;
    // Fractions of the screen's width and height; used only for a normal
    // window.
    double Left = 0;
    double Top = 0;
    double Width = 1;
    double Height = 1;
    int32_t MaximumTrackWidth = 0;
    int32_t MaximumTrackHeight = 0;
    std::vector<bool> Visible;

    bool operator==(const TElasticState&) const = default;
};

std::string WriteElasticState(const TElasticState& State);
// The state for ControlCount controls, or nothing when the bytes are not one
// (short, of another count, an unknown window state). The placement of a
// normal window is kept only when 0 < width, height <= 1; it is then moved
// onto the screen. Otherwise it reads as left 0, top 0 and no size
// (Width and Height 0): the form keeps its design placement.
std::optional<TElasticState> ReadElasticState(std::span<const uint8_t> Bytes, std::size_t ControlCount);
// Whether the state carries a usable normal placement.
bool HasPlacement(const TElasticState& State);
