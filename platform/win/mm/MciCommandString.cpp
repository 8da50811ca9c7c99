/*
 * Turns MCI command strings into the records of mciSendCommandA and turns the results back into
 * text. SplitMciWords cuts the string into words. TMciStringCommand then reads the verb and the
 * device and walks the remaining words as keywords, which set flags and fill one shared set of
 * records. It sends the command and formats a status or capability answer. A string that names
 * plain "cdaudio" instead of an open device opens a temporary device for that one command.
 * Positions are parsed and printed in the time format the device reports at that moment.
 */
#include "platform/win/mm/MciCommandString.h"

#include "platform/rtl/StrUtils.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// A keyword phrase of one or more space-separated words, with the MCI item it selects. Tables are
// searched in order, so the first matching entry wins.
struct TPhrase {
    const char* words;
    DWORD item;
};

// "start position" selects the same item as "position"; ParseKeyword adds MCI_STATUS_START when
// the phrase's first word is "start".
constexpr TPhrase kStatusItems[] = {
    {"length", MCI_STATUS_LENGTH},
    {"position", MCI_STATUS_POSITION},
    {"start position", MCI_STATUS_POSITION},
    {"number of tracks", MCI_STATUS_NUMBER_OF_TRACKS},
    {"mode", MCI_STATUS_MODE},
    {"media present", MCI_STATUS_MEDIA_PRESENT},
    {"time format", MCI_STATUS_TIME_FORMAT},
    {"ready", MCI_STATUS_READY},
    {"current track", MCI_STATUS_CURRENT_TRACK},
    {"type", MCI_CDA_STATUS_TYPE_TRACK},
};

constexpr TPhrase kCapabilities[] = {
    {"can play", MCI_GETDEVCAPS_CAN_PLAY},
    {"can record", MCI_GETDEVCAPS_CAN_RECORD},
    {"can eject", MCI_GETDEVCAPS_CAN_EJECT},
    {"can save", MCI_GETDEVCAPS_CAN_SAVE},
    {"has audio", MCI_GETDEVCAPS_HAS_AUDIO},
    {"has video", MCI_GETDEVCAPS_HAS_VIDEO},
    {"device type", MCI_GETDEVCAPS_DEVICE_TYPE},
    {"uses files", MCI_GETDEVCAPS_USES_FILES},
    {"compound device", MCI_GETDEVCAPS_COMPOUND_DEVICE},
};

// "milliseconds" and "ms" share one value. NameOf returns the first, so a status answer says
// "milliseconds".
constexpr TPhrase kTimeFormats[] = {{"milliseconds", MCI_FORMAT_MILLISECONDS},
                                    {"ms", MCI_FORMAT_MILLISECONDS},
                                    {"msf", MCI_FORMAT_MSF},
                                    {"tmsf", MCI_FORMAT_TMSF}};

constexpr TPhrase kModes[] = {{"not ready", MCI_MODE_NOT_READY},
                              {"stopped", MCI_MODE_STOP},
                              {"playing", MCI_MODE_PLAY},
                              {"recording", MCI_MODE_RECORD},
                              {"seeking", MCI_MODE_SEEK},
                              {"paused", MCI_MODE_PAUSE},
                              {"open", MCI_MODE_OPEN}};

// An item missing from the table gives an empty text, not a number.
const char* NameOf(const TPhrase* begin, const TPhrase* end, DWORD item)
{
    for (const TPhrase* phrase = begin; phrase != end; ++phrase)
        if (phrase->item == item)
            return phrase->words;
    return "";
}

// Always returns at least one part and keeps empty parts: "1::3" gives "1", "", "3", and "" gives
// a single empty part.
std::vector<std::string> SplitOn(const std::string& text, char separator)
{
    std::vector<std::string> parts(1);
    for (const char c : text)
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    return parts;
}

// Writes the low `parts` bytes, lowest first, each as at least two decimal digits joined by
// colons. For example, 0x00221E05 with 3 parts gives "05:30:34".
std::string Packed(DWORD value, int parts)
{
    std::string text;
    for (int i = 0; i < parts; ++i) {
        char part[8];
        std::snprintf(part, sizeof part, "%s%02u", i ? ":" : "", unsigned((value >> (8 * i)) & 0xFF));
        text += part;
    }
    return text;
}

// Every record a command string can fill, in one place.
struct TMciRecords {
    MCI_GENERIC_PARMS generic;
    MCI_OPEN_PARMSA open;
    MCI_PLAY_PARMS play;
    MCI_SEEK_PARMS seek;
    MCI_SET_PARMS set;
    MCI_STATUS_PARMS status;
    MCI_GETDEVCAPS_PARMS capability;
};

// One command string on its way through.
class TMciStringCommand {
public:
    // Only a reference to the words is kept, and the open record's strings point into them, so the
    // words must outlive Run.
    TMciStringCommand(const std::vector<std::string>& words, HWND callback) : words_(words), callback_(callback) {}
    MCIERROR Run(std::string& answer);

private:
    MCIERROR RunOpen(std::string& answer);
    MCIERROR RunOnDevice(MCIDEVICEID device, std::string& answer);
    MCIERROR ParseKeywords(MCIDEVICEID device);
    MCIERROR ParseKeyword(const std::string& keyword, MCIDEVICEID device);
    MCIERROR ParsePosition(MCIDEVICEID device, DWORD flag, DWORD& value);
    MCIERROR SetFlag(DWORD flag);
    bool TakePhrase(const TPhrase* begin, const TPhrase* end, DWORD& item);
    std::optional<std::string> TakeWord();
    DWORD TimeFormat(MCIDEVICEID device);
    std::string Answer(MCIDEVICEID device);
    DWORD_PTR Record();

    const std::vector<std::string>& words_;
    HWND callback_;
    // Keyword parsing starts after the verb and the device name or element.
    size_t at_ = 2;
    // Stays zero until Run or RunOpen picks the verb; Record and Answer both switch on it.
    UINT message_ = 0;
    DWORD flags_ = 0;
    TMciRecords records_;
};

MCIERROR TMciStringCommand::Run(std::string& answer)
{
    // An empty string is a missing command; a verb alone is a missing device name.
    if (words_.empty())
        return MCIERR_MISSING_COMMAND_STRING;
    if (words_.size() < 2)
        return MCIERR_MISSING_DEVICE_NAME;
    const std::string verb = LowerCase(words_[0]);
    if (verb == "open")
        return RunOpen(answer);
    const struct {
        const char* verb;
        UINT message;
    } verbs[] = {{"close", MCI_CLOSE},   {"play", MCI_PLAY},     {"pause", MCI_PAUSE},
                 {"resume", MCI_RESUME}, {"stop", MCI_STOP},     {"seek", MCI_SEEK},
                 {"set", MCI_SET},       {"status", MCI_STATUS}, {"capability", MCI_GETDEVCAPS},
                 {"step", MCI_STEP},     {"window", MCI_WINDOW}};
    for (const auto& known : verbs)
        if (verb == known.verb)
            message_ = known.message;
    if (!message_)
        return MCIERR_UNRECOGNIZED_COMMAND;
    // An open device whose name or alias matches comes first, so a device aliased "cdaudio" is
    // used instead of a temporary one.
    if (const MCIDEVICEID device = mciGetDeviceIDA(words_[1].c_str()))
        return RunOnDevice(device, answer);
    if (!SameText(words_[1], "cdaudio"))
        return MCIERR_INVALID_DEVICE_NAME;
    // The temporary device is opened on the default drive with no alias. It therefore fails as a
    // duplicate while another device is already named "cdaudio".
    MCI_OPEN_PARMSA open;
    open.lpstrDeviceType = "cdaudio";
    if (const MCIERROR error = mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_WAIT, DWORD_PTR(&open)))
        return error;
    const MCIERROR error = RunOnDevice(open.wDeviceID, answer);
    // After a close, the temporary device is already gone, and closing it again would only meet an
    // unknown id.
    if (message_ != MCI_CLOSE)
        mciSendCommandA(open.wDeviceID, MCI_CLOSE, MCI_WAIT, 0);
    return error;
}

MCIERROR TMciStringCommand::RunOpen(std::string& answer)
{
    MCI_OPEN_PARMSA& open = records_.open;
    // Only the literal "cdaudio" counts as a type. Any other second word, such as "E:", becomes
    // the element and still needs "type cdaudio" for Open to accept it.
    if (SameText(words_[1], "cdaudio")) {
        open.lpstrDeviceType = words_[1].c_str();
        flags_ |= MCI_OPEN_TYPE;
    } else {
        open.lpstrElementName = words_[1].c_str();
        flags_ |= MCI_OPEN_ELEMENT;
    }
    message_ = MCI_OPEN;
    // Open has no device yet, so it parses against id 0; none of its keywords reads a position.
    if (const MCIERROR error = ParseKeywords(0))
        return error;
    open.dwCallback = callback_;
    if (const MCIERROR error = mciSendCommandA(0, MCI_OPEN, flags_, DWORD_PTR(&open)))
        return error;
    // A successful open answers with the new device id in decimal.
    answer = std::to_string(open.wDeviceID);
    return 0;
}

MCIERROR TMciStringCommand::RunOnDevice(MCIDEVICEID device, std::string& answer)
{
    if (const MCIERROR error = ParseKeywords(device))
        return error;
    // Status and capability need an item phrase; other verbs send whatever flags their keywords
    // set.
    if (message_ == MCI_STATUS && !(flags_ & MCI_STATUS_ITEM))
        return MCIERR_MISSING_PARAMETER;
    if (message_ == MCI_GETDEVCAPS && !(flags_ & MCI_GETDEVCAPS_ITEM))
        return MCIERR_MISSING_PARAMETER;
    // Every record starts with the callback.
    reinterpret_cast<MCI_GENERIC_PARMS*>(Record())->dwCallback = callback_;
    if (const MCIERROR error = mciSendCommandA(device, message_, flags_, Record()))
        return error;
    // The answer is built only after the command succeeded, from the record the device filled.
    answer = Answer(device);
    return 0;
}

MCIERROR TMciStringCommand::ParseKeywords(MCIDEVICEID device)
{
    // Each keyword consumes its own arguments through TakeWord, so the loop resumes after them.
    while (const std::optional<std::string> keyword = TakeWord())
        if (const MCIERROR error = ParseKeyword(LowerCase(*keyword), device))
            return error;
    return 0;
}

MCIERROR TMciStringCommand::ParseKeyword(const std::string& keyword, MCIDEVICEID device)
{
    if (keyword == "wait")
        return SetFlag(MCI_WAIT);
    if (keyword == "notify")
        return SetFlag(MCI_NOTIFY);
    if (message_ == MCI_OPEN && (keyword == "type" || keyword == "alias")) {
        const std::optional<std::string> value = TakeWord();
        if (!value)
            return MCIERR_MISSING_STRING_ARGUMENT;
        const bool isType = keyword == "type";
        (isType ? records_.open.lpstrDeviceType : records_.open.lpstrAlias) = words_[at_ - 1].c_str();
        return SetFlag(isType ? MCI_OPEN_TYPE : MCI_OPEN_ALIAS);
    }
    if (message_ == MCI_OPEN && keyword == "shareable")
        return SetFlag(MCI_OPEN_SHAREABLE);
    if (message_ == MCI_PLAY && keyword == "from")
        return ParsePosition(device, MCI_FROM, records_.play.dwFrom);
    if (message_ == MCI_PLAY && keyword == "to")
        return ParsePosition(device, MCI_TO, records_.play.dwTo);
    // For seek, "to start" and "to end" are constants; any other word after "to" is parsed as a
    // position.
    if (message_ == MCI_SEEK && keyword == "to") {
        const std::string target = at_ < words_.size() ? LowerCase(words_[at_]) : "";
        if (target == "start" || target == "end") {
            ++at_;
            return SetFlag(target == "start" ? MCI_SEEK_TO_START : MCI_SEEK_TO_END);
        }
        return ParsePosition(device, MCI_TO, records_.seek.dwTo);
    }
    if (message_ == MCI_SET && keyword == "door") {
        // A missing word reads as "", which is neither state and so gives MCIERR_BAD_CONSTANT.
        const std::string state = LowerCase(TakeWord().value_or(""));
        if (state != "open" && state != "closed")
            return MCIERR_BAD_CONSTANT;
        return SetFlag(state == "open" ? MCI_SET_DOOR_OPEN : MCI_SET_DOOR_CLOSED);
    }
    if (message_ == MCI_SET && keyword == "time") {
        // The form is "time format" followed by a format name, as in "set cd time format tmsf".
        if (LowerCase(TakeWord().value_or("")) != "format")
            return MCIERR_UNRECOGNIZED_KEYWORD;
        if (!TakePhrase(std::begin(kTimeFormats), std::end(kTimeFormats), records_.set.dwTimeFormat))
            return MCIERR_BAD_TIME_FORMAT;
        return SetFlag(MCI_SET_TIME_FORMAT);
    }
    if (message_ == MCI_STATUS && keyword == "track") {
        const std::optional<std::string> value = TakeWord();
        DWORD track = 0;
        // The whole word must be an unsigned decimal number; "3x" or "-1" gives
        // MCIERR_BAD_INTEGER.
        if (!value ||
            std::from_chars(value->data(), value->data() + value->size(), track).ptr != value->data() + value->size())
            return MCIERR_BAD_INTEGER;
        records_.status.dwTrack = track;
        return SetFlag(MCI_TRACK);
    }
    // A keyword nothing above knows is put back. TakePhrase then reads it again as the possible
    // first word of a phrase such as "number of tracks".
    --at_;
    // Only one status item is taken; a second item phrase falls through to
    // MCIERR_UNRECOGNIZED_KEYWORD.
    if (message_ == MCI_STATUS && !(flags_ & MCI_STATUS_ITEM) &&
        TakePhrase(std::begin(kStatusItems), std::end(kStatusItems), records_.status.dwItem)) {
        // `keyword` is the phrase's first word, so this marks "start position".
        if (keyword == "start")
            flags_ |= MCI_STATUS_START;
        return SetFlag(MCI_STATUS_ITEM);
    }
    if (message_ == MCI_GETDEVCAPS && !(flags_ & MCI_GETDEVCAPS_ITEM) &&
        TakePhrase(std::begin(kCapabilities), std::end(kCapabilities), records_.capability.dwItem))
        return SetFlag(MCI_GETDEVCAPS_ITEM);
    return MCIERR_UNRECOGNIZED_KEYWORD;
}

// A position in the device's time format: a number of milliseconds, or
// colon-separated bytes, the first the lowest.
MCIERROR TMciStringCommand::ParsePosition(MCIDEVICEID device, DWORD flag, DWORD& value)
{
    const std::optional<std::string> text = TakeWord();
    if (!text)
        return MCIERR_MISSING_PARAMETER;
    // In MSF, "5:30:0" gives 5 | 30 << 8 | 0 << 16 = 0x1E05, and fewer parts than the maximum are
    // allowed. In milliseconds the word is a single number, so "1:2" stops at the colon and is
    // rejected.
    const bool packed = TimeFormat(device) != MCI_FORMAT_MILLISECONDS;
    const std::vector<std::string> parts = packed ? SplitOn(*text, ':') : std::vector<std::string>{*text};
    // TMSF allows four parts; MSF three.
    const size_t maxParts = TimeFormat(device) == MCI_FORMAT_TMSF ? 4 : 3;
    if (parts.size() > maxParts)
        return MCIERR_BAD_INTEGER;
    value = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        DWORD part = 0;
        const char* end = parts[i].data() + parts[i].size();
        const auto [stop, error] = std::from_chars(parts[i].data(), end, part);
        // In packed formats each part must fit one byte. In milliseconds the single part may use
        // the full 32 bits, and from_chars reports anything larger as an error.
        if (parts[i].empty() || error != std::errc() || stop != end || (packed && part > 0xFF))
            return MCIERR_BAD_INTEGER;
        value |= part << (8 * i);
    }
    return SetFlag(flag);
}

MCIERROR TMciStringCommand::SetFlag(DWORD flag)
{
    // Repeating a flag is an error, except for the type and element flags. RunOpen sets one of
    // these from the second word, and a later "type" keyword may set MCI_OPEN_TYPE again.
    if (flags_ & flag & ~DWORD(MCI_OPEN_TYPE | MCI_OPEN_ELEMENT))
        return MCIERR_DUPLICATE_FLAGS;
    flags_ |= flag;
    return 0;
}

bool TMciStringCommand::TakePhrase(const TPhrase* begin, const TPhrase* end, DWORD& item)
{
    for (const TPhrase* phrase = begin; phrase != end; ++phrase) {
        const std::vector<std::string> phraseWords = SplitOn(phrase->words, ' ');
        // A phrase longer than the words left cannot match, so the next table entry is tried.
        if (at_ + phraseWords.size() > words_.size())
            continue;
        bool matches = true;
        for (size_t i = 0; i < phraseWords.size(); ++i)
            matches = matches && SameText(words_[at_ + i], phraseWords[i]);
        if (matches) {
            // Words are compared with SameText, and a match consumes every word of the phrase.
            at_ += phraseWords.size();
            item = phrase->item;
            return true;
        }
    }
    return false;
}

std::optional<std::string> TMciStringCommand::TakeWord()
{
    if (at_ >= words_.size())
        return std::nullopt;
    return words_[at_++];
}

DWORD TMciStringCommand::TimeFormat(MCIDEVICEID device)
{
    MCI_STATUS_PARMS status;
    status.dwItem = MCI_STATUS_TIME_FORMAT;
    // The call's result is not checked. dwReturn starts at 0, which is MCI_FORMAT_MILLISECONDS.
    mciSendCommandA(device, MCI_STATUS, MCI_STATUS_ITEM, DWORD_PTR(&status));
    return DWORD(status.dwReturn);
}

std::string TMciStringCommand::Answer(MCIDEVICEID device)
{
    if (message_ == MCI_GETDEVCAPS) {
        const DWORD value = records_.capability.dwReturn;
        // The device type is always answered "cdaudio", whatever the device returned; every other
        // capability is printed as a boolean.
        if (records_.capability.dwItem == MCI_GETDEVCAPS_DEVICE_TYPE)
            return "cdaudio";
        return value ? "true" : "false";
    }
    if (message_ != MCI_STATUS)
        return {};
    const DWORD value = DWORD(records_.status.dwReturn);
    // The format is asked after the command ran, so a status in the same string as a format change
    // would already see the new format.
    const DWORD format = TimeFormat(device);
    switch (records_.status.dwItem) {
    case MCI_STATUS_MODE: return NameOf(std::begin(kModes), std::end(kModes), value);
    case MCI_STATUS_TIME_FORMAT: return NameOf(std::begin(kTimeFormats), std::end(kTimeFormats), value);
    case MCI_STATUS_MEDIA_PRESENT:
    case MCI_STATUS_READY: return value ? "true" : "false";
    // The track type is always answered "audio", whatever the track.
    case MCI_CDA_STATUS_TYPE_TRACK: return "audio";
    // Length is always printed with three parts, even in TMSF.
    case MCI_STATUS_LENGTH: return format == MCI_FORMAT_MILLISECONDS ? std::to_string(value) : Packed(value, 3);
    case MCI_STATUS_POSITION:
        return format == MCI_FORMAT_MILLISECONDS ? std::to_string(value)
                                                 : Packed(value, format == MCI_FORMAT_TMSF ? 4 : 3);
    // Other items, such as the number of tracks or the current track, are printed in decimal.
    default: return std::to_string(value);
    }
}

// The record must match the message sent. Close, pause, resume, stop, step and window all share
// the generic record.
DWORD_PTR TMciStringCommand::Record()
{
    switch (message_) {
    case MCI_PLAY: return DWORD_PTR(&records_.play);
    case MCI_SEEK: return DWORD_PTR(&records_.seek);
    case MCI_SET: return DWORD_PTR(&records_.set);
    case MCI_STATUS: return DWORD_PTR(&records_.status);
    case MCI_GETDEVCAPS: return DWORD_PTR(&records_.capability);
    default: return DWORD_PTR(&records_.generic);
    }
}

} // namespace

// Blanks are spaces and tabs. A double quote opens a quoted word only at the start of a word; a
// quoted word keeps its blanks and may be empty. An unclosed quote fails the whole string. Words
// are appended, so `words` should start empty. For example, 'open "E:" alias cd' gives open, E:,
// alias, cd.
MCIERROR SplitMciWords(std::string_view command, std::vector<std::string>& words)
{
    size_t at = 0;
    while (at < command.size()) {
        if (command[at] == ' ' || command[at] == '\t') {
            ++at;
            continue;
        }
        if (command[at] == '"') {
            const size_t end = command.find('"', at + 1);
            if (end == std::string_view::npos)
                return MCIERR_NO_CLOSING_QUOTE;
            words.emplace_back(command.substr(at + 1, end - at - 1));
            at = end + 1;
            continue;
        }
        const size_t end = std::min(command.find_first_of(" \t", at), command.size());
        words.emplace_back(command.substr(at, end - at));
        at = end;
    }
    return 0;
}

MCIERROR RunMciCommandString(const std::vector<std::string>& words, HWND callback, std::string& answer)
{
    return TMciStringCommand(words, callback).Run(answer);
}

MCIERROR mciSendStringA(const char* command, char* returnString, UINT returnLength, HWND callback)
{
    std::vector<std::string> words;
    // A null command becomes an empty one and fails with MCIERR_MISSING_COMMAND_STRING.
    if (const MCIERROR error = SplitMciWords(command ? command : "", words))
        return error;
    std::string answer;
    if (const MCIERROR error = RunMciCommandString(words, callback, answer))
        return error;
    // Without a buffer the answer is dropped, but the command has still run.
    if (!returnString)
        return 0;
    // The answer must fit with its terminator. "stopped" needs a length of at least 8; otherwise
    // MCIERR_PARAM_OVERFLOW is returned after the command has already run.
    if (answer.size() >= returnLength)
        return MCIERR_PARAM_OVERFLOW;
    std::memcpy(returnString, answer.c_str(), answer.size() + 1);
    return 0;
}
