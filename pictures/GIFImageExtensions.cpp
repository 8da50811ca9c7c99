/*
 * Reads and writes the extension blocks that come before a GIF frame. Each extension class has a
 * static TGIFExtensionClass record holding its label, a factory and an optional refiner. The
 * shared registries map labels, and application identifiers, to these records. On loading,
 * TGIFExtensionList reads the label, looks it up and lets refiners peek at later bytes to pick a
 * more specific class. It then rewinds to the introducer, and the new instance reads and checks
 * the whole block itself. Graphic control extensions link themselves to their frame and keep its
 * transparency flag in step.
 */
#include "pictures/GIFImageExtensions.h"

#include "pictures/GIFImageFrame.h"
#include "pictures/GIFImageStream.h"
#include "platform/rtl/Streams.h"

#include <algorithm>

namespace {

constexpr uint8_t ImageSeparator = ',';
constexpr uint8_t TrailerByte = ';';
// A loop sub-block begins with its size, 3, and its id, 1.
constexpr uint8_t LoopBlockSize = 3;
constexpr uint8_t LoopBlockId = 1;

// Create wraps a new T for the given frame; with no Find, the label alone decides the class.
template <typename T>
TGIFExtensionClass MakeClass(uint8_t Label, std::function<const TGIFExtensionClass*(TStream*)> Find = nullptr)
{
    return {Label, [](TGIFSubImage* Parent) { return std::unique_ptr<TGIFExtension>(new T(Parent)); }, std::move(Find)};
}

// Reads Count bytes and puts the stream back where it was; false when fewer
// are there.
bool PeekBytes(TStream* Stream, uint8_t* Buffer, int32_t Count)
{
    const int32_t got = Stream->Read(Buffer, Count);
    // The stream steps back by the bytes actually read, so even a short read leaves the position
    // unchanged.
    Stream->Seek(-got, soFromCurrent);
    return got == Count;
}

} // namespace

TGIFExtension::TGIFExtension(TGIFSubImage* Parent) : FParent(Parent)
{
}

TGIFImage* TGIFExtension::Image() const
{
    return FParent->Image();
}

void TGIFExtension::SaveToStream(TStream* Stream)
{
    const uint8_t head[2] = {bsExtensionIntroducer, ExtensionType()};
    Stream->WriteBuffer(head, 2);
    SaveBody(Stream);
}

void TGIFExtension::LoadFromStream(TStream* Stream)
{
    uint8_t head[2] = {};
    detail::GIFReadCheck(Stream, head, 2);
    if (head[0] != bsExtensionIntroducer)
        throw GIFException("Invalid extension introducer");
    // A label mismatch means the class chosen for the bytes is not the one reading them.
    if (head[1] != ExtensionType())
        throw GIFException("Internal error: Extension Instance does not match Extension Label");
    LoadBody(Stream);
}

// Graphic control

const TGIFExtensionClass& TGIFGraphicControlExtension::StaticClass()
{
    static const TGIFExtensionClass Class = MakeClass<TGIFGraphicControlExtension>(0xF9);
    return Class;
}

TGIFGraphicControlExtension::TGIFGraphicControlExtension(TGIFSubImage* Parent) : TGIFExtension(Parent)
{
    // Only the first graphic control extension of a frame becomes the frame's own; later ones stay
    // in the list unlinked.
    if (!Parent->GraphicControlExtension())
        Parent->SetGraphicControlExtension(this);
}

TGIFGraphicControlExtension::~TGIFGraphicControlExtension()
{
    if (Transparent())
        Parent()->SetTransparent(false);
    // The frame's link is cleared only when it points at this instance, so destroying an unlinked
    // duplicate leaves the link alone.
    if (Parent()->GraphicControlExtension() == this)
        Parent()->SetGraphicControlExtension(nullptr);
}

void TGIFGraphicControlExtension::SetTransparent(bool Value)
{
    // Bit 0 of the packed byte is the transparency flag and the other bits are kept: 0x1D with
    // false gives 0x1C.
    FBody[1] = static_cast<uint8_t>((FBody[1] & ~0x01) | (Value ? 0x01 : 0));
    Parent()->SetTransparent(Value);
}

void TGIFGraphicControlExtension::SetDisposal(uint8_t Value)
{
    // Value is cut to 3 bits before it is shifted into bits 2 to 4: 9 becomes 1 and sets 0x04.
    FBody[1] = static_cast<uint8_t>((FBody[1] & ~0x1C) | ((Value & 7) << 2));
}

uint16_t TGIFGraphicControlExtension::Delay() const
{
    return detail::GIFWord(&FBody[2]);
}

void TGIFGraphicControlExtension::SetDelay(uint16_t Value)
{
    detail::GIFSetWord(&FBody[2], Value);
}

void TGIFGraphicControlExtension::SetTransparentColorIndex(uint8_t Value)
{
    const int32_t count = Parent()->ActiveColorMap().Count();
    // A frame with no colours yet accepts any index. With 16 colours, 20 warns and stores 0.
    if (count != 0 && Value >= count) {
        Warning(1, "Invalid color index");
        Value = 0;
    }
    FBody[4] = Value;
}

void TGIFGraphicControlExtension::SaveBody(TStream* Stream)
{
    // The stored block size and terminator are written along with the fields.
    Stream->WriteBuffer(FBody.data(), static_cast<int32_t>(FBody.size()));
}

void TGIFGraphicControlExtension::LoadBody(TStream* Stream)
{
    detail::GIFReadCheck(Stream, FBody.data(), static_cast<int32_t>(FBody.size()));
    // Loading only ever sets the frame's transparency; a clear flag leaves the frame as it was.
    if (Transparent())
        Parent()->SetTransparent(true);
}

// Text in sub-blocks

void TGIFTextBlocks::SaveText(TStream* Stream)
{
    for (int32_t i = 0; i < FText.Count(); ++i)
        detail::GIFWriteSubBlocks(Stream, FText.Strings(i));
    // One 0 byte ends the sub-block chain of the whole text, after all its strings.
    detail::GIFWriteByte(Stream, 0);
}

void TGIFTextBlocks::LoadText(TStream* Stream)
{
    // Clearing first makes a reload replace the text instead of adding to it.
    FText.Clear();
    for (const std::string& block : detail::GIFReadSubBlocks(Stream))
        FText.Add(block);
}

const TGIFExtensionClass& TGIFTextExtension::StaticClass()
{
    static const TGIFExtensionClass Class = MakeClass<TGIFTextExtension>(0x01);
    return Class;
}

void TGIFTextExtension::SaveBody(TStream* Stream)
{
    // The header already holds its block-size byte 12, so it is written exactly as stored.
    Stream->WriteBuffer(FHeader.data(), static_cast<int32_t>(FHeader.size()));
    SaveText(Stream);
}

void TGIFTextExtension::LoadBody(TStream* Stream)
{
    detail::GIFReadCheck(Stream, FHeader.data(), static_cast<int32_t>(FHeader.size()));
    LoadText(Stream);
}

const TGIFExtensionClass& TGIFCommentExtension::StaticClass()
{
    static const TGIFExtensionClass Class = MakeClass<TGIFCommentExtension>(0xFE);
    return Class;
}

// Application extensions

const TGIFExtensionClass& TGIFApplicationExtension::StaticClass()
{
    // The block size and identifier choose the class; anything not
    // registered is kept as it is.
    static const TGIFExtensionClass Class = MakeClass<TGIFUnknownAppExtension>(0xFF, [](TStream* Stream) {
        uint8_t bytes[12] = {};
        // Peeks the block size and the 11 identifier bytes. Only a block size of 11 is looked up,
        // and any other size, a short stream or an unregistered identifier falls back to the
        // unknown class, which keeps the bytes.
        if (PeekBytes(Stream, bytes, 12) && bytes[0] == 11) {
            TGIFApplicationRec identifier{};
            // Bytes 1 to 11 are the identifier and authentication code used as the registry key.
            std::copy(bytes + 1, bytes + 12, identifier.begin());
            if (const TGIFExtensionClass* found = AppExtensionList().FindExtension(identifier))
                return found;
        }
        return &TGIFUnknownAppExtension::StaticClass();
    });
    return Class;
}

void TGIFApplicationExtension::SetIdentifier(const std::string& Text)
{
    FIdentifier = ApplicationIdentifier(Text);
}

void TGIFApplicationExtension::SaveBody(TStream* Stream)
{
    // The size byte written is always 11, the length of the identifier array.
    detail::GIFWriteByte(Stream, static_cast<uint8_t>(FIdentifier.size()));
    Stream->WriteBuffer(FIdentifier.data(), static_cast<int32_t>(FIdentifier.size()));
    SaveData(Stream);
}

void TGIFApplicationExtension::LoadBody(TStream* Stream)
{
    uint8_t blockSize = 0;
    detail::GIFReadCheck(Stream, &blockSize, 1);
    // A larger block would lose its extra bytes on writing.
    if (blockSize < 10 || blockSize > 11)
        throw GIFException("Unsupported Application Extension block size");
    detail::GIFReadCheck(Stream, FIdentifier.data(), static_cast<int32_t>(FIdentifier.size()));
    // With a block size of 10, the eleventh identifier byte comes from the data that follows, and
    // the seek of -1 steps back so LoadData reads that byte as well.
    Stream->Seek(blockSize - 11, soFromCurrent);
    LoadData(Stream);
}

const TGIFExtensionClass& TGIFUnknownAppExtension::StaticClass()
{
    static const TGIFExtensionClass Class = MakeClass<TGIFUnknownAppExtension>(0xFF);
    return Class;
}

void TGIFUnknownAppExtension::SaveData(TStream* Stream)
{
    for (const TGIFBlock& block : FBlocks)
        detail::GIFWriteSubBlocks(Stream, block.Data());
    detail::GIFWriteByte(Stream, 0);
}

void TGIFUnknownAppExtension::LoadData(TStream* Stream)
{
    // Clearing first makes a reload replace the blocks instead of adding to them.
    FBlocks.clear();
    for (std::string& data : detail::GIFReadSubBlocks(Stream))
        FBlocks.emplace_back(std::move(data));
}

const TGIFExtensionClass& TGIFAppExtNSLoop::StaticClass()
{
    // Only the loop sub-block is understood; other sub-blocks under the same
    // identifier are kept as an unknown extension, so they are written back.
    static const TGIFExtensionClass Class = MakeClass<TGIFAppExtNSLoop>(0xFF, [](TStream* Stream) {
        uint8_t bytes[14] = {};
        // Bytes 12 and 13 are the size and id of the first data sub-block, after the block size
        // and the 11-byte identifier.
        if (PeekBytes(Stream, bytes, 14) && bytes[12] == LoopBlockSize && bytes[13] == LoopBlockId)
            return &StaticClass();
        return &TGIFUnknownAppExtension::StaticClass();
    });
    return Class;
}

TGIFAppExtNSLoop::TGIFAppExtNSLoop(TGIFSubImage* Parent) : TGIFApplicationExtension(Parent)
{
    // A new instance carries this identifier, but a loaded one takes the identifier from the file,
    // so "ANIMEXTS1.0" is written back as read.
    SetIdentifier("NETSCAPE2.0");
}

void TGIFAppExtNSLoop::SaveData(TStream* Stream)
{
    // The count is written low byte first, then the 0 terminator: 1000 gives 0xE8, 0x03.
    const uint8_t data[5] = {LoopBlockSize, LoopBlockId, static_cast<uint8_t>(FLoops),
                             static_cast<uint8_t>(FLoops >> 8), 0};
    Stream->WriteBuffer(data, 5);
}

void TGIFAppExtNSLoop::LoadData(TStream* Stream)
{
    uint8_t data[5] = {};
    // Size and id are checked before the count is read, so a foreign sub-block fails early.
    detail::GIFReadCheck(Stream, data, 2);
    if (data[0] != LoopBlockSize || data[1] != LoopBlockId)
        throw GIFException("Invalid GIF data");
    detail::GIFReadCheck(Stream, data + 2, 2);
    FLoops = detail::GIFWord(data + 2);
    detail::GIFReadCheck(Stream, data + 4, 1);
    if (data[4] != 0)
        throw GIFException("Invalid GIF data");
}

// The list

TGIFExtensionList::TGIFExtensionList(TGIFSubImage* Parent) : TGIFList(Parent->Image())
{
}

void TGIFExtensionList::LoadFromStream(TStream* Stream, TObject* Parent)
{
    auto* frame = static_cast<TGIFSubImage*>(Parent);
    // An empty peek, at the end of the stream, ends the list without a warning.
    for (std::optional<uint8_t> next = detail::GIFPeekByte(Stream); next; next = detail::GIFPeekByte(Stream)) {
        if (*next == ImageSeparator || *next == TrailerByte)
            return;
        if (*next != bsExtensionIntroducer) {
            // The unexpected byte stays in the stream.
            Warning(1, "Invalid extension introducer");
            return;
        }
        LoadExtension(Stream, frame);
    }
}

void TGIFExtensionList::LoadExtension(TStream* Stream, TGIFSubImage* Frame)
{
    uint8_t head[2] = {};
    detail::GIFReadCheck(Stream, head, 2);
    const TGIFExtensionClass* found = ExtensionList().FindExtension(head[1]);
    // An unknown label warns and its sub-blocks are skipped, so reading goes on with the next
    // block.
    if (!found) {
        Warning(1, "Unknown extension type");
        detail::GIFSkipSubBlocks(Stream);
        return;
    }
    // Each refiner may hand over to another class. For label 0xFF, the application class picks
    // TGIFAppExtNSLoop by identifier, and that class keeps itself only when the first sub-block is
    // 3, 1; otherwise it passes to TGIFUnknownAppExtension, which has no refiner.
    while (found->FindExtension) {
        const TGIFExtensionClass* refined = found->FindExtension(Stream);
        if (refined == found)
            break;
        found = refined;
    }
    // The introducer and label are given back because LoadFromStream reads and checks them again.
    Stream->Seek(-2, soFromCurrent);
    std::unique_ptr<TGIFExtension> extension = found->Create(Frame);
    extension->LoadFromStream(Stream);
    Add(std::move(extension));
}

// Registries

void TExtensionList::Add(const TGIFExtensionClass& Class)
{
    // Only a pointer is kept; each registered class is a function-local static.
    FClasses.push_back(&Class);
}

const TGIFExtensionClass* TExtensionList::FindExtension(uint8_t Label) const
{
    // The search runs from the newest entry, so a later Add for the same label overrides the
    // built-in one.
    for (auto it = FClasses.rbegin(); it != FClasses.rend(); ++it)
        if ((*it)->Label == Label)
            return *it;
    return nullptr;
}

void TAppExtensionList::Add(const TGIFApplicationRec& Identifier, const TGIFExtensionClass& Class)
{
    FClasses.emplace_back(Identifier, &Class);
}

const TGIFExtensionClass* TAppExtensionList::FindExtension(const TGIFApplicationRec& Identifier) const
{
    for (auto it = FClasses.rbegin(); it != FClasses.rend(); ++it)
        if (it->first == Identifier)
            return it->second;
    return nullptr;
}

TExtensionList& ExtensionList()
{
    // The list is built once, on first call, with the four built-in classes.
    static TExtensionList List = [] {
        TExtensionList list;
        list.Add(TGIFTextExtension::StaticClass());
        list.Add(TGIFGraphicControlExtension::StaticClass());
        list.Add(TGIFCommentExtension::StaticClass());
        list.Add(TGIFApplicationExtension::StaticClass());
        return list;
    }();
    return List;
}

TAppExtensionList& AppExtensionList()
{
    static TAppExtensionList List = [] {
        TAppExtensionList list;
        // Both identifiers lead to the same loop class.
        list.Add(ApplicationIdentifier("NETSCAPE2.0"), TGIFAppExtNSLoop::StaticClass());
        list.Add(ApplicationIdentifier("ANIMEXTS1.0"), TGIFAppExtNSLoop::StaticClass());
        return list;
    }();
    return List;
}

TGIFApplicationRec ApplicationIdentifier(const std::string& Text)
{
    TGIFApplicationRec identifier{};
    // At most 11 characters are copied, and a shorter text leaves the rest of the array as zeros.
    std::copy_n(Text.begin(), std::min(Text.size(), identifier.size()), identifier.begin());
    return identifier;
}
