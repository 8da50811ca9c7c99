// The extension blocks that precede a frame, the list that holds them and the
// two registries that pick a class from a file's bytes: by label, and for
// application extensions by identifier.
#pragma once

#include "pictures/GIFImageItems.h"
#include "platform/rtl/StringList.h"

#include <array>
#include <functional>

class TGIFExtension;
class TGIFSubImage;

// An extension class: its label, how to make one, and how to refine the class
// from the bytes that follow the label (stream position kept).
struct TGIFExtensionClass {
    uint8_t Label;
    std::function<std::unique_ptr<TGIFExtension>(TGIFSubImage* Parent)> Create;
    std::function<const TGIFExtensionClass*(TStream* Stream)> FindExtension;
};

constexpr uint8_t bsExtensionIntroducer = 0x21;

class TGIFExtension : public TGIFItem {
public:
    explicit TGIFExtension(TGIFSubImage* Parent);
    std::string ClassName() const override { return "TGIFExtension"; }

    TGIFSubImage* Parent() const { return FParent; }
    // The parent frame's image.
    TGIFImage* Image() const override;
    virtual uint8_t ExtensionType() const = 0;
    TGIFVersion GetVersion() const override { return gv89a; }
    // Introducer, label, then the body.
    void SaveToStream(TStream* Stream) override;
    // Checks the introducer ("Invalid extension introducer") and the label
    // ("Internal error: Extension Instance does not match Extension Label"),
    // then reads the body.
    void LoadFromStream(TStream* Stream) override;

protected:
    virtual void SaveBody(TStream* Stream) = 0;
    virtual void LoadBody(TStream* Stream) = 0;

private:
    TGIFSubImage* FParent;
};

class TGIFGraphicControlExtension : public TGIFExtension {
public:
    static const TGIFExtensionClass& StaticClass();
    explicit TGIFGraphicControlExtension(TGIFSubImage* Parent);
    ~TGIFGraphicControlExtension() override;
    std::string ClassName() const override { return "TGIFGraphicControlExtension"; }
    uint8_t ExtensionType() const override { return 0xF9; }

    bool Transparent() const { return FBody[1] & 0x01; }
    void SetTransparent(bool Value);
    // 0 to 7, bits 2 to 4 of the packed byte.
    uint8_t Disposal() const { return (FBody[1] >> 2) & 7; }
    void SetDisposal(uint8_t Value);
    // Hundredths of a second.
    uint16_t Delay() const;
    void SetDelay(uint16_t Value);
    uint8_t TransparentColorIndex() const { return FBody[4]; }
    // An index past the frame's colours warns "Invalid color index" and
    // stores 0.
    void SetTransparentColorIndex(uint8_t Value);

protected:
    void SaveBody(TStream* Stream) override;
    void LoadBody(TStream* Stream) override;

private:
    // Block size, packed flags, delay, transparent index, terminator.
    std::array<uint8_t, 6> FBody{4, 0, 0, 0, 0, 0};
};

// Text kept as one string per data sub-block.
class TGIFTextBlocks : public TGIFExtension {
public:
    using TGIFExtension::TGIFExtension;
    TStringList& Text() { return FText; }

protected:
    // Each string cut into sub-blocks of up to 255 bytes, then a 0 byte.
    void SaveText(TStream* Stream);
    void LoadText(TStream* Stream);

private:
    TStringList FText;
};

class TGIFTextExtension : public TGIFTextBlocks {
public:
    static const TGIFExtensionClass& StaticClass();
    using TGIFTextBlocks::TGIFTextBlocks;
    std::string ClassName() const override { return "TGIFTextExtension"; }
    uint8_t ExtensionType() const override { return 0x01; }

    // Block size 12, grid left, top, width, height, cell width and height,
    // foreground and background colour indices, as in the file.
    const std::array<uint8_t, 13>& Header() const { return FHeader; }
    std::array<uint8_t, 13>& Header() { return FHeader; }

protected:
    void SaveBody(TStream* Stream) override;
    void LoadBody(TStream* Stream) override;

private:
    std::array<uint8_t, 13> FHeader{12};
};

class TGIFCommentExtension : public TGIFTextBlocks {
public:
    static const TGIFExtensionClass& StaticClass();
    using TGIFTextBlocks::TGIFTextBlocks;
    std::string ClassName() const override { return "TGIFCommentExtension"; }
    uint8_t ExtensionType() const override { return 0xFE; }

protected:
    void SaveBody(TStream* Stream) override { SaveText(Stream); }
    void LoadBody(TStream* Stream) override { LoadText(Stream); }
};

using TGIFApplicationRec = std::array<uint8_t, 11>;

class TGIFApplicationExtension : public TGIFExtension {
public:
    static const TGIFExtensionClass& StaticClass();
    using TGIFExtension::TGIFExtension;
    std::string ClassName() const override { return "TGIFApplicationExtension"; }
    uint8_t ExtensionType() const override { return 0xFF; }

    // Identifier (8 bytes) and authentication code (3 bytes).
    const TGIFApplicationRec& Identifier() const { return FIdentifier; }
    void SetIdentifier(const std::string& Text);

protected:
    void SaveBody(TStream* Stream) override;
    // A block size other than 10 or 11 raises "Unsupported Application
    // Extension block size".
    void LoadBody(TStream* Stream) override;
    // What follows the identifier.
    virtual void SaveData(TStream* Stream) = 0;
    virtual void LoadData(TStream* Stream) = 0;

private:
    TGIFApplicationRec FIdentifier{};
};

// A data sub-block kept as it is.
class TGIFBlock {
public:
    explicit TGIFBlock(std::string Data) : FData(std::move(Data)) {}
    const std::string& Data() const { return FData; }

private:
    std::string FData;
};

class TGIFUnknownAppExtension : public TGIFApplicationExtension {
public:
    static const TGIFExtensionClass& StaticClass();
    using TGIFApplicationExtension::TGIFApplicationExtension;
    std::string ClassName() const override { return "TGIFUnknownAppExtension"; }

    const std::vector<TGIFBlock>& Blocks() const { return FBlocks; }

protected:
    void SaveData(TStream* Stream) override;
    void LoadData(TStream* Stream) override;

private:
    std::vector<TGIFBlock> FBlocks;
};

// The animation loop count ("NETSCAPE2.0", also read as "ANIMEXTS1.0").
class TGIFAppExtNSLoop : public TGIFApplicationExtension {
public:
    static const TGIFExtensionClass& StaticClass();
    explicit TGIFAppExtNSLoop(TGIFSubImage* Parent);
    std::string ClassName() const override { return "TGIFAppExtNSLoop"; }

    // 0 loops for ever.
    uint16_t Loops() const { return FLoops; }
    void SetLoops(uint16_t Value) { FLoops = Value; }

protected:
    void SaveData(TStream* Stream) override;
    // Requires the sub-block 3, 1, loops, 0 ("Invalid GIF data").
    void LoadData(TStream* Stream) override;

private:
    uint16_t FLoops = 0;
};

class TGIFExtensionList : public TGIFList {
public:
    explicit TGIFExtensionList(TGIFSubImage* Parent);
    std::string ClassName() const override { return "TGIFExtensionList"; }

    TGIFExtension* Extensions(int32_t Index) const { return static_cast<TGIFExtension*>(Items(Index)); }
    // Reads extensions up to the next ',' or ';' (given back) or the end of
    // the stream. Parent is the frame.
    void LoadFromStream(TStream* Stream, TObject* Parent) override;

private:
    // Creates and loads one extension, or skips one of an unknown label.
    void LoadExtension(TStream* Stream, TGIFSubImage* Frame);
};

// Extension classes by label; the last registration of a label wins.
class TExtensionList {
public:
    void Add(const TGIFExtensionClass& Class);
    const TGIFExtensionClass* FindExtension(uint8_t Label) const;

private:
    std::vector<const TGIFExtensionClass*> FClasses;
};

// Application extension classes by identifier and authentication code; the
// last registration wins.
class TAppExtensionList {
public:
    void Add(const TGIFApplicationRec& Identifier, const TGIFExtensionClass& Class);
    const TGIFExtensionClass* FindExtension(const TGIFApplicationRec& Identifier) const;

private:
    std::vector<std::pair<TGIFApplicationRec, const TGIFExtensionClass*>> FClasses;
};

// The shared registries, filled with the built-in classes on first use.
TExtensionList& ExtensionList();
TAppExtensionList& AppExtensionList();
TGIFApplicationRec ApplicationIdentifier(const std::string& Text);
