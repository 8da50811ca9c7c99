// The base classes of a GIF file's item tree: the unit's exception, an item
// owned by an image (header, frame, trailer, extension) and a list of items.
#pragma once

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Persistent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TGIFImage;
class TStream;

// Every error of the GIF codec.
class GIFException : public EInvalidGraphic {
public:
    using EInvalidGraphic::EInvalidGraphic;
};

// The file version an item needs.
enum TGIFVersion : int32_t { gvUnknown = 0, gv87a = 1, gv89a = 2 };

class TGIFItem : public TPersistent {
public:
    std::string ClassName() const override { return "TGIFItem"; }

    // The owner image (an extension finds it through its frame, so that it
    // need not keep it).
    virtual TGIFImage* Image() const = 0;
    virtual TGIFVersion GetVersion() const { return gv87a; }
    // Reports a problem to the owner image, this item being the sender.
    virtual void Warning(int32_t Severity, const std::string& Message);
    virtual void SaveToStream(TStream* Stream) = 0;
    virtual void LoadFromStream(TStream* Stream) = 0;
};

// An item that keeps its owner image itself.
class TGIFImageItem : public TGIFItem {
public:
    explicit TGIFImageItem(TGIFImage* GIFImage) : FImage(GIFImage) {}

    TGIFImage* Image() const override { return FImage; }

private:
    TGIFImage* FImage;
};

class TGIFList : public TPersistent {
public:
    explicit TGIFList(TGIFImage* GIFImage) : FImage(GIFImage) {}
    std::string ClassName() const override { return "TGIFList"; }

    TGIFImage* Image() const { return FImage; }
    TGIFItem* Items(int32_t Index) const;
    int32_t Count() const { return (FFirst ? 1 : 0) + static_cast<int32_t>(FRest.size()); }
    // Takes the item; returns its index.
    int32_t Add(std::unique_ptr<TGIFItem> Item);
    // Frees every item, from the first.
    void Clear();
    void Delete(int32_t Index);

    virtual void Warning(int32_t Severity, const std::string& Message);
    // Writes every item in order.
    virtual void SaveToStream(TStream* Stream);
    virtual void LoadFromStream(TStream* Stream, TObject* Parent) = 0;

private:
    TGIFImage* FImage;
    // The first item apart from the others: most frames hold one extension,
    // which then needs no array of its own.
    std::unique_ptr<TGIFItem> FFirst;
    std::vector<std::unique_ptr<TGIFItem>> FRest;
};
