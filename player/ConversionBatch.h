// The conversion batch of the main window: the tracks chosen in the
// "Recording Options" dialog are extracted to WAV files by the extractor's
// job window and, in the MP3 mode, encoded by the encoder's job window (each
// WAV at once with ParallelEncode, while the next track is extracted) and
// walked through the tag editor. The player steps aside meanwhile: its update
// loop stops and the CD device is closed until the extraction is over. The
// batch reaches the main window through IConversionHost.
#pragma once

#include "platform/rtl/StringList.h"

#include <cstdint>
#include <string>
#include <vector>

class TAudioCDOptions;
class TCustomIniFile;
class TSaveDialog;
class TScrollingTabSheet;
class TSettingsDlg;

// What the batch asks of the player's main window.
class IConversionHost {
public:
    virtual ~IConversionHost() = default;
    // The disc's artist and title as shown.
    virtual std::string Artist() const = 0;
    virtual std::string Album() const = 0;
    // The track list's item of track Track (1-based): its number, a TAB and
    // its name.
    virtual std::string TrackItem(uint8_t Track) const = 0;
    // The length of each track of the disc, in milliseconds.
    virtual std::vector<uint32_t> TrackLengths() = 0;
    // The disc's section of "Velmorin.ini" ("CD" and its key).
    virtual std::string DiscSection() = 0;
    // The Audio CD autorun options.
    virtual TAudioCDOptions& AudioCDOptions() = 0;
    // The player steps aside while outside programs read the disc (Caption
    // is its readout meanwhile), stays aside whatever messages did, and
    // gets the disc back.
    virtual void HandCdOver(const std::string& Caption) = 0;
    virtual void KeepCdHandedOver() = 0;
    virtual void TakeCdBack() = 0;
    // The settings dialog shown without waiting.
    virtual void ShowSettings() = 0;
    // The dialog that asks where the error log goes.
    virtual TSaveDialog& LogSaveDialog() = 0;
};

class TConversionBatch {
public:
    explicit TConversionBatch(IConversionHost& Host);

    // Mode: the upper-cased tape size, "CD -> .WAV" or "CD -> .MP3".
    void Run(const std::string& Mode);
    // Sets up the encoder window and encodes until its queue is empty or it
    // has ended; false when no encoder is configured.
    bool QueueEncodeJobs(TStrings& Wavs, TStrings& Mp3s);
    // Walks the new MP3 files through the tag editor.
    void TagEncodedFiles(TStrings& Mp3s);

private:
    // Opens the settings dialog on the page that needs the user's attention;
    // false.
    bool SendToSettings(TScrollingTabSheet* TSettingsDlg::*Page);
    bool SetUpExtractor(TCustomIniFile& Ini);
    void SetUpEncoder(TCustomIniFile& Ini);
    bool BuildJobList();
    // Steps from the hand-over of the CD to the offer of the log.
    void Convert(bool Mp3, bool ParallelMp3);
    void Extract(bool ParallelMp3);
    // Handles messages until Done holds or the program ends.
    template <class F>
    void PumpUntil(F Done);
    void OfferToSaveLog();
    void SaveLog(const std::string& FileName, bool Append);

    IConversionHost& host_;
    TStringList wavs_;
    TStringList mp3s_;
    // The user was told that the encoder can't run; the WAVs stay.
    bool encoderRefused_ = false;
    // The outside programs have the disc; the player is kept aside.
    bool cdHandedOver_ = false;
};

// A destination folder the user accepts: a full path ("X:\..."), made when
// it does not exist and the user agrees; false otherwise (the user was told).
bool AcceptDestinationFolder(const std::string& Folder);
