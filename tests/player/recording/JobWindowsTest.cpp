/*
 * Drives the extractor and encoder job windows end to end through the fixture. Each test queues
 * jobs, starts a batch, and lets the fake converter run and be judged by the window's timer
 * through FinishJob or FinishAll. It then checks the state, the error flag, the output list, the
 * files on the made-up C drive, and the log with its time stamps blanked. Abort Track, Abort All,
 * the close box and DetachFromBatch are checked for which processes end, which files are offered
 * for deletion, and that nothing starts after an abort. Later groups cover the stored placement
 * and Details toggle, docking of the converter's own window, the splitter, and a window whose
 * components are not found yet.
 */
#include "tests/player/recording/JobWindowFixture.h"

#include "platform/classes/controls/Screen.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/win/user/CrossProcess.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/Messages.h"
#include "platform/win/user/SystemMetrics.h"
#include "platform/win/user/WindowPlacement.h"
#include "tests/support/Eventually.h"

#include "cdcommon/VelmorinSettings.h"
#include <functional>
#include <optional>

#include <csignal>

namespace {

using Lines = std::vector<std::string>;

// The fake converter's path in the Windows form that the log lines print.
std::string Fake()
{
    return WindowsPathOf(VELMORIN_FAKE_CONVERTER);
}

TEST_F(JobWindowTest, ExtractsEachTrackAndRecordsTheExactFileWritten)
{
    // Two jobs share "Interlude", so the batch's unique naming gives the third file " (2)".
    AddJobs({"Intro", "Interlude", "Interlude"});
    ASSERT_TRUE(Extractor().StartBatch());
    FinishAll(Extractor());
    EXPECT_EQ(Extractor().FState, jsAllDone);
    EXPECT_FALSE(Extractor().FHadErrors);
    ASSERT_EQ(wavs.Count(), 3);
    const std::string made[] = {"C:\\Music\\Band- Intro.wav", "C:\\Music\\Band- Interlude.wav",
                                "C:\\Music\\Band- Interlude (2).wav"};
    for (int32_t i = 0; i < 3; ++i) {
        // Each list item is the quoted path of the file actually written, and TrackOfItem reads
        // back the track stored with it.
        EXPECT_EQ(wavs.Strings(i), Quoted(made[i]));
        EXPECT_EQ(TrackOfItem(wavs, i), i + 1);
        EXPECT_TRUE(std::filesystem::exists(Host(made[i]))) << made[i];
    }
    // Each job logs its full command line, with the trailing space left by the empty extra
    // parameters, then its exit line.
    EXPECT_EQ(LogOf(Extractor()),
              (Lines{
                  "() Extracting CD track 1 using " + Fake() + " --track 1 --out \"" + made[0] + "\" ",
                  "() " + Fake() + " terminated with an exit code of 0.",
                  "() Extracting CD track 2 using " + Fake() + " --track 2 --out \"" + made[1] + "\" ",
                  "() " + Fake() + " terminated with an exit code of 0.",
                  "() Extracting CD track 3 using " + Fake() + " --track 3 --out \"" + made[2] + "\" ",
                  "() " + Fake() + " terminated with an exit code of 0.",
              }));
    EXPECT_EQ(Extractor().CD2WAVGauge->Progress(), Extractor().CD2WAVGauge->MaxValue());
}

TEST_F(JobWindowTest, AFailingExitIsLoggedFlaggedAndTheBatchGoesOn)
{
    AddJobs({"One", "Two"});
    // The fake converter exits with code 3, which the "0" setting rejects.
    Extractor().FMiscParams = "--exit 3";
    ASSERT_TRUE(Extractor().StartBatch());
    // Only the first job is judged here, so the state is still the failed job's state.
    FinishJob(Extractor());
    EXPECT_EQ(Extractor().FState, jsJobFailed);
    EXPECT_TRUE(Extractor().FHadErrors);
    EXPECT_EQ(wavs.Count(), 0);
    Extractor().FMiscParams = "";
    // Both changes come after the batch started. The second job still records no WAV, because the
    // success code is read once per batch.
    Extractor().FSuccessExitCode = "X";
    FinishAll(Extractor());
    EXPECT_EQ(wavs.Count(), 0) << "the success code is taken once per batch";
    // Index 0 is the first job's start line and index 1 is its exit line.
    EXPECT_EQ(LogOf(Extractor())[1], "() " + Fake() + " terminated with an exit code of 3.");
}

TEST_F(JobWindowTest, ADeathBySignalNeverSucceedsEvenWhenExitCodesAreNotJudged)
{
    AddJobs({"One"});
    // "X" accepts every exit code, yet the judge table shows a signalled outcome never succeeds.
    Extractor().FSuccessExitCode = "X";
    Extractor().FMiscParams = "--signal " + std::to_string(SIGSEGV);
    ASSERT_TRUE(Extractor().StartBatch());
    FinishAll(Extractor());
    EXPECT_TRUE(Extractor().FHadErrors);
    EXPECT_EQ(wavs.Count(), 0) << "the file it wrote before its crash is no WAV to encode";
}

TEST_F(JobWindowTest, AFailedStartIsAFailedJobAndForgetsTheLastProcess)
{
    AddJobs({"One"});
    ASSERT_TRUE(Extractor().StartBatch());
    FinishAll(Extractor());
    // The finished batch leaves its last process handle in RunApp1; the failed start must clear
    // it.
    ASSERT_NE(Extractor().RunApp1->ProcessHandle(), 0u);
    ASSERT_EQ(wavs.Count(), 1);

    AddJobs({"Two"});
    // A path with no file behind it, so the process cannot be created.
    Extractor().FAppPath = "C:\\Missing\\ripper.exe";
    Extractor().StatusMemo->Lines()->Clear();
    EXPECT_FALSE(Extractor().StartBatch()) << "no job could start";
    EXPECT_EQ(Extractor().RunApp1->ProcessHandle(), 0u) << "the last job's process is not judged again";
    EXPECT_EQ(Extractor().RunApp1->ProcessId(), 0u);
    // With no process to wait for, the batch ends at once instead of leaving the timer waiting on
    // a job.
    EXPECT_EQ(Extractor().FState, jsAllDone) << "the batch is not left waiting";
    EXPECT_TRUE(Extractor().FHadErrors);
    EXPECT_EQ(wavs.Count(), 1);
    EXPECT_EQ(
        LogOf(Extractor()),
        (Lines{"() Could not execute C:\\Missing\\ripper.exe...", "() Could not execute C:\\Missing\\ripper.exe..."}));
}

TEST_F(JobWindowTest, AbortTrackEndsAWindowlessProgramAndGoesOnWithTheNext)
{
    AddJobs({"Long", "Short"});
    // The long delay keeps the first program running until it is aborted.
    Extractor().FMiscParams = "--delay 60000";
    ASSERT_TRUE(Extractor().StartBatch());
    const DWORD firstPid = Extractor().RunApp1->ProcessId();
    // Cleared before the abort, so the next track starts without the delay and can finish.
    Extractor().FMiscParams = "";
    Extractor().KillTrkBtnClick(nullptr);
    EXPECT_NE(Extractor().RunApp1->ProcessId(), firstPid) << "the next track started";
    // kill with signal 0 only checks whether the process exists; a nonzero result means it is
    // gone.
    EXPECT_NE(::kill(static_cast<pid_t>(firstPid), 0), 0) << "the aborted program is gone";
    FinishAll(Extractor());
    ASSERT_EQ(wavs.Count(), 1);
    EXPECT_EQ(TrackOfItem(wavs, 0), 2) << "the aborted track is never judged";
    EXPECT_EQ(LogOf(Extractor())[1], "() User terminated the operation on track 1.");
}

TEST_F(JobWindowTest, AbortTrackOffersToDeleteThePartialFile)
{
    AddJobs({"Long"});
    Extractor().FMiscParams = "--delay 60000";
    ASSERT_TRUE(Extractor().StartBatch());
    // Writes a file at the job's output path, as a partly written track would leave it.
    std::ofstream(Host("C:\\Music\\Band- Long.wav")) << "partial";
    // The scripted user expects exactly this dialog and answers Yes, so the file is deleted.
    user.Answer("Error",
                "Termination left a corrupted file.\nDelete incomplete C:\\Music\\Band- Long.wav and reclaim "
                "hard drive space?",
                mrYes);
    Extractor().KillTrkBtnClick(nullptr);
    EXPECT_FALSE(std::filesystem::exists(Host("C:\\Music\\Band- Long.wav")));
    EXPECT_EQ(Extractor().FState, jsAllDone);
}

TEST_F(JobWindowTest, AbortAllStopsTheProgramAndLeavesTheRest)
{
    AddJobs({"Long", "Never"});
    Extractor().FMiscParams = "--delay 60000";
    // "X" would accept any exit, so the count below shows the aborted job is never judged at all.
    Extractor().FSuccessExitCode = "X";
    ASSERT_TRUE(Extractor().StartBatch());
    Extractor().KillAllBtnClick(nullptr);
    EXPECT_EQ(Extractor().FState, jsAborted);
    EXPECT_FALSE(Extractor().Timer1->Enabled());
    EXPECT_EQ(Extractor().RunApp1->Outcome().status, TProcessStatus::Signalled) << "the windowless program ended";
    // Five seconds of clock and a pump give the timer every chance to tick.
    clock.Advance(5000);
    Pump();
    EXPECT_EQ(Extractor().FState, jsAborted) << "no tick judges the terminated job";
    EXPECT_EQ(wavs.Count(), 0) << "even when exit codes are not judged";
    EXPECT_EQ(LogOf(Extractor()).back(), "() User terminated all remaining tracks.");
}

// The user's second stop request arrives while the first is still handled
// (its message pumping): Abort Track twice starts the next track once, Abort
// All or the close box during Abort Track starts nothing more.
TEST_F(JobWindowTest, AStopRequestedWhileAnAbortTrackIsHandled)
{
    // Each row gives the second stop request and the log lines expected after the abort line.
    const struct {
        const char* name;
        std::function<void()> second;
        std::vector<std::string> logAfter;
    } cases[] = {
        {"Abort Track again",
         [] { TScriptedUser::ClickControl(Extractor(), "KillTrkBtn"); },
         {"() Extracting CD track 2 using " + Fake() + " --track 2 --out \"C:\\Music\\Band- Two.wav\" --delay 60000"}},
        {"Abort All",
         [] { TScriptedUser::ClickControl(Extractor(), "KillAllBtn"); },
         {"() User terminated all remaining tracks."}},
        {"the close box",
         [] { PostMessageA(Extractor().Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); },
         {"() User terminated all remaining tracks."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list and log are reset so that each row's log starts from its own first job.
        Extractor().ToConvertLBox->Items()->Clear();
        Extractor().StatusMemo->Lines()->Clear();
        AddJobs({"One", "Two", "Three"});
        Extractor().FMiscParams = "--delay 60000";
        // The window is shown so that control clicks and posted messages reach it.
        Extractor().Show();
        ASSERT_TRUE(Extractor().StartBatch());
        TScriptedUser::ClickControl(Extractor(), "KillTrkBtn");
        c.second();
        Pump();
        Lines log = LogOf(Extractor());
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[1], "() User terminated the operation on track 1.");
        // The tail past index 1 is compared. A second Abort Track starts only track 2, still with
        // the delay, because the extra parameters were not cleared.
        EXPECT_EQ(Lines(log.begin() + 2, log.end()), c.logAfter);
        // Ends whatever is left running so that the next row starts with no program.
        Extractor().KillAllBtnClick(nullptr);
        EXPECT_FALSE(Extractor().ProgramActive());
    }
}

// Abort All handled while the encoder's Abort Track asks about the partial
// file: no further WAV is encoded.
TEST_F(JobWindowTest, TheEncodersAbortAllDuringAbortTrackStartsNothingMore)
{
    AddTrackFile(wavs, "C:\\Music\\A.wav", 1);
    AddTrackFile(wavs, "C:\\Music\\B.wav", 2);
    Encoder().FMiscParams = "--delay 60000";
    ASSERT_TRUE(Encoder().StartBatch());
    // A partial MP3 sits at the encoder's output path, where A.wav's MP3 would go in C:\Music.
    std::ofstream(Host("C:\\Music\\A.MP3")) << "partial";
    const std::string question =
        "Termination left a corrupted file.\nDelete incomplete C:\\Music\\A.MP3 and reclaim hard drive space?";
    // While the Warning dialog is open, the callback requests Abort All and then answers No.
    user.Work("Warning", question, [](TCustomForm& Form) {
        Encoder().KillAllBtnClick(nullptr);
        TScriptedUser::ClickControl(Form, "No");
    });
    Encoder().KillTrkBtnClick(nullptr);
    EXPECT_EQ(Encoder().FState, jsAborted);
    EXPECT_FALSE(Encoder().ProgramActive());
    EXPECT_EQ(LogOf(Encoder()).back(), "() User terminated all remaining conversions.");
    // Only A.wav left the queue; B.wav was never started.
    EXPECT_EQ(wavs.Count(), 1) << "B.wav stays for a later batch's user";
}

// Which file a stopped job leaves for the user: the question offers only a
// file the job itself made, never an older file of that name, nor the file
// of a program the user chose to leave running (it is not finished yet).
TEST_F(JobWindowTest, OnlyTheFileAStoppedJobMadeIsOfferedForDeletion)
{
    const std::string wav = "C:\\Music\\Band- Long.wav";
    const std::string question = "Termination left a corrupted file.\nDelete incomplete " + wav +
        " and reclaim hard drive space?";
    const struct {
        const char* name;
        bool olderFile;
        std::function<void(TScriptedUser&)> stop;
        bool asked;
    } cases[] = {
        {"Abort Track, the job's file", false, [](TScriptedUser&) { Extractor().KillTrkBtnClick(nullptr); }, true},
        {"Abort Track, an older file", true, [](TScriptedUser&) { Extractor().KillTrkBtnClick(nullptr); }, false},
        {"Abort All, an older file", true, [](TScriptedUser&) { Extractor().KillAllBtnClick(nullptr); }, false},
        {"the close box, the program left running", false,
         [](TScriptedUser& User) {
             User.Answer("Confirm", "Would you like to terminate the plug-in currently running?", mrNo);
             Extractor().Close();
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(Host(wav));
        if (c.olderFile)
            std::ofstream(Host(wav)) << "older";
        Extractor().ToConvertLBox->Items()->Clear();
        AddJobs({"Long"});
        // "--partial 100" makes the fake write the output file itself. The older-file rows rely on
        // the file written above. Either way the file exists before the stop.
        Extractor().FMiscParams = c.olderFile ? "--delay 60000" : "--partial 100 --delay 60000";
        Extractor().Show();
        ASSERT_TRUE(Extractor().StartBatch());
        const HANDLE process = Extractor().RunApp1->ProcessHandle();
        ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(Host(wav)); }));
        // Only the row that expects the question scripts an answer for it.
        if (c.asked)
            user.Answer("Error", question, mrYes);
        c.stop(user);
        // The file is gone only when the question was asked and answered Yes; an older file keeps
        // its content.
        EXPECT_EQ(std::filesystem::exists(Host(wav)), !c.asked);
        if (c.olderFile) {
            std::ifstream older(Host(wav));
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(older), {}), "older");
        }
        // Ends any program left running, with exit code 9, and pumps, so every row ends idle.
        TerminateProcess(process, 9);
        WaitForSingleObject(process, 10000);
        Pump();
    }
}

struct TCloseCase {
    TModalResult answer;
    bool closed;
    bool programLeft;
};

TEST_F(JobWindowTest, ClosingWhileAProgramRunsAsksFirst)
{
    // mrAbort cancels the close and keeps the program and the batch running. mrYes closes and ends
    // the program. mrNo closes but leaves the program running.
    const TCloseCase cases[] = {{mrAbort, false, true}, {mrYes, true, false}, {mrNo, true, true}};
    for (const TCloseCase& c : cases) {
        Extractor().ToConvertLBox->Items()->Clear();
        AddJobs({"Long"});
        Extractor().FMiscParams = "--delay 60000";
        Extractor().FSuccessExitCode = "X";
        Extractor().Show();
        ASSERT_TRUE(Extractor().StartBatch());
        const HANDLE process = Extractor().RunApp1->ProcessHandle();
        user.Answer("Confirm", "Would you like to terminate the plug-in currently running?", c.answer);
        Extractor().Close();
        EXPECT_EQ(!Extractor().Visible(), c.closed) << c.answer;
        EXPECT_EQ(Extractor().ProgramActive(), c.programLeft) << c.answer;
        EXPECT_EQ(Extractor().FState, c.closed ? jsAborted : jsRunning) << c.answer;
        // The left program ends and the timer ticks, yet a closed window records no WAV from it.
        TerminateProcess(process, 9);
        WaitForSingleObject(process, 10000);
        clock.Advance(1000);
        Pump();
        EXPECT_EQ(wavs.Count(), 0) << "a closed window's job is never a WAV made";
    }
}

// When the batch lets go of the window (it ends, also because the program
// does), a job still under way is stopped and the file it made deleted, as no
// track is made of it; an older file of that name stays. A program the user
// chose to leave running when closing the window stays, and so does its file.
TEST_F(JobWindowTest, TheBatchsEndStopsAJobUnderWayButNotOneTheUserKept)
{
    const std::string wav = "C:\\Music\\Band- Long.wav";
    const struct {
        TModalResult closedWith; // mrNone: the window stays open
        bool olderFile;
        bool programLeft;
        bool fileLeft;
    } cases[] = {{mrNone, false, false, false}, {mrNone, true, false, true}, {mrNo, false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.closedWith << (c.olderFile ? ", an older file" : ""));
        std::filesystem::remove(Host(wav));
        if (c.olderFile)
            std::ofstream(Host(wav)) << "older";
        // DetachFromBatch clears FWavFiles (checked below), so each row sets it again.
        Extractor().FWavFiles = &wavs;
        Extractor().ToConvertLBox->Items()->Clear();
        AddJobs({"Long"});
        Extractor().FMiscParams = "--partial 100 --delay 60000";
        Extractor().Show();
        ASSERT_TRUE(Extractor().StartBatch());
        const HANDLE process = Extractor().RunApp1->ProcessHandle();
        // The batch is detached only once the job has really written its file.
        ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(Host(wav)); }));
        if (c.closedWith != mrNone) {
            user.Answer("Confirm", "Would you like to terminate the plug-in currently running?", c.closedWith);
            Extractor().Close();
        }
        Extractor().DetachFromBatch();
        EXPECT_EQ(Extractor().ProgramActive(), c.programLeft);
        EXPECT_EQ(Extractor().FWavFiles, nullptr);
        EXPECT_EQ(std::filesystem::exists(Host(wav)), c.fileLeft);
        TerminateProcess(process, 9);
        WaitForSingleObject(process, 10000);
    }
}

TEST_F(JobWindowTest, EncodesTheQueueDeletesWavsAndLogsEachStep)
{
    // Both WAVs exist so that deleting them can succeed, and they are numbered tracks 1 and 2 from
    // the list's count.
    for (const char* name : {"C:\\Music\\A.wav", "C:\\Music\\B.wav"}) {
        std::ofstream(Host(name)) << "wav";
        AddTrackFile(wavs, name, wavs.Count() + 1);
    }
    Encoder().FDelWavs = true;
    ASSERT_TRUE(Encoder().StartBatch());
    FinishAll(Encoder());
    EXPECT_EQ(wavs.Count(), 0);
    ASSERT_EQ(mp3s.Count(), 2);
    EXPECT_EQ(mp3s.Strings(1), "\"C:\\Music\\B.MP3\"");
    EXPECT_EQ(TrackOfItem(mp3s, 1), 2);
    EXPECT_TRUE(std::filesystem::exists(Host("C:\\Music\\A.MP3")));
    EXPECT_FALSE(std::filesystem::exists(Host("C:\\Music\\A.wav")));
    // FSrcFileParam "-" passes each quoted WAV alone. The encoder's exit lines have no space after
    // "()", unlike the extractor's, and the deletion lines carry no stamp.
    EXPECT_EQ(
        LogOf(Encoder()),
        (Lines{
            "() Encoding \"C:\\Music\\A.wav\" using " + Fake() + " \"C:\\Music\\A.wav\" --out \"C:\\Music\\A.MP3\" ",
            "()" + Fake() + " terminated with an exit code of 0.",
            "[Deleted \"C:\\Music\\A.wav\"]",
            "() Encoding \"C:\\Music\\B.wav\" using " + Fake() + " \"C:\\Music\\B.wav\" --out \"C:\\Music\\B.MP3\" ",
            "()" + Fake() + " terminated with an exit code of 0.",
            "[Deleted \"C:\\Music\\B.wav\"]",
        }));
}

TEST_F(JobWindowTest, AWavThatCannotBeDeletedIsLoggedAndCountedAsAnError)
{
    // The WAV is never created, so deleting it after a good encode fails.
    AddTrackFile(wavs, "C:\\Music\\Gone.wav", 1);
    Encoder().FDelWavs = true;
    ASSERT_TRUE(Encoder().StartBatch());
    FinishAll(Encoder());
    // The MP3 is still recorded; only the deletion counts as an error.
    EXPECT_EQ(mp3s.Count(), 1);
    EXPECT_TRUE(Encoder().FHadErrors);
    EXPECT_EQ(LogOf(Encoder()).back(), "Unable to delete \"C:\\Music\\Gone.wav\", you will need to delete it yourself.");
}

TEST_F(JobWindowTest, AFailedEncodingKeepsTheWavAndTellsTheUser)
{
    std::ofstream(Host("C:\\Music\\A.wav")) << "wav";
    AddTrackFile(wavs, "C:\\Music\\A.wav", 1);
    Encoder().FDelWavs = true;
    // Exit 1 fails against the "0" setting, so the WAV is kept even with deletion on.
    Encoder().FMiscParams = "--exit 1";
    ASSERT_TRUE(Encoder().StartBatch());
    FinishAll(Encoder());
    EXPECT_EQ(mp3s.Count(), 0);
    EXPECT_TRUE(std::filesystem::exists(Host("C:\\Music\\A.wav")));
    EXPECT_TRUE(Encoder().FHadErrors);
    EXPECT_EQ(LogOf(Encoder()).back(), "()     You will need to manually convert \"C:\\Music\\A.wav\".");
}

TEST_F(JobWindowTest, TheEncodersAbortAllHoldsForTheRestOfTheBatch)
{
    AddTrackFile(wavs, "C:\\Music\\A.wav", 1);
    Encoder().FMiscParams = "--delay 60000";
    ASSERT_TRUE(Encoder().StartBatch());
    Encoder().KillAllBtnClick(nullptr);
    EXPECT_EQ(Encoder().FState, jsAborted);
    AddTrackFile(wavs, "C:\\Music\\B.wav", 2);
    // After Abort All the window refuses further queued work until BeginConversion resets it.
    EXPECT_FALSE(Encoder().StartBatch()) << "a later queueing starts nothing";
    EXPECT_EQ(Encoder().FState, jsAborted);
    Encoder().BeginConversion();
    Encoder().FMiscParams = "";
    EXPECT_TRUE(Encoder().StartBatch()) << "a new batch starts again";
    FinishAll(Encoder());
}

// With short names the job makes its MP3 before the encoder starts; an
// encoder that cannot start leaves no empty file behind, and an MP3 that was
// there before stays.
TEST_F(JobWindowTest, AnEncoderThatCannotStartRemovesOnlyTheFileItMade)
{
    // An older MP3 at B's output path must survive the failed start.
    std::ofstream(Host("C:\\Music\\B.MP3")) << "older";
    AddTrackFile(wavs, "C:\\Music\\A.wav", 1);
    AddTrackFile(wavs, "C:\\Music\\B.wav", 2);
    Encoder().FShortNames = true;
    Encoder().FAppPath = "C:\\Missing\\encoder.exe";
    // Both starts fail; the return value does not matter here.
    Encoder().StartBatch();
    EXPECT_TRUE(Encoder().FHadErrors);
    EXPECT_FALSE(std::filesystem::exists(Host("C:\\Music\\A.MP3")));
    std::ifstream older(Host("C:\\Music\\B.MP3"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(older), {}), "older");
}

TEST_F(JobWindowTest, TheMp3GoesToItsFolderOrBesideTheWav)
{
    Encoder().FShortNames = true;
    // With short names the MP3 is created in FDestDir before its name is returned, so the name has
    // no blanks and needs no quotes.
    const std::string shortName = Encoder().DestFileName("\"C:\\Other\\A Long Song Name.wav\"", false);
    EXPECT_EQ(shortName.find('"'), std::string::npos) << "a short name goes unquoted";
    EXPECT_EQ(shortName.find(' '), std::string::npos) << shortName;
    EXPECT_TRUE(std::filesystem::exists(Host("C:\\Music\\A Long Song Name.MP3")))
        << "the file is made first, so that it has a short name";
    Encoder().FShortNames = false;
    EXPECT_EQ(Encoder().DestFileName("\"C:\\Other\\Song.wav\"", false), "\"C:\\Music\\Song.MP3\"");
    Encoder().FDestDir = "";
    // With FDestDir empty, and the second argument true, the MP3 goes beside the WAV.
    EXPECT_EQ(Encoder().DestFileName("\"C:\\Other\\Song.wav\"", true), "\"C:\\Other\\Song.MP3\"");
}

} // namespace

namespace {

TEST_F(JobWindowTest, TheWindowKeepsItsPlaceAndItsDetailsToggle)
{
    const TPlacement stored{80, 60, 400, 300};
    {
        // The inner scope closes the ini file so that Show reads what was written.
        TIniFile ini(kVelmorinIni);
        WritePlacement(ini, "CD2WAV", kWindowPlacement, stored, Screen->Width(), Screen->Height());
        ini.WriteBool("CD2WAV", "Details", false);
    }
    Extractor().Show();
    EXPECT_EQ(Extractor().Left(), 80);
    EXPECT_EQ(Extractor().Top(), 60);
    EXPECT_EQ(Extractor().Width(), 400);
    // Activation applies Details=0, which hides the log and shrinks the window.
    SendMessageA(Extractor().Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_FALSE(Extractor().MemoPane->Visible()) << "Details=0 hides the log once the window is active";
    const int32_t shrunk = Extractor().Height();
    EXPECT_LT(shrunk, 300);

    // Setting the button down and then calling its handler is what a click does.
    Extractor().DetailsBtn->SetDown(true);
    Extractor().DetailsBtnClick(nullptr);
    EXPECT_TRUE(Extractor().MemoPane->Visible());
    EXPECT_EQ(Extractor().Height(), 300) << "the log's height comes back";
    Extractor().SetLeft(160);
    // Opened again to read what the window wrote for its move and its toggle.
    TIniFile ini(kVelmorinIni);
    const TPlacement written = ReadPlacement(ini, "CD2WAV", kWindowPlacement, {}, Screen->Width(), Screen->Height());
    EXPECT_EQ(written.Left, 160);
    EXPECT_EQ(written.Height, 300);
    EXPECT_TRUE(ini.ReadBool("CD2WAV", "Details", false));

    Extractor().DetailsBtn->SetDown(false);
    Extractor().DetailsBtnClick(nullptr);
    // Hiding the log keeps the full height stored, so the next start shrinks from 300 only once.
    EXPECT_EQ(ReadPlacement(ini, "CD2WAV", kWindowPlacement, {}, Screen->Width(), Screen->Height()).Height, 300)
        << "the height is kept with the log, so the next start hides it only once";
    EXPECT_EQ(ini.ReadString("WAV2MP3", "Left", "(none)"), "(none)") << "each window has its own section";
}

} // namespace

namespace {

// A program that shows its window in a process of its own (the fake
// converter with --window): the job window finds it, docks it below itself
// and minimizes it with itself through the machine's requests between
// processes, and closes it when aborting.
TEST_F(JobWindowTest, AnotherProcesssWindowIsDockedMinimizedAndClosed)
{
    // Switches from the made-up desktop to the real windows, so the converter's own window in its
    // own process can be found.
    SetDesktopWindows(nullptr); // the machine's own windows, of every process
    AddJobs({"Windowed"});
    Extractor().FMiscParams = "--delay 60000 --window Ripper";
    Extractor().Show();
    ASSERT_TRUE(Extractor().StartBatch());
    // Each poll advances the clock by 100 ms and pumps, letting the window's timer look for the
    // program's window.
    const auto step = [this] {
        clock.Advance(100);
        Pump();
    };
    ASSERT_TRUE(Eventually([&] { return Extractor().RunApp1->AppWindow() != 0; }, std::chrono::seconds(20),
                           std::chrono::milliseconds(20), step));
    const HWND ripper = Extractor().RunApp1->AppWindow();
    DWORD owner = 0;
    GetWindowThreadProcessId(ripper, &owner);
    EXPECT_EQ(owner, Extractor().RunApp1->ProcessId()) << "a window of the program's own process";

    const int32_t below = Extractor().Top() + Extractor().Height();
    // Docked means the same left edge and width, with its top at the job window's bottom edge.
    const RECT docked{Extractor().Left(), below, Extractor().Left() + Extractor().Width(), below + 120};
    RECT bounds{};
    EXPECT_TRUE(Eventually([&] { return GetWindowRect(ripper, &bounds) && bounds == docked; }, std::chrono::seconds(20),
                           std::chrono::milliseconds(20), step))
        << "docked below, as wide, its height kept: " << bounds;
    Extractor().SetLeft(140);
    EXPECT_TRUE(Eventually([&] { return GetWindowRect(ripper, &bounds) && bounds.left == 140; },
                           std::chrono::seconds(20), std::chrono::milliseconds(20), step))
        << "a move docks it again";

    Extractor().SetWindowState(wsMinimized);
    EXPECT_TRUE(Eventually([&] { return IsIconic(ripper) != FALSE; }, std::chrono::seconds(20),
                           std::chrono::milliseconds(20), step))
        << "minimized with its job window";
    Extractor().SetWindowState(wsNormal);

    // Closing its window ends the program on its own, with exit code 1 rather than a signal.
    Extractor().KillAllBtnClick(nullptr);
    const TProcessOutcome outcome = Extractor().RunApp1->Outcome();
    EXPECT_EQ(outcome.status, TProcessStatus::Exited) << "its window's close ended it, without force";
    EXPECT_EQ(outcome.exitCode, 1u);
}

// The two job windows share their stored form's place, and stored keys may
// give them one place too: the second to open steps aside by a caption's
// height, toward where the screen has room.
TEST_F(JobWindowTest, TheJobWindowsNeverOpenExactlyOverEachOther)
{
    // The offset is one caption plus one frame height.
    const int32_t step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    const struct {
        const char* name;
        std::optional<TPlacement> stored; // both windows' keys
        int32_t dx, dy;
    } cases[] = {
        {"the stored forms' place", std::nullopt, step, step},
        {"one stored place", TPlacement{40, 30, 300, 200}, step, step},
        {"at the screen's end", TPlacement{Screen->Width() - 300, Screen->Height() - 200, 300, 200}, -step, -step},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored) {
            TIniFile ini(kVelmorinIni);
            for (const char* section : {"CD2WAV", "WAV2MP3"})
                WritePlacement(ini, section, kWindowPlacement, *c.stored, Screen->Width(), Screen->Height());
        }
        Extractor().Show();
        Encoder().Show();
        EXPECT_EQ(Encoder().Left() - Extractor().Left(), c.dx);
        EXPECT_EQ(Encoder().Top() - Extractor().Top(), c.dy);
        // Both windows are hidden so that the next row opens them fresh.
        Extractor().Hide();
        Encoder().Hide();
    }
    // Shown alone, again and again, the encoder does not drift by the step.
    Encoder().Show();
    const int32_t alone = Encoder().Left();
    Encoder().Hide();
    Encoder().Show();
    EXPECT_EQ(Encoder().Left(), alone) << "alone it keeps its place";
}

TEST_F(JobWindowTest, TheProgramsWindowIsDockedBelowTheJobWindow)
{
    AddJobs({"Windowed"});
    Extractor().FMiscParams = "--delay 60000";
    // When the desktop is first listed after the process starts, it gets a window with handle 99,
    // owned by that process.
    desktop.BeforeListing = [this] {
        if (desktop.windows.empty() && Extractor().RunApp1->ProcessId())
            desktop.Add(99, Extractor().RunApp1->ProcessId(), "Ripper");
    };
    Extractor().SetBounds(100, 50, 300, 200);
    Extractor().Show();
    ASSERT_TRUE(Extractor().StartBatch());
    ASSERT_EQ(Extractor().RunApp1->AppWindow(), 99u);
    ASSERT_FALSE(desktop.docked.empty());
    const int32_t below = Extractor().Top() + Extractor().Height();
    // A docking record gives the handle, x, y and width: below the job window and as wide.
    EXPECT_EQ(desktop.docked.back(), (TFakeDesktop::TDocking{99, Extractor().Left(), below, Extractor().Width()}));

    desktop.docked.clear();
    Extractor().SetLeft(140);
    ASSERT_FALSE(desktop.docked.empty()) << "a move docks it again";
    EXPECT_EQ(desktop.docked.back().x, 140);

    Extractor().SetWindowState(wsMinimized);
    EXPECT_EQ(desktop.minimized, (std::vector<HWND>{99})) << "minimized with its job window";
    Extractor().SetWindowState(wsNormal);

    desktop.docked.clear();
    // With AutoDoc cleared, moving the window docks nothing.
    Extractor().AutoDoc->SetChecked(false);
    Extractor().SetLeft(180);
    EXPECT_TRUE(desktop.docked.empty()) << "not with AutoDoc cleared";

    const std::string question = "FakeConverter did not close on my Quit request.\nForce the app to terminate?";
    // The Retry answer asks the window to close again; Yes then forces the program to end, which
    // gives two close requests and a signalled outcome.
    user.Answer("Confirm", question, mrRetry).Answer("Confirm", question, mrYes);
    Extractor().KillAllBtnClick(nullptr);
    EXPECT_EQ(desktop.closeRequests, (std::vector<HWND>{99, 99})) << "its window was asked to close, twice";
    EXPECT_EQ(Extractor().RunApp1->Outcome().status, TProcessStatus::Signalled) << "then forced";
}

} // namespace

namespace {

// The buttons' pane sits above the log's with the bar between them, and
// hiding and showing the log any number of times keeps the buttons whole on
// the window and brings the window back to its height.
TEST_F(JobWindowTest, TheSplitterKeepsTheButtonsThroughDetailsToggles)
{
    // The same layout checks run on both windows.
    for (TJobWindow* window : {static_cast<TJobWindow*>(&Extractor()), static_cast<TJobWindow*>(&Encoder())}) {
        SCOPED_TRACE(window->Caption());
        window->Show();
        SendMessageA(window->Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
        const TSplitterWnd& splitter = *window->SplitterWnd1;
        ASSERT_EQ(splitter.PaneCount(), 2);
        EXPECT_EQ(splitter.Panes(0), window->BtnPane);
        EXPECT_EQ(splitter.Panes(1), window->MemoPane);
        // The two panes fill the splitter's height, with exactly the bar's thickness between them.
        EXPECT_EQ(window->BtnPane->PaneSize() + window->MemoPane->PaneSize(), splitter.Height());
        EXPECT_EQ(window->MemoPane->Top() - window->BtnPane->BoundsRect().bottom, splitter.Thickness());
        const int32_t fullHeight = window->Height();
        // False is repeated to check that a toggle to the current state keeps the layout.
        for (bool down : {false, true, false, false, true, false, true}) {
            window->DetailsBtn->SetDown(down);
            window->DetailsBtnClick(nullptr);
            EXPECT_EQ(window->MemoPane->Visible(), down);
            const TControl& buttons = *window->insideBtnPanel;
            EXPECT_GE(window->BtnPane->Height(), buttons.Top() + buttons.Height()) << "down " << down;
            EXPECT_LE(window->BtnPane->Height(), window->ClientHeight());
            EXPECT_GT(window->KillAllBtn->Width(), 0);
            if (down) {
                EXPECT_GE(window->MemoPane->Height(), 27 - splitter.Thickness());
            }
        }
        EXPECT_EQ(window->Height(), fullHeight);
        // The pane size is set and OnPaneResize is called, as dragging the bar would.
        window->BtnPane->SetPaneSize(90);
        window->SplitterWnd1->OnPaneResize(window->SplitterWnd1);
        TIniFile ini(kVelmorinIni);
        const std::string split = ini.ReadString(window == &Extractor() ? "CD2WAV" : "WAV2MP3", "SplitLocation", "");
        // The stored SplitLocation, read back against the window's height, gives the same 90
        // pixels.
        EXPECT_EQ(PlacementPixels(split, window->Height()), 90) << "a moved bar is kept: " << split;
    }
}

// A job window whose stored form is still being read: its components are
// not found yet, and a resize or a move must pass it by.
class UnreadJobWindow : public TJobWindow {
public:
    // No owner and no components, unlike the real windows.
    UnreadJobWindow() : TJobWindow(nullptr) {}
    // The two abort handlers do nothing, so this window never touches a program.
    void KillTrkBtnClick(TObject*) override {}
    void KillAllBtnClick(TObject*) override {}

protected:
    const char* PlacementSection() const override { return "CD2WAV"; }
    void AutoDocDestroyWnd(const TProcessOutcome&) override {}
    void DetachLists() override {}
};

TEST_F(JobWindowTest, AResizeOrMoveBeforeTheComponentsAreFoundIsPassedBy)
{
    const std::pair<const char*, std::function<void(UnreadJobWindow&)>> cases[] = {
        {"resize handler", [](UnreadJobWindow& window) { window.FormResize(&window); }},
        {"moved window", [](UnreadJobWindow& window) { window.SetBounds(40, 30, 300, 200); }},
    };
    // Each row uses a fresh window whose handle is created without any components being found.
    for (const auto& [name, change] : cases) {
        UnreadJobWindow window;
        window.HandleNeeded();
        // RunApp1 being null shows the components are not found; the row passes if the change runs
        // without failing.
        ASSERT_EQ(window.RunApp1, nullptr);
        SCOPED_TRACE(name);
        change(window);
    }
}

} // namespace
