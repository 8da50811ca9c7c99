/*
 * Encodes the WAV files queued in FWavQueue one at a time. StartBatch starts the first;
 * AutoDocDestroyWnd judges each ended encoder and records a good MP3 in FMp3Files. It may then
 * delete the WAV, removes the entry from the queue and starts the next. The current job is held in
 * FCurrentWav, and jobRunning_ tells whether its encoder runs. abortedAll_ stays set after Abort
 * All, so later batches refuse to start until BeginConversion clears it.
 */
#include "player/recording/wav2mp3.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/FileOperations.h"
#include "player/recording/ConversionLists.h"
#include "player/recording/JobCommandLines.h"

#include <fstream>

Twav2mp3frm* wav2mp3frm = nullptr;

namespace {

std::string ShortPath(const std::string& Path)
{
    char Short[MAX_PATH] = {};
    const DWORD Length = GetShortPathNameA(Path.c_str(), Short, MAX_PATH);
    // Falls back to the long path when no short form is returned or it would not fit the buffer.
    return Length > 0 && Length < MAX_PATH ? std::string(Short, Length) : Path;
}

} // namespace

const TMetaClass& Twav2mp3frm::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<Twav2mp3frm>("Twav2mp3frm", &TJobWindow::StaticClass()).Build();
    return Class;
}

Twav2mp3frm::Twav2mp3frm(TComponent* AOwner) : TJobWindow(AOwner)
{
    InitForm();
}

Twav2mp3frm::~Twav2mp3frm()
{
    BeforeDestruction();
    if (wav2mp3frm == this)
        wav2mp3frm = nullptr;
}

void Twav2mp3frm::BeginConversion()
{
    FHadErrors = false;
    abortedAll_ = false;
}

std::string Twav2mp3frm::DestFileName(const std::string& Entry, bool Quoted) const
{
    const std::string Wav = Unquoted(Entry);
    // A blank destination folder puts the MP3 next to its WAV: C:\Music\t01.wav gives
    // C:\Music\t01.MP3.
    const std::string Folder = Trim(FDestDir).empty() ? ExtractFilePath(Wav) : FDestDir;
    const std::string Mp3 = ExpandFileName(IncludeTrailingBackslash(Folder) +
                                           ChangeFileExt(ExtractFileName(Wav), ".MP3"));
    if (Quoted || !FShortNames)
        return ::Quoted(Mp3);
    // A short name exists only for an existing file, so one is created, or an existing file is
    // left as it is by appending nothing, before the short name is asked for.
    std::ofstream(HostPathOf(Mp3), std::ios::binary | std::ios::app).close();
    return ShortPath(Mp3);
}

bool Twav2mp3frm::StartBatch()
{
    // After Abort All no batch starts until BeginConversion runs.
    if (abortedAll_)
        return false;
    FState = jsRunning;
    if (!FWavQueue || FWavQueue->Count() == 0)
        return true;
    PrepareBatch();
    StartNext();
    AutoDoc->SetChecked(jobRunning_);
    // True when an encoder runs or nothing remained; false when every queued file failed to start.
    return jobRunning_ || FState == jsAllDone;
}

bool Twav2mp3frm::StartJob()
{
    if (!FWavQueue || FWavQueue->Count() == 0)
        return false;
    FCurrentWav = FWavQueue->Strings(0);
    // Noted before the short-name form of the file is made.
    output_.Expect(Unquoted(DestFileName(FCurrentWav, true)));
    const std::string Source = FShortNames ? ShortPath(Unquoted(FCurrentWav)) : FCurrentWav;
    const std::string Line = EncoderFileArgument(FSrcFileParam, Source) +
        EncoderFileArgument(FDestFileParam, DestFileName(FCurrentWav, false)) +
        (Trim(FMiscParams).empty() ? std::string() : FMiscParams);
    jobRunning_ = StartProgram(Line);
    if (!jobRunning_) {
        Log(Stamp() + " Could not execute " + RunApp1->Executable() + "...");
        return false;
    }
    Log(Stamp() + " Encoding " + FCurrentWav + " using " + RunApp1->Executable() + " " + Line);
    return true;
}

void Twav2mp3frm::TakeCurrentFromQueue()
{
    jobRunning_ = false;
    // Removed by value; an entry no longer in the queue is left alone.
    const int32_t Index = FWavQueue->IndexOf(FCurrentWav);
    if (Index >= 0)
        FWavQueue->Delete(Index);
}

void Twav2mp3frm::StartNext()
{
    // Entries that fail to start are dropped one by one, so the loop ends with a running encoder
    // or an empty queue.
    while (FWavQueue->Count() > 0) {
        if (StartJob())
            return;
        FHadErrors = true;
        FState = jsJobFailed;
        Log(Stamp() + "     You will need to manually convert " + FCurrentWav + ".");
        TakeCurrentFromQueue();
    }
    FState = jsAllDone;
    Timer1->SetEnabled(false);
}

void Twav2mp3frm::DeleteWav()
{
    if (DeleteUnquoted(FCurrentWav)) {
        Log("[Deleted " + FCurrentWav + "]");
        return;
    }
    Log("Unable to delete " + FCurrentWav + ", you will need to delete it yourself.");
    FHadErrors = true;
}

void Twav2mp3frm::AutoDocDestroyWnd(const TProcessOutcome& Outcome)
{
    Timer1->SetEnabled(false);
    Log(Stamp() + RunApp1->Executable() + " terminated with an exit code of " +
        std::to_string(static_cast<int32_t>(Outcome.exitCode)) + ".");
    // The track is read before the entry is removed; an entry no longer found falls back to the
    // first item.
    const int32_t Track = TrackOfItem(*FWavQueue, std::max(0, FWavQueue->IndexOf(FCurrentWav)));
    if (judge_.Succeeded(Outcome)) {
        // The unquoted long path, the same one registered with the output check when the job
        // started.
        AddTrackFile(*FMp3Files, Unquoted(DestFileName(FCurrentWav, true)), Track);
        if (FDelWavs)
            DeleteWav();
        FState = jsJobSucceeded;
    } else {
        Log(Stamp() + "     You will need to manually convert " + FCurrentWav + ".");
        FState = jsJobFailed;
        FHadErrors = true;
    }
    TakeCurrentFromQueue();
    StartNext();
}

void Twav2mp3frm::DetachLists()
{
    FWavQueue = nullptr;
    FMp3Files = nullptr;
}

void Twav2mp3frm::KillTrkBtnClick(TObject*)
{
    if (!jobRunning_ || !MayStop(TStopping::Track))
        return;
    const TStopScope Stopping(*this, TStopping::Track);
    Timer1->SetEnabled(false);
    Log(Stamp() + " User terminated the conversion of " + FCurrentWav + ".");
    // Each step may handle messages, among them an Abort All or a close
    // that ends the window's batch: then nothing more starts.
    EndProgramForAbort();
    // An Abort All handled during the wait sets abortedAll_, and the batch must then stay stopped.
    if (abortedAll_)
        return;
    // The aborted file leaves the queue before the deletion offer, so StartNext begins with the
    // following one.
    TakeCurrentFromQueue();
    OfferToDeleteIncomplete(mtWarning);
    if (abortedAll_)
        return;
    FState = jsJobFailed;
    StartNext();
}

void Twav2mp3frm::KillAllBtnClick(TObject*)
{
    // Unlike the track stop, this also works with no encoder running, and then it still blocks
    // later batches.
    if (!MayStop(TStopping::All))
        return;
    const TStopScope Stopping(*this, TStopping::All);
    const bool WasRunning = jobRunning_;
    // The batch is over before any message is handled.
    jobRunning_ = false;
    abortedAll_ = true;
    FState = jsAborted;
    // Only a running encoder is ended and its partial output offered for deletion.
    if (WasRunning)
        EndProgramForAbort();
    Log(Stamp() + " User terminated all remaining conversions.");
    if (WasRunning)
        OfferToDeleteIncomplete(mtWarning);
}
