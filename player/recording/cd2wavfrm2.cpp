/*
 * Runs one extractor per listed CD track in turn. StartBatch names every job's WAV file up front,
 * sizes the gauge by the summed track lengths and starts the first job. AutoDocDestroyWnd judges
 * each ended program, records a good WAV in FWavFiles and starts the next. The list box's Tag
 * holds the current job's index and equals the job count once the batch is over; the stop buttons
 * check it after each step that may handle messages.
 */
#include "player/recording/cd2wavfrm2.h"

#include "cdcommon/Misc.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/HostPath.h"
#include "player/recording/ConversionLists.h"
#include "player/recording/JobCommandLines.h"

Tcd2wavfrm* cd2wavfrm = nullptr;

namespace {

// Tab-separated columns of each ToConvertLBox line: track number, song name and length.
constexpr int32_t kTrackColumn = 0;
constexpr int32_t kSongColumn = 1;
constexpr int32_t kLengthColumn = 2;

} // namespace

const TMetaClass& Tcd2wavfrm::StaticClass()
{
    using F = Tcd2wavfrm;
    static const TMetaClass Class =
        TClassBuilder<F>("Tcd2wavfrm", &TJobWindow::StaticClass()).Handler("FormCreate", &F::FormCreate).Build();
    return Class;
}

Tcd2wavfrm::Tcd2wavfrm(TComponent* AOwner) : TJobWindow(AOwner)
{
    InitForm();
}

Tcd2wavfrm::~Tcd2wavfrm()
{
    BeforeDestruction();
    if (cd2wavfrm == this)
        cd2wavfrm = nullptr;
}

void Tcd2wavfrm::FormCreate(TObject* Sender)
{
    TJobWindow::FormCreate(Sender);
    ToConvertLBox = StoredComponent<TrhTabListBox>(*this, "ToConvertLBox");
    CD2WAVGauge = StoredComponent<TGauge>(*this, "CD2WAVGauge");
}

int32_t Tcd2wavfrm::JobCount() const
{
    return ToConvertLBox->Items()->Count();
}

std::string Tcd2wavfrm::Column(int32_t Index, int32_t Column) const
{
    return SplitTabColumn(ToConvertLBox->Items()->Strings(Index), Column);
}

std::string Tcd2wavfrm::ComposeFileName(int32_t Index) const
{
    // The song comes from the job's own list line, while artist and album are the same for the
    // whole batch.
    return ComposeTrackFileName(FNameParts, FArtist, FAlbum, Column(Index, kSongColumn),
                                StrToIntLenient(Column(Index, kTrackColumn)));
}

std::string Tcd2wavfrm::WavPath(int32_t Index) const
{
    return ExpandFileName(FDestDir + wavNames_[static_cast<size_t>(Index)]);
}

void Tcd2wavfrm::NameJobs()
{
    TUniqueNames Names;
    wavNames_.clear();
    // Names are claimed in list order, so of two colliding names the later gets the " (2)" suffix;
    // wavNames_ is indexed like the list.
    for (int32_t Index = 0; Index < JobCount(); ++Index)
        wavNames_.push_back(Names.Claim(ComposeFileName(Index)));
}

bool Tcd2wavfrm::StartBatch()
{
    FState = jsRunning;
    FHadErrors = false;
    ToConvertLBox->SetTag(0);
    // An empty list reports success without naming or touching the gauge; the Tag of 0 already
    // equals the count.
    if (JobCount() == 0)
        return true;
    PrepareBatch();
    NameJobs();
    CD2WAVGauge->SetProgress(0);
    int32_t Total = 0;
    for (int32_t Index = 0; Index < JobCount(); ++Index)
        Total += StrToIntLenient(Column(Index, kLengthColumn));
    // At least 1, so the gauge keeps a range even when the lengths sum to 0.
    CD2WAVGauge->SetMaxValue(std::max(Total, 1));
    StartFrom(0);
    // If every job failed to start, StartFrom has already set jsAllDone and the batch reports
    // false.
    return FState != jsAllDone;
}

bool Tcd2wavfrm::StartJob(int32_t Index)
{
    const std::string Track = Column(Index, kTrackColumn);
    output_.Expect(WavPath(Index));
    const std::string Line = ExtractorCommandLine({FTrkParam, FFileNameParam, FMiscParams}, Track, WavPath(Index));
    if (!StartProgram(Line)) {
        Log(Stamp() + " Could not execute " + RunApp1->Executable() + "...");
        return false;
    }
    Log(Stamp() + " Extracting CD track " + Track + " using " + RunApp1->Executable() + " " + Line);
    return true;
}

void Tcd2wavfrm::StartFrom(int32_t Index)
{
    // Example: with three jobs where 0 and 1 can't start, each counts as failed and adds its
    // length to the gauge, and job 2 starts. If job 2 fails too, Tag becomes 3 and the batch ends.
    for (; Index < JobCount(); ++Index) {
        ToConvertLBox->SetTag(Index);
        if (StartJob(Index))
            return;
        FState = jsJobFailed;
        FHadErrors = true;
        DisplayPercentage(Index);
    }
    ToConvertLBox->SetTag(JobCount());
    FState = jsAllDone;
    Timer1->SetEnabled(false);
}

void Tcd2wavfrm::DisplayPercentage(int32_t Index)
{
    CD2WAVGauge->AddProgress(StrToIntLenient(Column(Index, kLengthColumn)));
}

void Tcd2wavfrm::AutoDocDestroyWnd(const TProcessOutcome& Outcome)
{
    Timer1->SetEnabled(false);
    // The job that just ended is the one whose index the Tag still holds.
    const int32_t Index = CurrentJob();
    Log(Stamp() + " " + RunApp1->Executable() + " terminated with an exit code of " +
        std::to_string(static_cast<int32_t>(Outcome.exitCode)) + ".");
    if (judge_.Succeeded(Outcome)) {
        // Only on success is the WAV added, under the track number from the job's line.
        AddTrackFile(*FWavFiles, WavPath(Index), StrToIntLenient(Column(Index, kTrackColumn)));
        FState = jsJobSucceeded;
    } else {
        FState = jsJobFailed;
        FHadErrors = true;
    }
    // The gauge advances by the track length whether or not the job succeeded.
    DisplayPercentage(Index);
    StartFrom(Index + 1);
}

void Tcd2wavfrm::DetachLists()
{
    FWavFiles = nullptr;
}

void Tcd2wavfrm::KillTrkBtnClick(TObject*)
{
    if (!HasCurrentJob() || !MayStop(TStopping::Track))
        return;
    const TStopScope Stopping(*this, TStopping::Track);
    const int32_t Index = CurrentJob();
    Timer1->SetEnabled(false);
    Log(Stamp() + " User terminated the operation on track " + Column(Index, kTrackColumn) + ".");
    // Each step may handle messages, among them an Abort All or a close
    // that ends the batch: then the next track must not start.
    EndProgramForAbort();
    // Comparing with the saved index shows whether the batch moved on or ended while messages were
    // handled.
    if (CurrentJob() != Index)
        return;
    OfferToDeleteIncomplete(mtError);
    if (CurrentJob() != Index)
        return;
    DisplayPercentage(Index);
    FState = jsJobFailed;
    // Messages are handled once more before the next job, and the index is checked again
    // afterwards.
    Application->ProcessMessages();
    if (CurrentJob() == Index)
        StartFrom(Index + 1);
}

void Tcd2wavfrm::KillAllBtnClick(TObject*)
{
    if (!HasCurrentJob() || !MayStop(TStopping::All))
        return;
    const TStopScope Stopping(*this, TStopping::All);
    // The batch is over before any message is handled.
    FState = jsAborted;
    ToConvertLBox->SetTag(JobCount());
    EndProgramForAbort();
    Log(Stamp() + " User terminated all remaining tracks.");
    OfferToDeleteIncomplete(mtError);
    // Filled to its maximum, since no further track will add to it.
    CD2WAVGauge->SetProgress(CD2WAVGauge->MaxValue());
}
