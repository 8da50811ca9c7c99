// GIF colour tables: up to 256 RGB entries, with the global table bound to the
// header and a local one bound to each frame.
#pragma once

#include "platform/classes/graphics/GraphicsTypes.h"
#include "platform/rtl/Persistent.h"
#include "platform/win/gdi/GdiTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TGIFHeader;
class TGIFSubImage;
class TStream;

struct TGIFColor {
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
};

class TGIFColorMap : public TPersistent {
public:
    static constexpr int32_t MaxColors = 256;

    std::string ClassName() const override { return "TGIFColorMap"; }

    int32_t Count() const { return static_cast<int32_t>(FEntries.size()); }
    int32_t Capacity() const { return FCapacity; }
    bool Optimized() const { return FOptimized; }
    void SetOptimized(bool Value) { FOptimized = Value; }
    // 0 for an empty map, else the fewest bits (1 to 8) that index every entry.
    int32_t BitsPerPixel() const;

    // The index of the colour, appended when absent ("Color table overflow"
    // past 256 entries).
    int32_t Add(TColor Color);
    // The index of an exact match, or -1.
    int32_t IndexOf(TColor Color) const;
    // An index outside the map warns "Invalid color index" and gives black.
    TColor Colors(int32_t Index);
    // Black past the entries.
    const TGIFColor& Entry(int32_t Index) const;
    // Empties the map (a change).
    void Clear();
    // Grows only: to 16, then to multiples of 32, never past 256.
    void SetCapacity(int32_t Value);

    // A logical palette of the entries (none for an empty map). The caller
    // owns it.
    HPALETTE ExportPalette() const;
    // Takes Count entries stored blue, green, red, reserved.
    void ImportDIBColors(const uint8_t* Colors, int32_t Count);

    void Assign(TPersistent* Source) override;
    // Count entries of 3 bytes, replacing the map (a change).
    void LoadFromStream(TStream* Stream, int32_t Count);
    // The entries, then zero entries up to 2 ^ BitsPerPixel.
    void SaveToStream(TStream* Stream) const;

    virtual void Warning(int32_t Severity, const std::string& Message) = 0;
    // Sorts the map by the uses of its indices in the frame's pixels, most used
    // first, and renumbers the frame's pixels; true when it ran.
    virtual bool Optimize() = 0;
    // Runs after every change of the entries.
    virtual void Changed() = 0;

protected:
    bool OptimizeFor(TGIFSubImage* Frame, bool RemoveUnused);

private:
    // Only the entries there are, so that a frame without a local map
    // carries none.
    std::vector<TGIFColor> FEntries;
    int32_t FCapacity = 0;
    bool FOptimized = false;
};

class TGIFGlobalColorMap : public TGIFColorMap {
public:
    explicit TGIFGlobalColorMap(TGIFHeader* Header) : FHeader(Header) {}
    std::string ClassName() const override { return "TGIFGlobalColorMap"; }

    void Warning(int32_t Severity, const std::string& Message) override;
    // By the first frame's pixels; unused entries go only when that frame is
    // the only one.
    bool Optimize() override;
    // The image's palette goes, and the renderings of the frames that take
    // their colours from this map.
    void Changed() override;

private:
    TGIFHeader* FHeader;
};

class TGIFLocalColorMap : public TGIFColorMap {
public:
    explicit TGIFLocalColorMap(TGIFSubImage* SubImage) : FSubImage(SubImage) {}
    std::string ClassName() const override { return "TGIFLocalColorMap"; }

    void Warning(int32_t Severity, const std::string& Message) override;
    bool Optimize() override;
    // The frame's rendering and palette go: it is drawn in the new colours.
    void Changed() override;

private:
    TGIFSubImage* FSubImage;
};
