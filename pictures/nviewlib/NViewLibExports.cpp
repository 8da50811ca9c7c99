#include "pictures/nviewlib/NViewLibExports.h"

#include "pictures/nviewlib/JpegCodec.h"
#include "pictures/nviewlib/PictureDecoders.h"
#include "pictures/nviewlib/PictureFile.h"
#include "platform/win/gdi/GdiObjects.h"

namespace {

TPixelImage LastImage;

TDecodeResult DecodeFile(const char* FileName)
{
    const TDecoder Decoder = DecoderFor(FileName);
    if (!Decoder)
        return std::nullopt;
    const auto Bytes = ReadPictureFile(FileName);
    if (!Bytes)
        return std::nullopt;
    return Decoder(*Bytes);
}

}  // namespace

extern "C" {

int32_t GetWidth()
{
    return LastImage.Width;
}

int32_t GetHeight()
{
    return LastImage.Height;
}

HBITMAP NViewLibLoad(const char* FileName, int32_t)
{
    if (!FileName)
        return 0;
    TDecodeResult Image = DecodeFile(FileName);
    if (!Image)
        return 0;
    const HBITMAP Bitmap = CreateBitmap(Image->Width, Image->Height, 1, 32, Image->Bgrx.data());
    if (Bitmap)
        LastImage = std::move(*Image);
    return Bitmap;
}

int32_t NViewLibSaveAsJPG(int32_t Quality, const char* FileName)
{
    if (!FileName)
        return 0;
    const auto Bytes = EncodeJpeg(LastImage, Quality);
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
