/*
 * Implements the exported functions over one shared record, Last. A successful NViewLibLoad
 * replaces it with the file's bytes, decoder and size. GetWidth and GetHeight read it, and
 * NViewLibSaveAsJPG decodes those bytes again into memory before encoding. A failed load leaves
 * the previous record in place.
 */
#include "pictures/nviewlib/NViewLibExports.h"

#include "pictures/nviewlib/JpegCodec.h"
#include "pictures/nviewlib/PictureDecoders.h"
#include "pictures/nviewlib/PictureFile.h"
#include "platform/win/gdi/GdiObjects.h"

namespace {

// The picture loaded last, kept as its file: saving decodes it again, so a
// load costs no copy of its pixels.
struct TLastPicture {
    std::vector<uint8_t> Bytes;
    TDecoder Decoder = nullptr;
    int32_t Width = 0;
    int32_t Height = 0;
};

TLastPicture Last;

// A new 32-bit bitmap of the program's GDI, its pixels the decoder's target.
TPixelTarget BitmapTarget(HBITMAP& Bitmap)
{
    // Oversized pictures are refused before allocating. The bitmap is created inside the decoder's
    // call, so Bitmap is set only once the size is known.
    return [&Bitmap](int32_t Width, int32_t Height) -> uint8_t* {
        if (!DimensionsAllowed(Width, Height))
            return nullptr;
        Bitmap = CreateBitmap(Width, Height, 1, 32, nullptr);
        detail::TBitmapObject* Object = detail::FindBitmap(Bitmap);
        return Object ? Object->surface->Row(0) : nullptr;
    };
}

} // namespace

extern "C" {

int32_t GetWidth()
{
    return Last.Width;
}

int32_t GetHeight()
{
    return Last.Height;
}

HBITMAP NViewLibLoad(const char* FileName, int32_t)
{
    const TDecoder Decoder = FileName ? DecoderFor(FileName) : nullptr;
    auto Bytes = Decoder ? ReadPictureFile(FileName) : std::nullopt;
    if (!Bytes)
        return 0;
    HBITMAP Bitmap = 0;
    if (!Decoder(*Bytes, BitmapTarget(Bitmap))) {
        // A decoder may fail after its target has already made the bitmap, so that bitmap is
        // deleted here.
        if (Bitmap)
            DeleteObject(Bitmap);
        return 0;
    }
    BITMAP Info{};
    GetObjectA(Bitmap, sizeof(Info), &Info);
    Last = TLastPicture{std::move(*Bytes), Decoder, Info.bmWidth, Info.bmHeight};
    return Bitmap;
}

int32_t NViewLibSaveAsJPG(int32_t Quality, const char* FileName)
{
    if (!FileName)
        return 0;
    TPixelImage Image;
    // Before any successful load, Decoder is null and the result is 0.
    if (!Last.Decoder || !Last.Decoder(Last.Bytes, ImageTarget(Image)))
        return 0;
    const auto Bytes = EncodeJpeg(Image, Quality);
    return Bytes && WritePictureFile(FileName, *Bytes) ? 1 : 0;
}

int32_t NViewLibSetLanguage(int32_t)
{
    return 1;
}

int32_t NViewLibSetCustomLang(const char*)
{
    return 1;
}
}
