/*
 * Maps a file name to its decoder by the text after the last dot, compared in upper case.
 */
#include "pictures/nviewlib/PictureDecoders.h"

#include "pictures/nviewlib/HostPictureReader.h"
#include "pictures/nviewlib/JpegCodec.h"
#include "pictures/nviewlib/TargaPcxReader.h"

#include <algorithm>
#include <cctype>

namespace {

std::string UpperExtension(const std::string& FileName)
{
    const size_t Dot = FileName.find_last_of('.');
    const size_t Separator = FileName.find_last_of("\\/");
    // A dot inside a folder name is no extension: in "a.b\pic" the dot comes before the separator,
    // so the result is empty and DecoderFor gives null.
    if (Dot == std::string::npos || (Separator != std::string::npos && Dot < Separator))
        return {};
    // A trailing dot leaves an empty extension, which matches no kind.
    std::string Extension = FileName.substr(Dot + 1);
    std::transform(Extension.begin(), Extension.end(), Extension.begin(),
                   [](unsigned char C) { return char(std::toupper(C)); });
    return Extension;
}

} // namespace

TDecoder DecoderFor(const std::string& FileName)
{
    const std::string Extension = UpperExtension(FileName);
    if (Extension == "JPG" || Extension == "JIF")
        return DecodeJpeg;
    if (Extension == "BMP" || Extension == "DIB" || Extension == "RLE")
        return DecodeBitmapFile;
    if (Extension == "GIF")
        return DecodeGif;
    if (Extension == "TGA")
        return DecodeTarga;
    if (Extension == "PCX")
        return DecodePcx;
    return nullptr;
}
