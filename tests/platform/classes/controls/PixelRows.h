// Pixel rows of captures as letters, for tests that check a control's look:
// W white, F the face grey, L the light edge, S shadow grey, K black, I the
// face inverted (the focus rectangle's dots), N the selection's navy, R red,
// G green (lime), ? anything else (text).
#pragma once

#include "platform/win/gdi/Surface.h"
#include "platform/win/gdi/SysColors.h"

#include <cstdint>
#include <map>
#include <string>

inline char PixelLetter(uint32_t Pixel)
{
    const auto Rgb = [](COLORREF C) { return (uint32_t(GetRValue(C)) << 16) | (GetGValue(C) << 8) | GetBValue(C); };
    static const std::map<uint32_t, char> Letters = {{0xFFFFFF, 'W'},
                                                     {0xC0C0C0, 'F'},
                                                     {0x808080, 'S'},
                                                     {0x000000, 'K'},
                                                     {0x3F3F3F, 'I'},
                                                     {0xFF0000, 'R'},
                                                     {0x00FF00, 'G'},
                                                     {Rgb(GetSysColor(COLOR_3DLIGHT)), 'L'},
                                                     {Rgb(GetSysColor(COLOR_HIGHLIGHT)), 'N'}};
    const auto Found = Letters.find(Pixel & 0xFFFFFF);
    return Found == Letters.end() ? '?' : Found->second;
}

// Letters of row Y from column From up to (not including) To.
inline std::string PixelRow(detail::TSurface& Capture, int32_t Y, int32_t From, int32_t To)
{
    std::string Letters;
    for (int32_t X = From; X < To; ++X)
        Letters += PixelLetter(Capture.PixelRow(Y)[X]);
    return Letters;
}

// Letters of column X from row From up to (not including) To.
inline std::string PixelColumn(detail::TSurface& Capture, int32_t X, int32_t From, int32_t To)
{
    std::string Letters;
    for (int32_t Y = From; Y < To; ++Y)
        Letters += PixelLetter(Capture.PixelRow(Y)[X]);
    return Letters;
}
