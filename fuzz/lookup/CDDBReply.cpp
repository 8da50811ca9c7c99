// Any bytes as a CDDB reply: its status line, the entry it gives a disc of
// up to 99 tracks, its sites lines and its match lines, and where a reply of
// lines ends. Nothing read may carry a line break or a control character, or
// exceed the value bound; no server list item holds a ",".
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
        // A reply of lines keeps nothing after its ".", and ends with it.
        const std::vector<std::string> Kept = CompleteCDDBReply(Lines, Status.Code);
        if (Kept.size() > Lines.size() || (Kept.size() < Lines.size() && Kept.back() != "."))
            __builtin_trap();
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
        if (const auto Item = CDDBSiteItem(Line, true)) {
            CheckValue(*Item, kMaxCDDBValueLength * 4);
            if (Item->find(',') != std::string::npos) // the stored list separates columns with ","
                __builtin_trap();
        }
        CheckValue(ParseCDDBMatchLine(Line).Title, kMaxCDDBValueLength);
    }
    return 0;
}
