/*
 * Keeps a picture's single graphic, together with a process-wide registry of graphic classes keyed
 * by file extension and clipboard format. The registry starts with BMP and ICO files and the
 * bitmap clipboard format. Loading looks up a class, creates an instance, fills it, and hands it
 * to Take, which installs the graphic, hooks its change and progress events, and fires OnChange.
 * In form files the class name is written first and read back through the same registry.
 */
#include "platform/classes/graphics/Picture.h"

#include "platform/classes/core/Filer.h"
#include "platform/classes/graphics/Icon.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Streams.h"

#include <algorithm>

namespace {

struct TFileFormat {
    std::string extension;
    std::string description;
    TGraphicClass graphicClass;
};

struct TClipboardFormat {
    uint16_t format;
    TGraphicClass graphicClass;
};

struct TFormats {
    std::vector<TFileFormat> files = {{"bmp", "Bitmaps", GraphicClassOf<TBitmap>()},
                                      {"ico", "Icons", GraphicClassOf<TIcon>()}};
    std::vector<TClipboardFormat> clipboard = {{2 /* CF_BITMAP */, GraphicClassOf<TBitmap>()}};
};

// A function-local static, so the registry is built on first use whenever a registration or lookup
// comes first.
TFormats& Formats()
{
    static TFormats formats;
    return formats;
}

// Searches file formats first, then clipboard formats; the first name match wins, compared without
// regard to case.
const TGraphicClass* ClassNamed(const std::string& name)
{
    for (const TFileFormat& format : Formats().files)
        if (SameText(format.graphicClass.Name, name))
            return &format.graphicClass;
    for (const TClipboardFormat& format : Formats().clipboard)
        if (SameText(format.graphicClass.Name, name))
            return &format.graphicClass;
    return nullptr;
}

// Used by SetGraphic and ReadData, so both throw EInvalidGraphic for a class name no registration
// carries.
std::unique_ptr<TGraphic> NewGraphic(const std::string& className)
{
    const TGraphicClass* graphicClass = ClassNamed(className);
    if (!graphicClass)
        throw EInvalidGraphic("Unknown picture format: " + className);
    return graphicClass->Create();
}

} // namespace

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Assign(TPersistent* Source)
{
    if (!Source)
        SetGraphic(nullptr);
    else if (auto* picture = dynamic_cast<TPicture*>(Source))
        SetGraphic(picture->Graphic());
    else if (auto* graphic = dynamic_cast<TGraphic*>(Source))
        SetGraphic(graphic);
    else
        TPersistent::Assign(Source);
}

void TPicture::AssignTo(TPersistent* Dest)
{
    // Copies into a graphic only when this picture holds one; otherwise the base class decides.
    if (auto* graphic = dynamic_cast<TGraphic*>(Dest); graphic && FGraphic)
        graphic->Assign(FGraphic.get());
    else
        TPersistent::AssignTo(Dest);
}

// The copy is a fresh instance of the registered class of the same name, so a graphic of an
// unregistered class throws here before the old graphic is dropped.
void TPicture::SetGraphic(TGraphic* Value)
{
    if (!Value) {
        Take(nullptr);
        return;
    }
    std::unique_ptr<TGraphic> copy = NewGraphic(Value->ClassName());
    copy->Assign(Value);
    Take(std::move(copy));
}

template <typename T>
T* TPicture::Forced()
{
    // A graphic of type T, or one derived from it, is kept; anything else, including none, is
    // replaced by an empty T, which fires OnChange.
    if (!dynamic_cast<T*>(FGraphic.get()))
        Take(std::make_unique<T>());
    return static_cast<T*>(FGraphic.get());
}

TBitmap* TPicture::Bitmap()
{
    return Forced<TBitmap>();
}
TIcon* TPicture::Icon()
{
    return Forced<TIcon>();
}

void TPicture::LoadFromFile(const std::string& FileName)
{
    std::string extension = ExtractFileExt(FileName);
    // For example, "photo.BMP" gives "BMP", which SameText then matches to "bmp".
    if (!extension.empty() && extension[0] == '.')
        extension.erase(0, 1);
    const auto& files = Formats().files;
    // Searching from the end lets a later registration of an extension win over an earlier one.
    auto format = std::find_if(files.rbegin(), files.rend(),
                               [&](const TFileFormat& entry) { return SameText(entry.extension, extension); });
    if (format == files.rend())
        throw EInvalidGraphic("Unknown picture file extension (." + extension + ")");
    std::unique_ptr<TGraphic> graphic = format->graphicClass.Create();
    // Progress is hooked before loading so the load itself can report it.
    graphic->OnProgress = OnProgress;
    graphic->LoadFromFile(FileName);
    // The old graphic is replaced only after a successful load; a throw from LoadFromFile leaves
    // the picture as it was.
    Take(std::move(graphic));
}

void TPicture::SaveToFile(const std::string& FileName)
{
    if (FGraphic)
        FGraphic->SaveToFile(FileName);
}

void TPicture::LoadFromClipboardFormat(uint16_t Format, HANDLE Data, HPALETTE Palette)
{
    const auto& clipboard = Formats().clipboard;
    // Searched from the end as well, so the latest registration for a format wins.
    auto format = std::find_if(clipboard.rbegin(), clipboard.rend(),
                               [&](const TClipboardFormat& entry) { return entry.format == Format; });
    if (format == clipboard.rend())
        throw EInvalidGraphic("Unsupported clipboard format");
    std::unique_ptr<TGraphic> graphic = format->graphicClass.Create();
    graphic->LoadFromClipboardFormat(Format, Data, Palette);
    Take(std::move(graphic));
}

void TPicture::SaveToClipboardFormat(uint16_t& Format, HANDLE& Data, HPALETTE& Palette)
{
    if (FGraphic)
        FGraphic->SaveToClipboardFormat(Format, Data, Palette);
}

void TPicture::RegisterFileFormat(const std::string& Extension, const std::string& Description,
                                  const TGraphicClass& GraphicClass)
{
    Formats().files.push_back(TFileFormat{Extension, Description, GraphicClass});
}

void TPicture::RegisterClipboardFormat(uint16_t Format, const TGraphicClass& GraphicClass)
{
    Formats().clipboard.push_back(TClipboardFormat{Format, GraphicClass});
}

// Both lists are filtered with the erase-remove idiom, with names compared without regard to case.
void TPicture::UnregisterGraphicClass(const std::string& ClassName)
{
    auto& files = Formats().files;
    files.erase(std::remove_if(files.begin(), files.end(),
                               [&](const TFileFormat& f) { return SameText(f.graphicClass.Name, ClassName); }),
                files.end());
    auto& clipboard = Formats().clipboard;
    clipboard.erase(std::remove_if(clipboard.begin(), clipboard.end(),
                                   [&](const TClipboardFormat& f) { return SameText(f.graphicClass.Name, ClassName); }),
                    clipboard.end());
}

bool TPicture::SupportsClipboardFormat(uint16_t Format)
{
    const auto& clipboard = Formats().clipboard;
    return std::any_of(clipboard.begin(), clipboard.end(),
                       [&](const TClipboardFormat& f) { return f.format == Format; });
}

// With only the built-in formats this gives "Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico".
std::string TPicture::GraphicFilter()
{
    std::string filter;
    for (const TFileFormat& format : Formats().files) {
        const std::string pattern = "*." + LowerCase(format.extension);
        filter += (filter.empty() ? "" : "|") + format.description + " (" + pattern + ")|" + pattern;
    }
    return filter;
}

void TPicture::DefineProperties(TFiler* Filer)
{
    // The last argument is true only for a non-empty graphic.
    Filer->DefineBinaryProperty(
        "Data", [this](TStream* Stream) { ReadData(Stream); }, [this](TStream* Stream) { WriteData(Stream); },
        FGraphic && !FGraphic->Empty());
}

void TPicture::ReadData(TStream* Stream)
{
    // Layout: one length byte, that many bytes of class name, then the graphic's own stream; for
    // example "TBitmap" is stored as 7 followed by its seven letters.
    uint8_t length = 0;
    Stream->ReadBuffer(&length, 1);
    std::string className(length, '\0');
    Stream->ReadBuffer(className.data(), length);
    std::unique_ptr<TGraphic> graphic = NewGraphic(className);
    graphic->LoadFromStream(Stream);
    Take(std::move(graphic));
}

void TPicture::WriteData(TStream* Stream)
{
    const std::string className = FGraphic->ClassName();
    // A name longer than 255 bytes is cut to fit the single length byte.
    const uint8_t length = uint8_t(std::min<size_t>(className.size(), 255));
    Stream->WriteBuffer(&length, 1);
    Stream->WriteBuffer(className.data(), length);
    FGraphic->SaveToStream(Stream);
}

void TPicture::Take(std::unique_ptr<TGraphic> Graphic)
{
    // Assigning here destroys the previous graphic. The new one's OnChange is routed to this
    // picture, and Changed fires even when Graphic is null.
    FGraphic = std::move(Graphic);
    if (FGraphic) {
        FGraphic->OnChange = [this](TObject*) { Changed(); };
        FGraphic->OnProgress = OnProgress;
    }
    Changed();
}

void TPicture::Changed()
{
    if (OnChange)
        OnChange(this);
}
