// "Velmorin.ini": the player's settings and its database of discs, which the
// installer writes into too. Every section and key that the programs share is
// named here once, with its default, and the typed values that need more than
// TIniFile's own reading (placement fractions and tape side capacities) are
// read and written here.
#pragma once

#include <cstdint>
#include <string>

class TCustomIniFile;

// Opened by its bare name, so it lies in the Windows folder.
constexpr char kVelmorinIni[] = "Velmorin.ini";

constexpr char kGlobalSection[] = "Global";
constexpr char kInstanceSection[] = "Instance";
constexpr char kCD2WavSection[] = "CD2Wav";
constexpr char kWav2MP3Section[] = "Wav2MP3";
constexpr char kSettingsSection[] = "Settings";
constexpr char kCddbWindowSection[] = "cddbWindow";

// A Boolean or string key with the default its readers pass.
struct TBoolSetting {
    const char* Section;
    const char* Ident;
    bool Default;
};
struct TStringSetting {
    const char* Section;
    const char* Ident;
    const char* Default;
};

bool ReadSetting(TCustomIniFile& Ini, const TBoolSetting& Setting);
void WriteSetting(TCustomIniFile& Ini, const TBoolSetting& Setting, bool Value);
std::string ReadSetting(TCustomIniFile& Ini, const TStringSetting& Setting);
void WriteSetting(TCustomIniFile& Ini, const TStringSetting& Setting, const std::string& Value);

// [Global]
constexpr TBoolSetting kAutoPlay{kGlobalSection, "AutoPlay", false};
constexpr TBoolSetting kPicInWin{kGlobalSection, "PicInWin", true};
constexpr TBoolSetting kPicOnBackdrop{kGlobalSection, "PicOnBackdrop", true};
constexpr TBoolSetting kStopCDonExit{kGlobalSection, "StopCDonExit", false};
constexpr TBoolSetting kNoAutoInsert{kGlobalSection, "NoAutoInsert", false};
constexpr TBoolSetting kArtistinFname{kGlobalSection, "ArtistinFname", true};
constexpr TBoolSetting kAlbuminFname{kGlobalSection, "AlbuminFname", false};
constexpr TBoolSetting kSonginFname{kGlobalSection, "SonginFname", true};
constexpr TBoolSetting kTrackinFname{kGlobalSection, "TrackinFname", false};
constexpr TBoolSetting kNoRecordInstructions{kGlobalSection, "NoRecordInstructions", false};
constexpr TStringSetting kEMail{kGlobalSection, "EMail", ""};
constexpr TBoolSetting kAddEmail{kGlobalSection, "AddEmail", false};
constexpr TStringSetting kProxy{kGlobalSection, "Proxy", ""};
constexpr TStringSetting kUnInstallFileName{kGlobalSection, "UnInstallFileName", ""};

// [CD2Wav] and [Wav2MP3]: the extractor and the encoder.
constexpr TStringSetting kCD2WavApp{kCD2WavSection, "App", ""};
constexpr TStringSetting kTrkParam{kCD2WavSection, "TrkParam", ""};
constexpr TStringSetting kFileNameParam{kCD2WavSection, "FileNameParam", ""};
constexpr TStringSetting kCD2WavMiscParams{kCD2WavSection, "MiscParams", ""};
constexpr TBoolSetting kTrkParamSpace{kCD2WavSection, "TrkParamSpace", false};
constexpr TBoolSetting kFileNameParamSpace{kCD2WavSection, "FileNameParamSpace", false};
constexpr TBoolSetting kCD2WavUseTempFolder{kCD2WavSection, "UseTempFolder", false};
constexpr TStringSetting kCD2WavDestinationDir{kCD2WavSection, "DestinationDir", ""};
// Read as "SuccessExitCode", written "SUCCESSEXITCODE" (one key: case is not
// compared). "X" first: the exit code is not judged.
constexpr TStringSetting kCD2WavSuccessExitCode{kCD2WavSection, "SuccessExitCode", "X"};
constexpr char kSuccessExitCodeWritten[] = "SUCCESSEXITCODE";

constexpr TStringSetting kWav2MP3App{kWav2MP3Section, "App", ""};
constexpr TStringSetting kSrcFileParam{kWav2MP3Section, "SrcFileParam", ""};
constexpr TStringSetting kDestFileParam{kWav2MP3Section, "DestFileParam", ""};
constexpr TStringSetting kWav2MP3MiscParams{kWav2MP3Section, "MiscParams", ""};
constexpr TBoolSetting kNoSrcFileParamNeeded{kWav2MP3Section, "noSrcFileParamNeeded", false};
constexpr TBoolSetting kSrcFileParamSpace{kWav2MP3Section, "SrcFileParamSpace", false};
constexpr TBoolSetting kNoDestFileParamNeeded{kWav2MP3Section, "noDestFileParamNeeded", false};
constexpr TBoolSetting kDestFileParamSpace{kWav2MP3Section, "DestFileParamSpace", false};
constexpr TBoolSetting kShortFileNames{kWav2MP3Section, "8.3filenames", false};
constexpr TBoolSetting kWav2MP3UseTempFolder{kWav2MP3Section, "UseTempFolder", false};
constexpr TStringSetting kWav2MP3DestinationDir{kWav2MP3Section, "DestinationDir", ""};
constexpr TBoolSetting kParallelEncode{kWav2MP3Section, "ParallelEncode", true};
constexpr TBoolSetting kDelWavs{kWav2MP3Section, "DelWavs", true};
constexpr TStringSetting kWav2MP3SuccessExitCode{kWav2MP3Section, "SuccessExitCode", "X"};
// The job windows' split position and details switch, in either section.
constexpr char kSplitLocationIdent[] = "SplitLocation";
constexpr char kDetailsIdent[] = "Details";
constexpr bool kDetailsDefault = true;

// [cddbWindow]: the lookup form.
constexpr char kCddbSiteIdentPrefix[] = "CDDBSite";
constexpr TStringSetting kSiteDefault{kCddbWindowSection, "SiteDefault", ""};
constexpr TBoolSetting kIncludeUnofficial{kCddbWindowSection, "IncludeUnofficial", false};

// [Instance]: the main window handle that holds each CD-ROM drive, as a signed
// number; 0 or missing means free.
constexpr int32_t kFreeInstance = -1;
// "E:" for drive E.
std::string InstanceKeyOf(char Letter);

// The four keys of a window's placement in its section.
struct TPlacementKeys {
    const char* Left;
    const char* Top;
    const char* Width;
    const char* Height;
};
constexpr TPlacementKeys kMainPlacement{"MainLeft", "MainTop", "MainWidth", "MainHeight"};
constexpr TPlacementKeys kWindowPlacement{"Left", "Top", "Width", "Height"};
constexpr TPlacementKeys kPicturePlacement{"CDPicLeft", "CDPicTop", "CDPicWidth", "CDPicHeight"};

// A placement in pixels.
struct TPlacement {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    bool operator==(const TPlacement&) const = default;
};

// Each part as a fraction of the screen width (left, width) or height (top,
// height) in two-digit exponent text (" 2.5E-0001"); read back, a fraction
// is multiplied by the screen size and rounded, halves to even. A missing
// key keeps that part of the current placement. Screen sizes are the screen's pixels.
TPlacement ReadPlacement(TCustomIniFile& Ini, const std::string& Section, const TPlacementKeys& Keys,
                         const TPlacement& Current, int32_t ScreenWidth, int32_t ScreenHeight);
void WritePlacement(TCustomIniFile& Ini, const std::string& Section, const TPlacementKeys& Keys,
                    const TPlacement& Placement, int32_t ScreenWidth, int32_t ScreenHeight);

// Placement moved and cut to lie within the screen's work area, so that no
// size or position from the file can make a window larger than the screen:
// a width or height above the area's takes the area's, one below the
// smallest a window can be (zero, negative, unreadable) keeps Current's, and
// the window is moved in from any edge it passes.
TPlacement FitPlacement(const TPlacement& Placement, const TPlacement& Current);

// One placement fraction: the text written, and the pixels read back.
std::string PlacementFractionText(int32_t Pixels, int32_t ScreenSize);
int32_t PlacementPixels(const std::string& Text, int32_t ScreenSize);
