/*
 * Colour tables are held as vectors of RGB triples. The base class looks colours up, appends them,
 * converts to a GDI palette and from DIB colour quads, reads and writes the file form, and
 * reorders entries by use. It calls its virtual Changed after edits: the global map forwards this
 * to the image, and a local map tells its own frame. Warnings likewise go to the header or to the
 * frame.
 */
#include "pictures/GIFImageColorMap.h"

#include "pictures/GIFImage.h"
#include "pictures/GIFImageStream.h"
#include "platform/rtl/Streams.h"
#include "platform/win/gdi/GdiObjects.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

// TColor keeps red in the low byte, then green, then blue. For example, 0x00FF8000 gives red 0x00,
// green 0x80 and blue 0xFF.
TGIFColor ColorEntry(TColor Color)
{
    return {static_cast<uint8_t>(Color), static_cast<uint8_t>(Color >> 8), static_cast<uint8_t>(Color >> 16)};
}

bool SameColor(const TGIFColor& a, const TGIFColor& b)
{
    return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue;
}

} // namespace

// Example: for 5 entries, 2 and 4 are too few and 8 is enough, so 3 bits. One or two entries give
// 1 bit, and more than 128 give 8.
int32_t TGIFColorMap::BitsPerPixel() const
{
    if (FEntries.empty())
        return 0;
    int32_t bits = 1;
    while (bits < 8 && (1 << bits) < Count())
        ++bits;
    return bits;
}

// A duplicate returns the existing index. A new colour clears FOptimized, since the order no
// longer follows use.
int32_t TGIFColorMap::Add(TColor Color)
{
    const int32_t found = IndexOf(Color);
    if (found >= 0)
        return found;
    if (Count() >= MaxColors)
        throw GIFException("Color table overflow");
    SetCapacity(Count() + 1);
    FEntries.push_back(ColorEntry(Color));
    FOptimized = false;
    Changed();
    return Count() - 1;
}

// An optimized map is searched from the front, where the most used colours sit. Otherwise the
// search runs from the back, so among duplicates the highest index is returned.
int32_t TGIFColorMap::IndexOf(TColor Color) const
{
    const TGIFColor wanted = ColorEntry(Color);
    if (FOptimized) {
        for (int32_t i = 0; i < Count(); ++i)
            if (SameColor(FEntries[static_cast<size_t>(i)], wanted))
                return i;
        return -1;
    }
    for (int32_t i = Count() - 1; i >= 0; --i)
        if (SameColor(FEntries[static_cast<size_t>(i)], wanted))
            return i;
    return -1;
}

TColor TGIFColorMap::Colors(int32_t Index)
{
    if (Index < 0 || Index >= Count()) {
        Warning(1, "Invalid color index");
        return clBlack;
    }
    const TGIFColor& entry = FEntries[static_cast<size_t>(Index)];
    // The entry is packed back into TColor layout, with red in the low byte.
    return static_cast<TColor>(entry.Red | (entry.Green << 8) | (entry.Blue << 16));
}

const TGIFColor& TGIFColorMap::Entry(int32_t Index) const
{
    static const TGIFColor black;
    return Index >= 0 && Index < Count() ? FEntries[static_cast<size_t>(Index)] : black;
}

void TGIFColorMap::Clear()
{
    FEntries.clear();
    FEntries.shrink_to_fit();
    FOptimized = false;
    Changed();
}

// Examples: 5 becomes 16, 17 becomes 32, 33 becomes 64 and 250 becomes 256. Only the number is
// recorded; the vector is not reserved here.
void TGIFColorMap::SetCapacity(int32_t Value)
{
    if (Value <= FCapacity)
        return;
    const int32_t rounded = Value <= 16 ? 16 : (Value + 31) / 32 * 32;
    FCapacity = std::min(rounded, MaxColors);
}

HPALETTE TGIFColorMap::ExportPalette() const
{
    if (FEntries.empty())
        return 0;
    LOGPALETTE palette{};
    // Entries go in order with no flags, so palette index i is map index i.
    palette.palVersion = 0x300;
    palette.palNumEntries = static_cast<WORD>(Count());
    for (int32_t i = 0; i < Count(); ++i) {
        const TGIFColor& entry = FEntries[static_cast<size_t>(i)];
        palette.palPalEntry[i] = PALETTEENTRY{entry.Red, entry.Green, entry.Blue, 0};
    }
    return CreatePalette(&palette);
}

void TGIFColorMap::ImportDIBColors(const uint8_t* Colors, int32_t Count)
{
    Clear();
    // The count is clamped to 0..256, and bytes 2, 1 and 0 of each quad give red, green and blue.
    const int32_t count = std::clamp(Count, 0, MaxColors);
    SetCapacity(count);
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* quad = Colors + 4 * i;
        FEntries.push_back(TGIFColor{quad[2], quad[1], quad[0]});
    }
    Changed();
}

void TGIFColorMap::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TGIFColorMap*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    // Capacity and the optimized flag travel with the entries. Any other source falls back to
    // TPersistent::Assign.
    FEntries = source->FEntries;
    FCapacity = source->FCapacity;
    FOptimized = source->FOptimized;
    Changed();
}

void TGIFColorMap::LoadFromStream(TStream* Stream, int32_t Count)
{
    Clear();
    const int32_t count = std::clamp(Count, 0, MaxColors);
    std::array<uint8_t, 3 * MaxColors> bytes{};
    // The bytes land in a fixed buffer first, and the map is filled only after the read returns.
    detail::GIFReadCheck(Stream, bytes.data(), 3 * count);
    SetCapacity(count);
    FEntries.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        FEntries[static_cast<size_t>(i)] = TGIFColor{bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
    Changed();
}

void TGIFColorMap::SaveToStream(TStream* Stream) const
{
    // Tables are written as a power of two entries. For example, 5 entries are written as 8, with
    // the last three zero from the zeroed buffer. An empty map writes nothing.
    const int32_t written = FEntries.empty() ? 0 : 1 << BitsPerPixel();
    std::array<uint8_t, 3 * MaxColors> bytes{};
    for (int32_t i = 0; i < Count(); ++i) {
        const TGIFColor& entry = FEntries[static_cast<size_t>(i)];
        bytes[3 * i] = entry.Red;
        bytes[3 * i + 1] = entry.Green;
        bytes[3 * i + 2] = entry.Blue;
    }
    Stream->WriteBuffer(bytes.data(), 3 * written);
}

bool TGIFColorMap::OptimizeFor(TGIFSubImage* Frame, bool RemoveUnused)
{
    // Each index's uses in the held pixels are counted, and pixels beyond what is held count as
    // index 0. The stable sort keeps equal counts in their old order. If the order is already the
    // identity nothing moves, but the map stays marked optimized.
    const int32_t count = Count();
    if (count < 2)
        return false;
    FOptimized = true;
    std::array<int64_t, MaxColors> uses{};
    const TGIFPixels& pixels = std::as_const(*Frame).Data();
    std::for_each(pixels.data(), pixels.data() + pixels.Held(), [&](uint8_t Pixel) { ++uses[Pixel]; });
    uses[0] += static_cast<int64_t>(pixels.size() - pixels.Held());
    std::array<int32_t, MaxColors> order{};
    std::iota(order.begin(), order.begin() + count, 0);
    std::stable_sort(order.begin(), order.begin() + count,
                     [&](int32_t a, int32_t b) { return uses[static_cast<size_t>(a)] > uses[static_cast<size_t>(b)]; });
    if (std::is_sorted(order.begin(), order.begin() + count))
        return true;

    // newIndex maps old indices to new ones, and the frame's pixels are renumbered to match the
    // rearranged entries. For example, uses of 3, 9 and 0 for indices 0, 1 and 2 give the order 1,
    // 0, 2. With RemoveUnused, the trailing unused entry is then dropped.
    std::array<uint8_t, MaxColors> newIndex{};
    std::iota(newIndex.begin(), newIndex.end(), 0);
    std::array<TGIFColor, MaxColors> moved{};
    for (int32_t position = 0; position < count; ++position) {
        const auto old = static_cast<size_t>(order[static_cast<size_t>(position)]);
        newIndex[old] = static_cast<uint8_t>(position);
        moved[static_cast<size_t>(position)] = FEntries[old];
    }
    Frame->RemapPixels(newIndex);
    std::copy(moved.begin(), moved.begin() + count, FEntries.begin());
    if (RemoveUnused)
        FEntries.resize(
            static_cast<size_t>(std::count_if(uses.begin(), uses.begin() + count, [](int64_t n) { return n > 0; })));
    Changed();
    return true;
}

void TGIFGlobalColorMap::Warning(int32_t Severity, const std::string& Message)
{
    FHeader->Warning(Severity, Message);
}

bool TGIFGlobalColorMap::Optimize()
{
    // Sorting by one frame would scramble the other frames that use this map.
    const TGIFImageList& frames = FHeader->Image()->Images();
    if (frames.Count() != 1)
        return false;
    return OptimizeFor(frames.SubImages(0), true);
}

void TGIFGlobalColorMap::Changed()
{
    if (TGIFImage* image = FHeader->Image())
        image->GlobalColorsChanged();
}

void TGIFLocalColorMap::Warning(int32_t Severity, const std::string& Message)
{
    FSubImage->Warning(Severity, Message);
}

bool TGIFLocalColorMap::Optimize()
{
    return OptimizeFor(FSubImage, true);
}

void TGIFLocalColorMap::Changed()
{
    if (FSubImage)
        FSubImage->ColorsChanged();
}
