// CDDB replies, which come from outside, read defensively: the status line,
// a read reply's entry and the lines of a sites reply. Every length is
// bounded, control characters never reach a stored value, and a text that is
// not a CDDB reply raises ECDDBReply.
#pragma once

#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ECDDBReply : public Exception {
public:
    using Exception::Exception;
};

constexpr size_t kMaxCDDBReplyBytes = 256 * 1024;
constexpr size_t kMaxCDDBValueLength = 255;

// The reply's lines, without their CR and LF.
std::vector<std::string> CDDBReplyLines(const std::string& Reply);

struct TCDDBMatch {
    std::string Category;
    std::string DiscId;
    std::string Title;
};
struct TCDDBStatus : TCDDBMatch {
    int32_t Code = 0;
};
// "<category> <disc id> <title>": a word without a blank after it gives an
// empty part and the rest is the title.
TCDDBMatch ParseCDDBMatchLine(const std::string& Line);
// "<code> <category> <disc id> <title>". A line that does not start with a
// 3-digit code raises.
TCDDBStatus ParseCDDBStatusLine(const std::string& Line);

// A reply whose code announces lines (its middle digit is 1: 210, 211)
// ends at a line "."; its lines up to that "." (nothing after it belongs to
// the reply). Such a reply without its "." raises ECDDBReply.
std::vector<std::string> CompleteCDDBReply(const std::vector<std::string>& Lines, int32_t Code);

// A read reply's status line names the entry that was asked for (category
// and disc id, without regard to case); otherwise raises ECDDBReply.
void CheckCDDBEntryIs(const TCDDBStatus& Status, const TCDDBMatch& Asked);

// What a 210 read reply gives for a disc of Tracks tracks.
struct TCDDBEntry {
    std::string Artist;
    std::string Title;
    std::string Genre;
    std::vector<std::string> TrackNames;
};
// Keys and values are read as an INI file reads them: keys without regard to
// case, values trimmed and without matching quotes. DTITLE is split at its
// first "/" (the artist as it is, the title trimmed; without "/" both are the
// whole text; empty: neither is set); TTITLEk (k in decimal, no leading
// zero) names track k + 1, a missing one gives "Track " and the number; only
// a key's first line counts. Values are cut to kMaxCDDBValueLength and
// control characters become blanks.
TCDDBEntry ParseCDDBEntry(const std::vector<std::string>& Lines, const std::string& Genre, int32_t Tracks);

// The server list item of one sites line ("URL\tlatitude\tlongitude"), or
// none for a line that is not an official (or allowed) HTTP CGI site, and for
// one with a "," in a column (the stored list separates columns with ",").
std::optional<std::string> CDDBSiteItem(const std::string& Line, bool LeaveOutUnofficial);
