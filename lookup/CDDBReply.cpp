/*
 * Turns the text lines of a CDDB server's replies into values. CDDBReplyLines splits a reply,
 * ParseCDDBStatusLine reads its three-digit code and the match that follows, and CompleteCDDBReply
 * cuts a multi-line reply after its "." line. ParseCDDBEntry reads the DTITLE and TTITLEk keys of
 * an entry, CheckCDDBEntryIs compares the entry's status line with the disc asked for, and
 * CDDBSiteItem turns a site-list line into a tab-separated URL, latitude and longitude. Each value
 * kept from the server passes through CleanValue, and long lines are first cut to four times the
 * value bound.
 */
#include "lookup/CDDBReply.h"

#include "platform/rtl/StrUtils.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace {

// Thrown when a status line does not start with a three-digit code.
constexpr char kNoValidReply[] = "No valid CDDB reply from the server.";

// Cut to the bound; CR, LF, NUL and other control characters become blanks.
std::string CleanValue(std::string Value)
{
    // Control characters are blanked so that no value can carry a line break or NUL.
    if (Value.size() > kMaxCDDBValueLength)
        Value.resize(kMaxCDDBValueLength);
    for (char& c : Value)
        if (uint8_t(c) < 0x20 || c == 0x7F)
            c = ' ';
    return Value;
}

// Removes the first word and the blank after it from Text and returns it.
std::string TakeWord(std::string& Text)
{
    // With no blank, an empty word is returned and Text is left whole: the line "rock" gives an
    // empty Category and DiscId and the Title "rock".
    const size_t Blank = Text.find(' ');
    if (Blank == std::string::npos)
        return "";
    std::string Word = Text.substr(0, Blank);
    Text.erase(0, Blank + 1);
    return Word;
}

// k for "TTITLEk" (any case, k without a leading zero) with 0 <= k < Tracks,
// none otherwise.
std::optional<int32_t> TrackIndexOf(const std::string& Key, int32_t Tracks)
{
    // A length of 7 to 9 allows one to three digits, which keeps Index from overflowing; "TTITLE0"
    // is allowed but "TTITLE05" is not. "ttitle12" with Tracks 10 gives none, since 12 is not
    // below 10.
    if (Key.size() < 7 || Key.size() > 9 || !SameText(Key.substr(0, 6), "TTITLE") || (Key[6] == '0' && Key.size() > 7))
        return std::nullopt;
    int32_t Index = 0;
    for (size_t i = 6; i < Key.size(); ++i) {
        if (Key[i] < '0' || Key[i] > '9')
            return std::nullopt;
        Index = Index * 10 + (Key[i] - '0');
    }
    return Index < Tracks ? std::optional<int32_t>(Index) : std::nullopt;
}

// A value as an INI file gives it: trimmed, a pair of matching quotes taken off.
std::string ProfileValueOf(const std::string& Raw)
{
    std::string Value = Trim(Raw);
    // Only a matching pair is removed: 'abc' gives abc, while "abc' is kept as it stands.
    if (Value.size() >= 2 && (Value.front() == '"' || Value.front() == '\'') && Value.back() == Value.front())
        Value = Value.substr(1, Value.size() - 2);
    return Value;
}

std::string WordAt(const std::vector<std::string>& Words, size_t Index)
{
    return Index < Words.size() ? Words[Index] : "";
}

std::string SignedCoordinate(std::string Text, char Plus, char Minus)
{
    // The first letter is compared in upper case, so "N51.3" gives "+51.3" and "w0.1" gives
    // "-0.1"; anything else is left as it is.
    if (!Text.empty() && std::toupper(uint8_t(Text[0])) == Plus)
        Text[0] = '+';
    else if (!Text.empty() && std::toupper(uint8_t(Text[0])) == Minus)
        Text[0] = '-';
    return Text;
}

} // namespace

std::vector<std::string> CDDBReplyLines(const std::string& Reply)
{
    std::vector<std::string> Lines;
    std::istringstream Stream(Reply);
    // Split at LF with a trailing CR removed, so CRLF and bare LF replies give the same lines; a
    // final line break adds no empty line.
    for (std::string Line; std::getline(Stream, Line);) {
        if (!Line.empty() && Line.back() == '\r')
            Line.pop_back();
        Lines.push_back(std::move(Line));
    }
    return Lines;
}

TCDDBMatch ParseCDDBMatchLine(const std::string& Line)
{
    std::string Rest = Line.substr(0, kMaxCDDBValueLength * 4);
    TCDDBMatch Match;
    Match.Category = CleanValue(TakeWord(Rest));
    Match.DiscId = CleanValue(TakeWord(Rest));
    Match.Title = CleanValue(Rest);
    return Match;
}

TCDDBStatus ParseCDDBStatusLine(const std::string& Line)
{
    const std::string Text = Trim(std::string_view(Line).substr(0, kMaxCDDBValueLength * 4));
    const std::string Code = Text.substr(0, Text.find(' '));
    if (Code.size() != 3 || !std::all_of(Code.begin(), Code.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw ECDDBReply(kNoValidReply);
    TCDDBStatus Status;
    Status.Code = std::stoi(Code);
    // The text after the code and one blank is read as category, disc id and title: "200 rock
    // 7a0b1c2d Artist / Album" gives Code 200, Category rock, DiscId 7a0b1c2d and Title "Artist /
    // Album".
    static_cast<TCDDBMatch&>(Status) = ParseCDDBMatchLine(Text.size() > Code.size() ? Text.substr(Code.size() + 1) : "");
    return Status;
}

std::vector<std::string> CompleteCDDBReply(const std::vector<std::string>& Lines, int32_t Code)
{
    // A middle digit of 1 marks a reply with lines following: 210 has 21 % 10 == 1, while 200 is
    // returned unchanged. The search starts at the second line, since the first is the status
    // line.
    if (Code / 10 % 10 != 1 || Lines.empty())
        return Lines;
    const auto End = std::find(Lines.begin() + 1, Lines.end(), ".");
    if (End == Lines.end())
        throw ECDDBReply("The server's reply ends before its terminating \".\".");
    // The result keeps the "." line and drops any lines after it.
    return {Lines.begin(), End + 1};
}

void CheckCDDBEntryIs(const TCDDBStatus& Status, const TCDDBMatch& Asked)
{
    // The comparison ignores case.
    if (!SameText(Status.Category, Asked.Category) || !SameText(Status.DiscId, Asked.DiscId))
        throw ECDDBReply("The server sent the entry of another disc (" + Status.Category + " " + Status.DiscId +
                         ") instead of " + Asked.Category + " " + Asked.DiscId + ".");
}

TCDDBEntry ParseCDDBEntry(const std::vector<std::string>& Lines, const std::string& Genre, int32_t Tracks)
{
    // A negative Tracks gives no track slots, so every TTITLE key is ignored.
    std::vector<std::optional<std::string>> Names(size_t(std::max(Tracks, 0)));
    std::optional<std::string> DiscTitle;
    for (const std::string& Line : Lines) {
        const size_t Equals = Line.find('=');
        // Lines whose '=' comes after position 16 are skipped, which still leaves room for keys
        // such as "TTITLE123".
        if (Equals == std::string::npos || Equals > 16)
            continue;
        const std::string Key = Trim(Line.substr(0, Equals));
        const std::string Value = CleanValue(ProfileValueOf(Line.substr(Equals + 1)));
        // Only the first DTITLE and the first value of each TTITLEk are kept; later repeats are
        // ignored.
        if (SameText(Key, "DTITLE") && !DiscTitle)
            DiscTitle = Value;
        else if (const auto Index = TrackIndexOf(Key, Tracks); Index && !Names[size_t(*Index)])
            Names[size_t(*Index)] = Value;
    }
    TCDDBEntry Entry;
    Entry.Genre = CleanValue(Genre);
    for (size_t k = 0; k < Names.size(); ++k)
        Entry.TrackNames.push_back(Names[k].value_or("Track " + std::to_string(k + 1)));
    if (DiscTitle && !DiscTitle->empty()) {
        // The title is split at its first slash: "Some Band / Some Album" gives Artist "Some Band
        // " and Title "Some Album"; with no slash, Artist and Title are both the whole title.
        const size_t Slash = DiscTitle->find('/');
        Entry.Artist = DiscTitle->substr(0, Slash);
        Entry.Title = Slash == std::string::npos ? *DiscTitle : Trim(DiscTitle->substr(Slash + 1));
    }
    return Entry;
}

std::optional<std::string> CDDBSiteItem(const std::string& Line, bool LeaveOutUnofficial)
{
    const std::string Text = Line.substr(0, kMaxCDDBValueLength * 4);
    if (Text.find("http") == std::string::npos)
        return std::nullopt;
    // The "(UNOFFICIAL)" mark is found in any case.
    if (LeaveOutUnofficial && UpperCase(Text).find("(UNOFFICIAL)") != std::string::npos)
        return std::nullopt;
    std::istringstream Stream(Text);
    std::vector<std::string> Words;
    // The first six words are read as host, protocol, port, path, latitude and longitude; further
    // words are not read.
    for (std::string Word; Words.size() < 6 && Stream >> Word;)
        Words.push_back(CleanValue(Word));
    // A line with a comma in any of those words is left out.
    if (std::any_of(Words.begin(), Words.end(), [](const std::string& W) { return W.find(',') != std::string::npos; }))
        return std::nullopt;
    const std::string Path = WordAt(Words, 3);
    if (WordAt(Words, 1) != "http" || UpperCase(Path).find("CGI") == std::string::npos)
        return std::nullopt;
    // Port 80 is left out of the URL; port 8880 becomes ":8880" after the host.
    const std::string Port = WordAt(Words, 2) == "80" ? "" : ":" + WordAt(Words, 2);
    const std::string Url = "http://" + WordAt(Words, 0) + Port + Path;
    return Url + "\t" + SignedCoordinate(WordAt(Words, 4), 'N', 'S') + "\t" +
        SignedCoordinate(WordAt(Words, 5), 'E', 'W');
}
