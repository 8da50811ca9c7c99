// The encoder's job window "Velmorin - Encode .WAV to .MP3": runs the
// configured encoder once per WAV file of its queue, taking entries from
// the queue's front while the extractor may add to its end, and adds each
// MP3 file made to the batch's MP3 list.
#pragma once

#include "player/recording/JobWindow.h"

class Twav2mp3frm : public TJobWindow {
public:
    explicit Twav2mp3frm(TComponent* AOwner);
    ~Twav2mp3frm() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    std::string FSrcFileParam;
    std::string FDestFileParam;
    bool FShortNames = false;
    bool FDelWavs = false;
    TStrings* FWavQueue = nullptr;
    TStrings* FMp3Files = nullptr;
    std::string FCurrentWav;

    // Clears the error flag and a remembered Abort All: a new batch begins.
    void BeginConversion();
    // True when there is nothing to do or encoding is under way; false after
    // the user aborted everything in this batch.
    bool StartBatch();
    bool StartJob();
    // The MP3 path of a WAV entry (see the unit's notes on short names).
    std::string DestFileName(const std::string& Entry, bool Quoted) const;
    void KillTrkBtnClick(TObject* Sender) override;
    void KillAllBtnClick(TObject* Sender) override;

protected:
    const char* PlacementSection() const override { return "WAV2MP3"; }
    void AutoDocDestroyWnd(const TProcessOutcome& Outcome) override;
    void DetachLists() override;

private:
    void TakeCurrentFromQueue();
    void DeleteWav();
    void StartNext();

    bool jobRunning_ = false;
    bool abortedAll_ = false;
};

extern Twav2mp3frm* wav2mp3frm;
