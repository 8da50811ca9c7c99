// velrip: writes one track of the disc in one of the machine's virtual CD
// drives as a WAV file, so that conversions run without a real drive. Exit
// code 0 on success, 1 on a bad command line, 2 when the track can't be
// written (the partial file is removed).
#include "platform/win/kernel/CdMedia.h"
#include "platform/win/kernel/Machine.h"
#include "tools/velrip/RipOptions.h"
#include "tools/velrip/TrackWave.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace {

constexpr int kUsageError = 1;
constexpr int kRipError = 2;

char FirstCdDrive(const TMachineSettings& settings)
{
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (settings.Drive(letter).type == DRIVE_CDROM)
            return letter;
    }
    throw Exception("the machine has no CD-ROM drive");
}

std::filesystem::path DiscImageIn(char letter)
{
    const TDriveEntry& drive = Machine()->Settings().Drive(letter);
    if (drive.type != DRIVE_CDROM)
        throw Exception(std::string(1, letter) + ": is no CD-ROM drive");
    if (drive.medium.empty())
        throw Exception("no disc in " + std::string(1, letter) + ":");
    if (!IsDiscImage(drive.medium))
        throw Exception(std::string(1, letter) + ": is a real drive; use an extractor for real drives");
    return drive.medium;
}

void Rip(const TRipOptions& options)
{
    StartMachine();
    const char letter = options.drive ? *options.drive : FirstCdDrive(Machine()->Settings());
    const TDiscImage image = LoadDiscImage(DiscImageIn(letter));
    std::ofstream out(options.output, std::ios::binary | std::ios::trunc);
    if (!out)
        throw Exception("can't write " + options.output);
    try {
        WriteTrackWave(image, options.track, out);
        out.close();
        if (!out)
            throw Exception("can't write " + options.output);
    } catch (...) {
        out.close();
        std::remove(options.output.c_str());
        throw;
    }
}

} // namespace

int main(int argc, char** argv)
{
    TRipOptions options;
    try {
        options = ParseRipOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const Exception& error) {
        std::cerr << "velrip: " << error.Message() << '\n' << kRipUsage << '\n';
        return kUsageError;
    }
    try {
        Rip(options);
    } catch (const std::exception& error) {
        std::cerr << "velrip: " << error.what() << '\n';
        return kRipError;
    }
    return 0;
}
