/*
 * Builds the parameter parts of extractor and encoder command lines; blank parameters are left
 * out, and "-" as the file parameter setting means the file name goes alone.
 */
#include "player/recording/JobCommandLines.h"

#include "platform/rtl/StrUtils.h"

std::string SpacedParameter(const std::string& Parameter, bool Space)
{
    return Space ? Parameter + " " : Parameter;
}

std::string FileParameterSetting(bool NoParameterNeeded, const std::string& Parameter, bool Space)
{
    // The "-" written here is read back by EncoderFileArgument.
    return NoParameterNeeded ? "-" : SpacedParameter(Parameter, Space);
}

std::string ExtractorCommandLine(const TExtractorParameters& Parameters, const std::string& Track,
                                 const std::string& WavPath)
{
    std::string Line;
    // The check is on the trimmed text, but the parameter is added as it stands: "-t ", track 3
    // and "-o " give -t 3 -o "x.wav".
    if (!Trim(Parameters.TrkParam).empty())
        Line += Parameters.TrkParam + Track + " ";
    if (!Trim(Parameters.FileNameParam).empty())
        Line += Parameters.FileNameParam + "\"" + WavPath + "\" ";
    if (!Trim(Parameters.MiscParams).empty())
        Line += Parameters.MiscParams;
    return Line;
}

std::string EncoderFileArgument(const std::string& Parameter, const std::string& File)
{
    if (Parameter == "-")
        return File + " ";
    if (Trim(Parameter).empty())
        return {};
    return Parameter + File + " ";
}
