// The conversion batch of the main window: the tracks chosen in the
// "Recording Options" dialog are extracted to WAV files by the extractor's
// job window and, in the MP3 mode, encoded by the encoder's job window (each
// WAV at once with ParallelEncode, while the next track is extracted) and
// walked through the tag editor. The player steps aside meanwhile: its update
// loop stops and the CD device is closed until the extraction is over.
#pragma once

#include "platform/rtl/StringList.h"

#include <memory>
#include <string>

class TCDMainFrm;
class TCustomIniFile;
class TScrollingTabSheet;
class TSettingsDlg;

class TConversionBatch {
public:
    explicit TConversionBatch(TCDMainFrm& Main);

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

    TCDMainFrm& main_;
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
