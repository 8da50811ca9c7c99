// The extractor's job window "Velmorin - Extracting From CD to .WAV": runs
// the configured extractor once per chosen CD track, one track at a time,
// and adds each WAV file made to the batch's WAV list.
#pragma once

#include "controls/RHTabBox.h"
#include "platform/classes/controls/Gauges.h"
#include "player/recording/JobWindow.h"
#include "player/recording/TrackFileNames.h"

#include <vector>

class Tcd2wavfrm : public TJobWindow {
public:
    explicit Tcd2wavfrm(TComponent* AOwner);
    ~Tcd2wavfrm() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TrhTabListBox* ToConvertLBox = nullptr;
    TGauge* CD2WAVGauge = nullptr;

    std::string FTrkParam;
    std::string FFileNameParam;
    std::string FArtist;
    std::string FAlbum;
    TNameParts FNameParts = NamePart(npArtist) | NamePart(npSong);
    TStrings* FWavFiles = nullptr;

    void FormCreate(TObject* Sender);
    // True when there is nothing to do or the batch is under way.
    bool StartBatch();
    // Starts the job; false when the program could not start.
    bool StartJob(int32_t Index);
    // The job's WAV name, before it is made unique within the batch.
    std::string ComposeFileName(int32_t Index) const;
    void DisplayPercentage(int32_t Index);
    void KillTrkBtnClick(TObject* Sender) override;
    void KillAllBtnClick(TObject* Sender) override;

protected:
    const char* PlacementSection() const override { return "CD2WAV"; }
    void AutoDocDestroyWnd(const TProcessOutcome& Outcome) override;
    void DetachLists() override;

private:
    int32_t JobCount() const;
    int32_t CurrentJob() const { return ToConvertLBox->Tag(); }
    bool HasCurrentJob() const { return CurrentJob() < JobCount(); }
    std::string Column(int32_t Index, int32_t Column) const;
    std::string WavPath(int32_t Index) const;
    void NameJobs();
    // Starts the jobs from Index on until one starts; each that can't start
    // is a failed job. State 2 when none is left.
    void StartFrom(int32_t Index);

    std::vector<std::string> wavNames_;
};

extern Tcd2wavfrm* cd2wavfrm;
