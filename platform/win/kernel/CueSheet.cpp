/*
 * Reads the text of a CUE sheet line by line into a TCueSheet, refusing anything beyond one BINARY
 * FILE with consecutive AUDIO tracks. Parse splits the text at line ends, SplitWords breaks each
 * line into words, and ParseLine hands the line to the parser for its keyword. That parser checks
 * the line against the state built so far: the file name, the open track (the last of
 * sheet_.tracks), whether it has its INDEX 01, and the last INDEX position. Every refusal throws
 * ECueSheetError, and Fail adds the number of the line being read.
 */
#include "platform/win/kernel/CueSheet.h"

#include "platform/rtl/StrUtils.h"

#include <charconv>

namespace {

// Longer words are shown cut, so a bad line of any length still gives a short message.
constexpr size_t kMaxQuotedText = 40;

// A word of the sheet as an error shows it: in double quotes, control
// characters and bytes beyond ASCII as \xNN (a terminal shows no escape
// sequence of the file), cut after 40 characters.
std::string Quoted(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string shown = "\"";
    for (const char c : text.substr(0, kMaxQuotedText)) {
        const auto byte = static_cast<unsigned char>(c);
        // Backslash is escaped too, so each \x in the message stands for exactly one byte: a tab
        // in a<tab>b shows as a\x09b.
        if (byte < 0x20 || byte >= 0x7F || c == '\\')
            shown += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 15];
        else
            shown += c;
    }
    // The ellipsis goes outside the closing quote, marking that the word went on.
    return shown + (text.size() > kMaxQuotedText ? "\"..." : "\"");
}

// The words of one line: blank-separated, a double-quoted word may hold blanks.
std::vector<std::string> SplitWords(std::string_view line)
{
    std::vector<std::string> words;
    size_t at = 0;
    while (at < line.size()) {
        if (line[at] == ' ' || line[at] == '\t') {
            ++at;
            continue;
        }
        // A quote starts a quoted word only at the word's beginning: a"b c" gives a"b and c".
        const bool quoted = line[at] == '"';
        const size_t start = quoted ? at + 1 : at;
        size_t end = quoted ? line.find('"', start) : line.find_first_of(" \t", start);
        // An unclosed quote runs to the line's end; "" gives an empty word, which ParseFile
        // refuses as a name.
        if (end == std::string_view::npos)
            end = line.size();
        words.emplace_back(line.substr(start, end - start));
        // Steps past the closing quote; text right after it starts a new word, so "a b"c gives a b
        // and c.
        at = quoted ? end + 1 : end;
    }
    return words;
}

class TCueParser {
public:
    TCueSheet Parse(std::string_view text);

private:
    [[noreturn]] void Fail(const std::string& why) const
    {
        throw ECueSheetError("CUE sheet, line " + std::to_string(line_) + ": " + why);
    }
    void ParseLine(const std::vector<std::string>& words);
    void ParseFile(const std::vector<std::string>& words);
    void ParseTrack(const std::vector<std::string>& words);
    void ParseIndex(const std::vector<std::string>& words);
    void ParsePregap(const std::vector<std::string>& words);
    void CheckTrackComplete() const;
    int ParseInteger(const std::string& text, int low, int high) const;
    uint32_t ParseTime(const std::string& text) const;
    TCueTrack& CurrentTrack();

    TCueSheet sheet_;
    // The number of the line being parsed, counted from 1; blank lines count too.
    int line_ = 0;
    // Whether the open track has its INDEX 01; each TRACK resets it.
    bool hasIndex01_ = false;
    // It starts at 0, and TRACK doesn't reset it, so ParseIndex has to let only the sheet's very
    // first index lie at frame 0.
    uint32_t lastIndex_ = 0; // the last INDEX position of the current track
};

TCueSheet TCueParser::Parse(std::string_view text)
{
    // The size is checked before any line is read.
    if (text.size() > kMaxCueSheetSize)
        throw ECueSheetError("CUE sheet: longer than " + std::to_string(kMaxCueSheetSize) + " bytes");
    size_t at = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0; // a UTF-8 byte order mark
    while (at < text.size()) {
        // CR, LF and CRLF each end a line; the step below skips the LF of a CRLF so it isn't
        // counted as a blank line.
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos)
            end = text.size();
        ++line_;
        ParseLine(SplitWords(text.substr(at, end - at)));
        at = end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? end + 2
                                                                                                      : end + 1;
    }
    if (sheet_.tracks.empty())
        throw ECueSheetError("CUE sheet: no track");
    // ParseTrack checks each track when the next one opens; the last track is checked here, and
    // the message names no line.
    CheckTrackComplete();
    return std::move(sheet_);
}

void TCueParser::ParseLine(const std::vector<std::string>& words)
{
    if (words.empty())
        return;
    // The keyword goes through UpperCase before the comparisons; the words after it keep their
    // case, the file name among them.
    const std::string keyword = UpperCase(words[0]);
    if (keyword == "FILE")
        ParseFile(words);
    else if (keyword == "TRACK")
        ParseTrack(words);
    else if (keyword == "INDEX")
        ParseIndex(words);
    else if (keyword == "PREGAP")
        ParsePregap(words);
    else if (keyword != "REM" && keyword != "TITLE" && keyword != "PERFORMER" && keyword != "SONGWRITER" &&
             keyword != "CATALOG" && keyword != "ISRC" && keyword != "FLAGS" && keyword != "CDTEXTFILE")
        Fail(Quoted(words[0]) + " is not supported");
}

void TCueParser::ParseFile(const std::vector<std::string>& words)
{
    if (words.size() != 3 || words[1].empty())
        Fail("FILE needs a name and a type");
    if (!sheet_.fileName.empty())
        Fail("only one FILE is supported");
    if (!sheet_.tracks.empty())
        Fail("FILE must come before the first TRACK");
    if (UpperCase(words[2]) != "BINARY")
        Fail("the FILE must be BINARY");
    sheet_.fileName = words[1];
}

void TCueParser::ParseTrack(const std::vector<std::string>& words)
{
    if (sheet_.fileName.empty())
        Fail("TRACK before FILE");
    if (words.size() != 3)
        Fail("TRACK needs a number and a type");
    if (UpperCase(words[2]) != "AUDIO")
        Fail("only AUDIO tracks are supported");
    // The first track may carry any number from 1 to 99 and each later one must be one more, so a
    // sheet never holds more than 99 tracks.
    const int number = ParseInteger(words[1], 1, kMaxTracks);
    if (!sheet_.tracks.empty()) {
        // The track being closed must have its INDEX 01 before another track opens.
        CheckTrackComplete();
        if (number != sheet_.tracks.back().number + 1)
            Fail("track " + std::to_string(number) + " does not follow track " +
                 std::to_string(sheet_.tracks.back().number));
    }
    sheet_.tracks.push_back(TCueTrack{number, 0, std::nullopt, 0});
    hasIndex01_ = false;
}

void TCueParser::ParseIndex(const std::vector<std::string>& words)
{
    TCueTrack& track = CurrentTrack();
    if (words.size() != 3)
        Fail("INDEX needs a number and a time");
    const int number = ParseInteger(words[1], 0, 99);
    const uint32_t frame = ParseTime(words[2]);
    // True while the track has no index yet; only then may INDEX 00 come.
    const bool first = !track.index00 && !hasIndex01_;
    if (number == 0 && !first)
        Fail("INDEX 00 must be the track's first index");
    if (number > 1 && !hasIndex01_)
        Fail("INDEX " + words[1] + " before INDEX 01");
    if (number == 1 && hasIndex01_)
        Fail("INDEX 01 given twice");
    // Positions run forward through the whole file, across tracks.
    const bool opensFile = sheet_.tracks.size() == 1 && first;
    if (!opensFile && frame <= lastIndex_)
        Fail("INDEX " + words[1] + " does not lie after the one before");
    if (number == 0)
        track.index00 = frame;
    if (number == 1) {
        track.index01 = frame;
        hasIndex01_ = true;
    }
    lastIndex_ = frame;
}

void TCueParser::ParsePregap(const std::vector<std::string>& words)
{
    TCueTrack& track = CurrentTrack();
    if (words.size() != 2)
        Fail("PREGAP needs a time");
    if (track.index00 || hasIndex01_)
        Fail("PREGAP must come before the track's indexes");
    // A second PREGAP for the same track, still before its indexes, replaces the first.
    track.pregap = ParseTime(words[1]);
}

void TCueParser::CheckTrackComplete() const
{
    // Throws directly rather than through Fail: after the last line no line is current, and from
    // ParseTrack the fault lies in the track before.
    if (!hasIndex01_)
        throw ECueSheetError("CUE sheet: track " + std::to_string(sheet_.tracks.back().number) + " has no INDEX 01");
}

TCueTrack& TCueParser::CurrentTrack()
{
    // An INDEX or PREGAP between FILE and the first TRACK fails here.
    if (sheet_.tracks.empty())
        Fail("INDEX or PREGAP outside a TRACK");
    return sheet_.tracks.back();
}

int TCueParser::ParseInteger(const std::string& text, int low, int high) const
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // from_chars accepts a leading minus sign, so the first character must be a digit: "-1" and "
    // 1" are refused. at != end refuses "5x", values too large for int give an error, and "07"
    // gives 7.
    const bool startsWithDigit = !text.empty() && text[0] >= '0' && text[0] <= '9';
    if (!startsWithDigit || error != std::errc() || at != end || value < low || value > high)
        Fail(Quoted(text) + " is not a number from " + std::to_string(low) + " to " + std::to_string(high));
    return value;
}

// "mm:ss:ff" in frames.
uint32_t TCueParser::ParseTime(const std::string& text) const
{
    const size_t first = text.find(':');
    // Both colons must be present; a third colon lands in the frames part and fails there.
    const size_t second = first == std::string::npos ? first : text.find(':', first + 1);
    if (second == std::string::npos)
        Fail(Quoted(text) + " is not a time mm:ss:ff");
    const int minutes = ParseInteger(text.substr(0, first), 0, 999);
    const int seconds = ParseInteger(text.substr(first + 1, second - first - 1), 0, 59);
    const int frames = ParseInteger(text.substr(second + 1), 0, kFramesPerSecond - 1);
    // Example: "01:02:03" gives (1 * 60 + 2) * 75 + 3 = 4653 frames; the largest time, 999:59:74,
    // gives 4499999.
    return (uint32_t(minutes) * 60 + uint32_t(seconds)) * kFramesPerSecond + uint32_t(frames);
}

} // namespace

TCueSheet ParseCueSheet(std::string_view text)
{
    // Each text gets a fresh parser, since the parser keeps line, track and index state.
    return TCueParser().Parse(text);
}
