/*
 * TIcon keeps an icon handle from the shared icon table and, when it was loaded from a stream,
 * that stream's bytes. Take is the one place that swaps the handle: it destroys the old handle,
 * stores the new one with its bytes and tells OnChange. Assigning from another icon builds a new
 * handle from converted surfaces rather than reusing the other icon's handle.
 */
#include "platform/classes/graphics/Icon.h"

#include "platform/classes/graphics/Canvas.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

TIcon::~TIcon()
{
    DestroyIcon(FHandle);
}

void TIcon::Assign(TPersistent* Source)
{
    if (!Source) {
        // Assigning null empties the icon.
        Take(0, {});
        return;
    }
    if (auto* icon = dynamic_cast<TIcon*>(Source)) {
        // Assigning an icon to itself does nothing and fires no change.
        if (icon == this)
            return;
        // The other icon's colour and mask surfaces are converted into new ones in their own
        // formats and registered as a new handle. An icon without a table entry gives an empty
        // handle, but its file bytes are still copied.
        const detail::TIconImage* image = detail::FindIcon(icon->FHandle);
        Take(image ? detail::AddIcon(detail::TIconImage{detail::ConvertSurface(image->colour, image->colour.Format()),
                                                        detail::ConvertSurface(image->mask, image->mask.Format())})
                   : 0,
             icon->FFile);
        return;
    }
    TGraphic::Assign(Source);
}

int32_t TIcon::Width() const
{
    const detail::TIconImage* image = detail::FindIcon(FHandle);
    return image ? image->colour.Width() : 0;
}

int32_t TIcon::Height() const
{
    const detail::TIconImage* image = detail::FindIcon(FHandle);
    return image ? image->colour.Height() : 0;
}

void TIcon::SetWidth(int32_t Value)
{
    // Asking for the same size passes; any other size throws.
    if (Value != Width())
        throw EInvalidGraphic("Cannot change the size of an icon");
}

void TIcon::SetHeight(int32_t Value)
{
    if (Value != Height())
        throw EInvalidGraphic("Cannot change the size of an icon");
}

void TIcon::SetHandle(HICON Value)
{
    if (Value != FHandle)
        Take(Value, {});
}

HICON TIcon::ReleaseHandle()
{
    // The caller owns the returned handle. The stored bytes are dropped too, so a later save
    // writes nothing.
    const HICON released = FHandle;
    FHandle = 0;
    FFile.clear();
    Changed(this);
    return released;
}

void TIcon::LoadFromStream(TStream* Stream)
{
    // Reads everything left in the stream; a position past the end gives no bytes.
    std::vector<uint8_t> bytes(size_t(std::max(0, Stream->Size() - Stream->Position())));
    Stream->ReadBuffer(bytes.data(), int32_t(bytes.size()));
    const std::vector<detail::TIconImage> images = detail::ReadIconFile(bytes);
    const detail::TIconImage& preferred = detail::PreferredIconImage(images);
    const HICON handle = detail::AddIcon(
        detail::TIconImage{detail::ConvertSurface(preferred.colour, preferred.colour.Format()),
                           detail::ConvertSurface(preferred.mask, preferred.mask.Format())});
    // The whole file is kept so SaveToStream can write every image back, not just the one that is
    // drawn.
    Take(handle, std::move(bytes));
}

void TIcon::SaveToStream(TStream* Stream)
{
    std::vector<uint8_t> bytes = FFile;
    // Without stored bytes, one image is written from the handle; an empty icon writes nothing.
    if (bytes.empty()) {
        const detail::TIconImage* image = detail::FindIcon(FHandle);
        if (!image)
            return;
        bytes = detail::WriteIconFile(*image);
    }
    Stream->WriteBuffer(bytes.data(), int32_t(bytes.size()));
}

void TIcon::LoadFromClipboardFormat(uint16_t, HANDLE, HPALETTE)
{
    throw EInvalidGraphic("Unsupported clipboard format");
}

void TIcon::SaveToClipboardFormat(uint16_t&, HANDLE&, HPALETTE&)
{
    throw EInvalidGraphic("Unsupported clipboard format");
}

void TIcon::Draw(TCanvas* ACanvas, const TRect& Rect)
{
    // The icon is stretched to fill Rect.
    DrawIconEx(ACanvas->Handle(), Rect.left, Rect.top, FHandle, Rect.right - Rect.left, Rect.bottom - Rect.top, 0, 0,
               DI_NORMAL);
}

void TIcon::Take(HICON Handle, std::vector<uint8_t> File)
{
    // Only a different handle is destroyed, which keeps the handle being stored alive.
    if (FHandle != Handle)
        DestroyIcon(FHandle);
    FHandle = Handle;
    FFile = std::move(File);
    Changed(this);
}
