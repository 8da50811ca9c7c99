// The parameters the job windows pass to the outside programs, composed from
// the settings of sections [CD2Wav] and [Wav2MP3].
#pragma once

#include <string>

// A parameter setting with its Space flag: the text, plus a blank when set.
std::string SpacedParameter(const std::string& Parameter, bool Space);
// An encoder file parameter: "-" when no parameter is needed (the file name
// alone is passed), else the spaced parameter.
std::string FileParameterSetting(bool NoParameterNeeded, const std::string& Parameter, bool Space);

struct TExtractorParameters {
    std::string TrkParam;      // spaced
    std::string FileNameParam; // spaced
    std::string MiscParams;
};

// Track parameter + number, file parameter + the quoted WAV path, then the
// other parameters; a blank setting leaves its part out.
std::string ExtractorCommandLine(const TExtractorParameters& Parameters, const std::string& Track,
                                 const std::string& WavPath);

// One file of the encoder's line: "-" passes the file alone, a blank
// parameter leaves it out, any other parameter precedes it. Ends with a blank
// when anything is passed.
std::string EncoderFileArgument(const std::string& Parameter, const std::string& File);
