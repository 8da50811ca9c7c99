// The GDI's handle types, structures and constants, with the Windows values.
#pragma once

#include "platform/win/kernel/WinTypes.h"

using HGDIOBJ = uint32_t;
using HDC = uint32_t;
using HBITMAP = uint32_t;
using HBRUSH = uint32_t;
using HPEN = uint32_t;
using HFONT = uint32_t;
using HPALETTE = uint32_t;

// Red goes in the low byte, green in the next and blue in the third, and the top byte stays zero.
// For example, RGB(0x12, 0x34, 0x56) is 0x00563412. GetRValue, GetGValue and GetBValue undo this
// by shifting and cutting to one byte.
constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue)
{
    return COLORREF(red) | (COLORREF(green) << 8) | (COLORREF(blue) << 16);
}
constexpr BYTE GetRValue(COLORREF color)
{
    return BYTE(color);
}
constexpr BYTE GetGValue(COLORREF color)
{
    return BYTE(color >> 8);
}
constexpr BYTE GetBValue(COLORREF color)
{
    return BYTE(color >> 16);
}
// All bits are set, so the top byte is nonzero and no value that RGB builds can equal it.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

// The bytes run blue, green, red, reserved. That is the reverse of the colour order in
// PALETTEENTRY below.
struct RGBQUAD {
    BYTE rgbBlue = 0;
    BYTE rgbGreen = 0;
    BYTE rgbRed = 0;
    BYTE rgbReserved = 0;
};

struct PALETTEENTRY {
    BYTE peRed = 0;
    BYTE peGreen = 0;
    BYTE peBlue = 0;
    BYTE peFlags = 0;
};

struct BITMAPINFOHEADER {
    // The default of 40 is this structure's own size in bytes: nine 4-byte fields and two 2-byte
    // ones. IconFile.cpp relies on this layout when it requires at least 40 here and patches
    // biHeight at offset 8 and biSizeImage at offset 20.
    DWORD biSize = 40;
    LONG biWidth = 0;
    LONG biHeight = 0;
    WORD biPlanes = 1;
    WORD biBitCount = 0;
    DWORD biCompression = 0;
    DWORD biSizeImage = 0;
    LONG biXPelsPerMeter = 0;
    LONG biYPelsPerMeter = 0;
    DWORD biClrUsed = 0;
    DWORD biClrImportant = 0;
};

// The header with room for a full colour table, or three bit-field masks.
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[256];
};

struct BITMAP {
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    LONG bmWidthBytes = 0;
    WORD bmPlanes = 1;
    WORD bmBitsPixel = 0;
    void* bmBits = nullptr;
};

struct LOGPEN {
    UINT lopnStyle = 0;
    // Only x carries the pen width, as in Windows.
    POINT lopnWidth;
    COLORREF lopnColor = 0;
};

struct LOGBRUSH {
    UINT lbStyle = 0;
    COLORREF lbColor = 0;
    // For BS_HATCHED this holds one of the HS_ values below.
    uint32_t lbHatch = 0;
};

// The length of the face name array, including its terminating null.
constexpr int32_t LF_FACESIZE = 32;

struct LOGFONTA {
    LONG lfHeight = 0;
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = 0;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};
};

struct TEXTMETRICA {
    LONG tmHeight = 0;
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmInternalLeading = 0;
    LONG tmExternalLeading = 0;
    LONG tmAveCharWidth = 0;
    LONG tmMaxCharWidth = 0;
    LONG tmWeight = 0;
    LONG tmOverhang = 0;
    LONG tmDigitizedAspectX = 0;
    LONG tmDigitizedAspectY = 0;
    BYTE tmFirstChar = 0;
    BYTE tmLastChar = 0;
    BYTE tmDefaultChar = 0;
    BYTE tmBreakChar = 0;
    BYTE tmItalic = 0;
    BYTE tmUnderlined = 0;
    BYTE tmStruckOut = 0;
    BYTE tmPitchAndFamily = 0;
    BYTE tmCharSet = 0;
};

// Object types (GetObjectType).
constexpr DWORD OBJ_PEN = 1;
constexpr DWORD OBJ_BRUSH = 2;
// OBJ_DC and OBJ_MEMDC describe device contexts, whose handles come from the same counter as the
// pens, brushes and other objects.
constexpr DWORD OBJ_DC = 3;
constexpr DWORD OBJ_PAL = 5;
constexpr DWORD OBJ_FONT = 6;
constexpr DWORD OBJ_BITMAP = 7;
constexpr DWORD OBJ_MEMDC = 10;

// Stock objects.
constexpr int32_t WHITE_BRUSH = 0;
constexpr int32_t LTGRAY_BRUSH = 1;
constexpr int32_t GRAY_BRUSH = 2;
constexpr int32_t DKGRAY_BRUSH = 3;
constexpr int32_t BLACK_BRUSH = 4;
constexpr int32_t NULL_BRUSH = 5;
// This is an alias, so HOLLOW_BRUSH and NULL_BRUSH name the same stock brush.
constexpr int32_t HOLLOW_BRUSH = NULL_BRUSH;
constexpr int32_t WHITE_PEN = 6;
constexpr int32_t BLACK_PEN = 7;
constexpr int32_t NULL_PEN = 8;
constexpr int32_t ANSI_VAR_FONT = 12;
constexpr int32_t SYSTEM_FONT = 13;
constexpr int32_t DEFAULT_PALETTE = 15;

// Pen styles.
constexpr UINT PS_SOLID = 0;
constexpr UINT PS_DASH = 1;
constexpr UINT PS_DOT = 2;
constexpr UINT PS_DASHDOT = 3;
constexpr UINT PS_DASHDOTDOT = 4;
constexpr UINT PS_NULL = 5;
constexpr UINT PS_INSIDEFRAME = 6;

// Brush styles.
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
// BrushPattern in Raster.cpp gives no pattern for this style, so PatBlt draws nothing with such a
// brush.
constexpr UINT BS_HOLLOW = BS_NULL;
constexpr UINT BS_HATCHED = 2;
constexpr UINT BS_PATTERN = 3;

// Hatch styles.
constexpr uint32_t HS_HORIZONTAL = 0;
constexpr uint32_t HS_VERTICAL = 1;
constexpr uint32_t HS_FDIAGONAL = 2;
constexpr uint32_t HS_BDIAGONAL = 3;
constexpr uint32_t HS_CROSS = 4;
constexpr uint32_t HS_DIAGCROSS = 5;

// Background modes.
constexpr int32_t TRANSPARENT = 1;
constexpr int32_t OPAQUE = 2;

// Stretch modes.
constexpr int32_t BLACKONWHITE = 1;
constexpr int32_t WHITEONBLACK = 2;
constexpr int32_t COLORONCOLOR = 3;
// RunBlit in Raster.cpp tests only for HALFTONE. With it, a scaled blit averages the source pixels
// that each destination pixel covers; in every other mode it takes the nearest source pixel.
constexpr int32_t HALFTONE = 4;

// Ternary raster operations.
constexpr DWORD SRCCOPY = 0x00CC0020;
// Bits 16 to 23 of SRCCOPY above and of each value here form the truth table that ApplyRop3
// evaluates. Bit (p << 2 | s << 1 | d) is the result for pattern p, source s and destination d.
// For example, SRCCOPY's 0xCC sets exactly the bits where s is 1.
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// A quaternary raster operation for MaskBlt: `fore` where the mask is 1,
// `back` where it is 0.
constexpr DWORD MakeROP4(DWORD fore, DWORD back)
{
    // Keeps all of fore and moves back's truth-table byte from bits 16 to 23 up to bits 24 to 31;
    // RunBlit splits them apart again. For example, MakeROP4(SRCCOPY, PATCOPY) gives 0xF0000000 |
    // 0x00CC0020 = 0xF0CC0020.
    return ((back << 8) & 0xFF000000u) | fore;
}

// Compression of device-independent bitmaps.
constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr DWORD BI_BITFIELDS = 3;

// Colour table usage.
constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;

// GetDeviceCaps indices.
constexpr int32_t HORZRES = 8;
constexpr int32_t VERTRES = 10;
constexpr int32_t BITSPIXEL = 12;
constexpr int32_t PLANES = 14;
constexpr int32_t NUMCOLORS = 24;
constexpr int32_t LOGPIXELSX = 88;
constexpr int32_t LOGPIXELSY = 90;
constexpr int32_t RASTERCAPS = 38;
constexpr int32_t SIZEPALETTE = 104;
// This is a bit in the value returned for RASTERCAPS, not an index of its own.
constexpr int32_t RC_PALETTE = 0x0100;
