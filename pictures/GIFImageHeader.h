// The file's header (signature, logical screen descriptor, global colour
// table) and its trailer.
#pragma once

#include "pictures/GIFImageColorMap.h"
#include "pictures/GIFImageItems.h"

#include <array>

class TGIFHeader : public TGIFImageItem {
public:
    explicit TGIFHeader(TGIFImage* GIFImage);
    std::string ClassName() const override { return "TGIFHeader"; }

    uint16_t Width() const;
    void SetWidth(uint16_t Value);
    uint16_t Height() const;
    void SetHeight(uint16_t Value);
    uint8_t PackedFields() const { return FDescriptor[4]; }
    uint8_t BackgroundColorIndex() const { return FDescriptor[5]; }
    void SetBackgroundColorIndex(uint8_t Value) { FDescriptor[5] = Value; }
    uint8_t AspectRatio() const { return FDescriptor[6]; }
    void SetAspectRatio(uint8_t Value) { FDescriptor[6] = Value; }
    TGIFGlobalColorMap& ColorMap() { return FColorMap; }
    const TGIFGlobalColorMap& ColorMap() const { return FColorMap; }
    TColor BackgroundColor() { return FColorMap.Colors(BackgroundColorIndex()); }

    TGIFVersion GetVersion() const override;
    // Sets the packed byte from the colour maps: global table flag, sort
    // flag, colour resolution and the global table's size.
    void Prepare();
    void Assign(TPersistent* Source) override;
    // Writes the signature with the version the image needs.
    void SaveToStream(TStream* Stream) override;
    void LoadFromStream(TStream* Stream) override;

private:
    std::array<uint8_t, 7> FDescriptor{};
    TGIFGlobalColorMap FColorMap;
};

class TGIFTrailer : public TGIFImageItem {
public:
    using TGIFImageItem::TGIFImageItem;
    std::string ClassName() const override { return "TGIFTrailer"; }

    void SaveToStream(TStream* Stream) override;
    // A byte other than ';' warns "Invalid Image trailer"; none is accepted.
    void LoadFromStream(TStream* Stream) override;
};
