// Any bytes as a CDDB reply: its status line, the entry it gives a disc of
// up to 99 tracks, its sites lines and its match lines. Nothing read may
// carry a line break or a control character, or exceed the value bound.
#include "lookup/CDDBReply.h"

#include <cstdint>
#include <string>

namespace {

void CheckValue(const std::string& Value, size_t Limit)
{
    if (Value.size() > Limit)
        __builtin_trap();
    for (char c : Value)
        if (uint8_t(c) < 0x20 && c != '\t')
            __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string Reply(reinterpret_cast<const char*>(data), size);
    const int32_t Tracks = size == 0 ? 0 : data[0] % 100;
    const std::vector<std::string> Lines = CDDBReplyLines(Reply);
    try {
        const TCDDBStatus Status = ParseCDDBStatusLine(Lines.empty() ? "" : Lines[0]);
        CheckValue(Status.Title, kMaxCDDBValueLength);
    } catch (const ECDDBReply&) {
    }
    const TCDDBEntry Entry = ParseCDDBEntry(Lines, "genre", Tracks);
    if (Entry.TrackNames.size() != size_t(Tracks))
        __builtin_trap();
    for (const std::string& Name : Entry.TrackNames)
        CheckValue(Name, kMaxCDDBValueLength);
    CheckValue(Entry.Artist, kMaxCDDBValueLength);
    CheckValue(Entry.Title, kMaxCDDBValueLength);
    for (const std::string& Line : Lines) {
        if (const auto Item = CDDBSiteItem(Line, true))
            CheckValue(*Item, kMaxCDDBValueLength * 4);
        CheckValue(ParseCDDBMatchLine(Line).Title, kMaxCDDBValueLength);
    }
    return 0;
}
