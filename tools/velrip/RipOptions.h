// velrip's command line, in the shape of a typical extractor:
//
//   velrip [-d X:] [-t] TRACK [-o] [OUTFILE]
//
// -d names the machine's CD-ROM drive (default: the first one), the track
// is a number from 1, the output file defaults to "trackNN.wav" in the
// current folder. An option's value may follow it or be joined to it
// ("-t3", "-dD:").
#pragma once

#include "platform/rtl/Exceptions.h"

#include <optional>
#include <string>
#include <vector>

class ERipUsage : public Exception {
public:
    using Exception::Exception;
};

struct TRipOptions {
    std::optional<char> drive;
    int track = 0;
    std::string output;
};

// Throws ERipUsage naming what is wrong.
TRipOptions ParseRipOptions(const std::vector<std::string>& arguments);

extern const char* const kRipUsage;
