/*
 * Parses velrip's arguments into TRipOptions. One left-to-right pass through TArgumentWalk handles
 * -d, -t and -o. Bare words go to Place, which fills the track and then the output. After the
 * pass, a missing track is an error, and a missing output is derived from the track.
 */
#include "tools/velrip/RipOptions.h"

#include <cctype>
#include <cstdio>

const char* const kRipUsage = "usage: velrip [-d X:] [-t] TRACK [-o] [OUTFILE]";

namespace {

// The upper limit matches the 99 tracks an audio CD can hold.
constexpr int kMaxTrack = 99;

char DriveLetter(const std::string& value)
{
    const bool letter = !value.empty() && std::isalpha(static_cast<unsigned char>(value[0]));
    // Accepts "d" or "d:" and returns the letter upper-cased; "DD" and "D:\" are rejected.
    if (!letter || value.size() > 2 || (value.size() == 2 && value[1] != ':'))
        throw ERipUsage("not a drive letter: \"" + value + "\"");
    return static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])));
}

int TrackNumber(const std::string& value)
{
    // One or two digits only, so stoi never sees a sign or overflows. "0" and "00" pass this test
    // and are then rejected by the range check; "100" is rejected for its length.
    const bool digits = !value.empty() && value.size() <= 2 &&
        value.find_first_not_of("0123456789") == std::string::npos;
    const int track = digits ? std::stoi(value) : 0;
    if (track < 1 || track > kMaxTrack)
        throw ERipUsage("not a track number from 1 to 99: \"" + value + "\"");
    return track;
}

// Holds a reference to the argument vector, so the walk must not outlive it.
class TArgumentWalk {
public:
    explicit TArgumentWalk(const std::vector<std::string>& arguments) : arguments_(arguments) {}

    bool More() const { return next_ < arguments_.size(); }
    const std::string& Take() { return arguments_[next_++]; }
    // The option's value: joined to it, else the next argument.
    std::string ValueOf(const std::string& option)
    {
        // "-t3" gives "3"; a bare "-t" takes the next argument and fails when none is left.
        if (option.size() > 2)
            return option.substr(2);
        if (!More())
            throw ERipUsage("option " + option + " needs a value");
        return Take();
    }

private:
    const std::vector<std::string>& arguments_;
    size_t next_ = 0;
};

void Place(TRipOptions& options, const std::string& value, bool& trackGiven)
{
    // The first bare word is the track unless -t already gave one; the next is the output. In "3
    // -o a b", "b" is refused because -o already set the output.
    if (!trackGiven) {
        options.track = TrackNumber(value);
        trackGiven = true;
    } else if (options.output.empty()) {
        options.output = value;
    } else {
        throw ERipUsage("one output file only: \"" + value + "\"");
    }
}

std::string DefaultOutput(int track)
{
    char name[16];
    // Two digits with a leading zero: track 3 becomes "track03.wav".
    std::snprintf(name, sizeof name, "track%02d.wav", track);
    return name;
}

} // namespace

TRipOptions ParseRipOptions(const std::vector<std::string>& arguments)
{
    TRipOptions options;
    bool trackGiven = false;
    TArgumentWalk walk(arguments);
    while (walk.More()) {
        const std::string argument = walk.Take();
        // Only the first two characters are compared, so a joined value like "-dD:" still matches
        // "-d". A lone "-" falls through to Place and fails as a track number.
        const std::string option = argument.substr(0, 2);
        if (option == "-d")
            options.drive = DriveLetter(walk.ValueOf(argument));
        else if (option == "-t")
            options.track = TrackNumber(walk.ValueOf(argument)), trackGiven = true;
        else if (option == "-o")
            options.output = walk.ValueOf(argument);
        else if (argument.size() > 1 && argument[0] == '-')
            throw ERipUsage("unknown option " + argument);
        else
            Place(options, argument, trackGiven);
    }
    if (!trackGiven)
        throw ERipUsage("no track given");
    if (options.output.empty())
        options.output = DefaultOutput(options.track);
    return options;
}
