/*
 * Reads and writes a GIF file's header and trailer. Saving chooses the signature from the version
 * the whole image needs, rebuilds the packed byte from the colour maps, and then writes the
 * descriptor and, when flagged, the global table. Loading checks the signature, reads the
 * descriptor and takes the global table's size from the packed byte.
 */
#include "pictures/GIFImageHeader.h"

#include "pictures/GIFImage.h"
#include "pictures/GIFImageStream.h"
#include "platform/rtl/Streams.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr uint8_t GlobalTableFlag = 0x80;
constexpr uint8_t SortFlag = 0x08;
constexpr uint8_t TrailerByte = ';';

// The version the whole image needs.
TGIFVersion ImageVersion(TGIFImage* Image)
{
    const TGIFImageList& frames = Image->Images();
    if (frames.Count() == 0)
        return gvUnknown;
    TGIFVersion version = Image->Header().GetVersion();
    // The loop starts from the header's own version and stops at gv89a, the highest one, so later
    // frames need not be asked.
    for (int32_t i = 0; i < frames.Count() && version != gv89a; ++i)
        version = std::max(version, frames.SubImages(i)->GetVersion());
    return version;
}

uint8_t TableSizeBits(int32_t BitsPerPixel)
{
    // The file stores a table's size as bits minus one in three bits: 8 bits gives 7, and 1 or 0
    // bits both give 0.
    return static_cast<uint8_t>(std::max(BitsPerPixel - 1, 0) & 7);
}

} // namespace

TGIFHeader::TGIFHeader(TGIFImage* GIFImage) : TGIFImageItem(GIFImage), FColorMap(this)
{
}

uint16_t TGIFHeader::Width() const
{
    return detail::GIFWord(&FDescriptor[0]);
}

void TGIFHeader::SetWidth(uint16_t Value)
{
    detail::GIFSetWord(&FDescriptor[0], Value);
}

uint16_t TGIFHeader::Height() const
{
    return detail::GIFWord(&FDescriptor[2]);
}

void TGIFHeader::SetHeight(uint16_t Value)
{
    detail::GIFSetWord(&FDescriptor[2], Value);
}

TGIFVersion TGIFHeader::GetVersion() const
{
    return FColorMap.Optimized() || AspectRatio() != 0 ? gv89a : gv87a;
}

void TGIFHeader::Prepare()
{
    uint8_t packed = 0;
    if (FColorMap.Count() > 0)
        packed |= GlobalTableFlag;
    if (FColorMap.Optimized())
        packed |= SortFlag;
    // The colour resolution in bits 4 to 6 comes from the image's largest bits per pixel, not from
    // the global table.
    packed |= static_cast<uint8_t>(TableSizeBits(Image()->LargestBitsPerPixel()) << 4);
    packed |= TableSizeBits(FColorMap.BitsPerPixel());
    FDescriptor[4] = packed;
}

void TGIFHeader::Assign(TPersistent* Source)
{
    auto* source = dynamic_cast<TGIFHeader*>(Source);
    if (!source) {
        TGIFItem::Assign(Source);
        return;
    }
    FDescriptor = source->FDescriptor;
    FColorMap.Assign(&source->FColorMap);
}

void TGIFHeader::SaveToStream(TStream* Stream)
{
    const TGIFVersion version = ImageVersion(Image());
    if (version == gvUnknown)
        throw GIFException("Unsupported GIF version");
    Stream->WriteBuffer(version == gv89a ? "GIF89a" : "GIF87a", 6);
    Prepare();
    Stream->WriteBuffer(FDescriptor.data(), static_cast<int32_t>(FDescriptor.size()));
    if (FDescriptor[4] & GlobalTableFlag)
        FColorMap.SaveToStream(Stream);
}

void TGIFHeader::LoadFromStream(TStream* Stream)
{
    std::array<char, 6> signature{};
    detail::GIFReadCheck(Stream, signature.data(), 6);
    // Only the three signature letters are matched, in any case; the version bytes are read but
    // never checked.
    for (int i = 0; i < 3; ++i)
        signature[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(signature[i])));
    if (std::string(signature.data(), 3) != "GIF")
        throw GIFException("Invalid GIF signature");
    detail::GIFReadCheck(Stream, FDescriptor.data(), static_cast<int32_t>(FDescriptor.size()));
    if (FDescriptor[4] & GlobalTableFlag)
        FColorMap.LoadFromStream(Stream, 2 << (FDescriptor[4] & 7));
    else
        FColorMap.Clear();
}

void TGIFTrailer::SaveToStream(TStream* Stream)
{
    detail::GIFWriteByte(Stream, TrailerByte);
}

void TGIFTrailer::LoadFromStream(TStream* Stream)
{
    const std::optional<uint8_t> value = detail::GIFReadByte(Stream);
    if (value && *value != TrailerByte)
        Warning(1, "Invalid Image trailer");
}
