// The last 128 bytes of any file read as an ID3 v1.1 trailer: a trailer is
// recognised only with "TAG" first, its fields keep to their widths, and
// writing what was read gives a trailer that reads back the same (the
// comment cut to 28 characters).
#include "player/recording/Id3Tag.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<TId3Tag> tag = ParseId3Trailer(bytes);
    if (tag.has_value() != (size == kId3TrailerSize && bytes.substr(0, 3) == "TAG"))
        std::abort();
    if (!tag)
        return 0;
    if (tag->title.size() > 30 || tag->artist.size() > 30 || tag->album.size() > 30 || tag->year.size() > 4 ||
        tag->comment.size() > 30)
        std::abort();
    const std::optional<TId3Tag> again = ParseId3Trailer(BuildId3Trailer(*tag));
    if (!again || again->title != tag->title || again->artist != tag->artist || again->album != tag->album ||
        again->year != tag->year || again->comment != tag->comment.substr(0, 28) || again->genre != tag->genre)
        std::abort();
    Id3GenreName(tag->genre);
    return 0;
}
