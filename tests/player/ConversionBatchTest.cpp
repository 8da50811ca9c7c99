// The conversion batch on the demo machine: the demo disc in D: extracted by
// velrip and encoded by Debian's lame, as the shipped plug-in files set them up.
#include "cdcommon/Mplayer_TQ_Win32.h"
#include "player/AudioCDEvents.h"
#include "player/recording/cd2wavfrm2.h"
#include "player/recording/mp3frm.h"
#include "player/recording/wav2mp3.h"
#include "player/setfrm.h"
#include "tests/player/AutoRunRegistry.h"
#include "tests/player/MainWindowFixture.h"
#include "tests/player/recording/IndependentReaders.h"
#include "tests/support/HeldByChild.h"
#include "tests/support/RequiredTool.h"
#include "tools/velmachine/DemoDisc.h"
#include "tools/velmachine/DemoSettings.h"

#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/controls/Timer.h"
#include "platform/rtl/HostPath.h"
#include "platform/win/mm/Mci.h"
#include "platform/win/user/Input.h"
#include "platform/win/user/Keyboard.h"
#include "platform/win/user/Messages.h"
#include "platform/win/user/WindowPlacement.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr char kUnsavedExitQuestion[] =
    "Exiting this program now will cause your CD information to be lost.\nDo you really want to exit?";

std::string TapeSizeOf(const TRecordDlg& Dialog)
{
    return Dialog.TapeSizeRBG->Items()->Strings(Dialog.TapeSizeRBG->ItemIndex());
}

class ConversionBatchTest : public MainWindowTest {
protected:
    ConversionBatchTest()
    {
        // The demo machine: its disc in D:, velrip and lame set up from the
        // shipped plug-in files, as `velmachine demo` leaves them.
        InsertDemoDisc();
        Tick();
        WriteDemoConversionSettings(fs::path(VELMORIN_VELRIP).parent_path() / "velmachine");
        TIniFile Ini(kVelmorinIni);
        WriteSetting(Ini, kCD2WavDestinationDir, "C:\\Music\\Wav");
        WriteSetting(Ini, kWav2MP3DestinationDir, "C:\\Music");
        fs::create_directories(machine.DriveC() / "Music" / "Wav");
        Application->CreateForm(cd2wavfrm);
        Application->CreateForm(wav2mp3frm);
        Application->CreateForm(mp3TagFrm);
        // The user lets the tag editor tag each file from the disc's data.
        mp3TagFrm->AutoTagChkBox->SetChecked(true);
    }
    ~ConversionBatchTest() override
    {
        cd2wavfrm = nullptr;
        wav2mp3frm = nullptr;
        mp3TagFrm = nullptr;
    }

    // The user's choice in "Recording Options": the conversion mode and the
    // tracks, then OK and "I understand".
    void ChooseConversion(const std::string& Mode, const std::vector<std::string>& Tracks)
    {
        user.Work("Recording Options", "",
                  [Mode, Tracks](TCustomForm& Form) {
                      auto& Dialog = static_cast<TRecordDlg&>(Form);
                      Dialog.TapeSizeRBG->SetItemIndex(Dialog.TapeSizeRBG->Items()->IndexOf(Mode));
                      Dialog.nmAddAllTrksClick(nullptr);
                      TStrings& Chosen = *Dialog.nmConvertLB->Items();
                      for (int32_t I = Chosen.Count() - 1; I >= 0; --I) {
                          if (std::find(Tracks.begin(), Tracks.end(), TrackNumberOfItem(Chosen.Strings(I))) ==
                              Tracks.end())
                              Chosen.Delete(I);
                      }
                      TScriptedUser::ClickControl(Form, "OKBtn");
                  })
            .Click("Copyrighted Works", "", "I understand");
    }

    // The settings dialog shows the page that needs the user's attention.
    static void ExpectSettingsOn(TScrollingTabSheet* TSettingsDlg::*Page)
    {
        ASSERT_NE(SettingsDlg, nullptr);
        EXPECT_TRUE(SettingsDlg->Visible());
        EXPECT_EQ(SettingsDlg->PageControl1->ActivePage(), SettingsDlg->*Page);
    }

    // The device and loop as the player has them.
    struct TPlayerState {
        int32_t tag;
        bool deviceOpen;
        std::string trackInfo;
    };
    TPlayerState PlayerState()
    {
        return {Window().MediaPlayer1->Tag(), Window().MediaPlayer1->DeviceID() != 0, Window().TrkInfo->Caption()};
    }

    bool Exists(const std::string& WindowsPath) const { return fs::exists(HostPathOf(WindowsPath)); }

    // The fake converter as extractor and encoder; the extractor waits
    // ExtractorDelay milliseconds before it writes its WAV.
    static void UseFakeConverters(int ExtractorDelay)
    {
        TIniFile Ini(kVelmorinIni);
        WriteSetting(Ini, kCD2WavApp, WindowsPathOf(VELMORIN_FAKE_CONVERTER));
        WriteSetting(Ini, kFileNameParam, "--out");
        WriteSetting(Ini, kCD2WavMiscParams, "--delay " + std::to_string(ExtractorDelay));
        WriteSetting(Ini, kWav2MP3App, WindowsPathOf(VELMORIN_FAKE_CONVERTER));
        WriteSetting(Ini, kNoDestFileParamNeeded, false);
        WriteSetting(Ini, kDestFileParam, "--out");
        WriteSetting(Ini, kDestFileParamSpace, true);
        WriteSetting(Ini, kWav2MP3MiscParams, "");
        WriteSetting(Ini, kParallelEncode, true);
    }

    // The extractor's log lines from the first that holds Text on.
    static std::vector<std::string> ExtractorLogFrom(const std::string& Text)
    {
        const TStrings& Log = *cd2wavfrm->StatusMemo->Lines();
        std::vector<std::string> Lines;
        for (int32_t I = 0; I < Log.Count(); ++I) {
            if (!Lines.empty() || Log.Strings(I).find(Text) != std::string::npos)
                Lines.push_back(Log.Strings(I));
        }
        return Lines;
    }
};

TEST_F(ConversionBatchTest, TwoTracksBecomeMp3FilesWhileThePlayerStepsAside)
{
    REQUIRE_TOOL(fs::exists("/usr/bin/lame"), "lame");
    for (const bool parallel : {true, false}) {
        {
            TIniFile Ini(kVelmorinIni);
            WriteSetting(Ini, kParallelEncode, parallel);
        }
        std::vector<TPlayerState> atEncoderStart;
        wav2mp3frm->OnShow = [&](TObject*) { atEncoderStart.push_back(PlayerState()); };
        TPlayerState duringExtraction{};
        cd2wavfrm->OnShow = [&](TObject*) { duringExtraction = PlayerState(); };
        ChooseConversion("CD -> .MP3", {"1", "3"});
        Window().RecordBtnClick(nullptr);

        EXPECT_EQ(duringExtraction.tag, kDeviceClosed);
        EXPECT_FALSE(duringExtraction.deviceOpen);
        EXPECT_EQ(duringExtraction.trackInfo, "CD \xbb .MP3");
        ASSERT_EQ(atEncoderStart.size(), 1u) << "parallel " << parallel;
        EXPECT_EQ(atEncoderStart[0].tag, parallel ? kDeviceClosed : kDeviceReady)
            << "without ParallelEncode the encoder starts once the player has its CD back";

        EXPECT_TRUE(Exists("C:\\Music\\unknown artist- Track 1.MP3"))
            << cd2wavfrm->StatusMemo->Lines()->Text() << wav2mp3frm->StatusMemo->Lines()->Text();
        EXPECT_TRUE(Exists("C:\\Music\\unknown artist- Track 3.MP3"));
        EXPECT_FALSE(Exists("C:\\Music\\unknown artist- Track 2.MP3"));
        std::optional<TId3Tag> tag;
        ASSERT_EQ(ReadId3File("C:\\Music\\unknown artist- Track 3.MP3", tag), TId3FileResult::Done);
        ASSERT_TRUE(tag) << "the tag editor wrote the new file's tag";
        EXPECT_EQ(tag->title, "Track 3");
        EXPECT_EQ(tag->artist, "unknown artist");
        EXPECT_EQ(tag->album, "unknown");
        EXPECT_EQ(tag->track, 3);
        EXPECT_FALSE(mp3TagFrm->Visible());
        EXPECT_FALSE(Exists("C:\\Music\\Wav\\unknown artist- Track 1.wav")) << "DelWavs is on by default";
        EXPECT_FALSE(cd2wavfrm->Visible());
        EXPECT_FALSE(wav2mp3frm->Visible());
        EXPECT_EQ(Window().MediaPlayer1->Tag(), kDeviceReady);
        EXPECT_TRUE(Window().MediaPlayer1->DeviceID() != 0);
        EXPECT_EQ(TapeSizeOf(*RecordDlg), "60 minutes") << "the tape size goes back";
        fs::remove_all(machine.DriveC() / "Music");
        fs::create_directories(machine.DriveC() / "Music" / "Wav");
    }
}

// The whole batch with the real programs (velrip, Debian's lame) and the tag
// editor, checked by readers that share nothing with the project: ffprobe
// decodes each MP3's stream, mutagen reads its tag.
TEST_F(ConversionBatchTest, TheMp3FilesMadeReadBackWithIndependentReaders)
{
    REQUIRE_TOOL(fs::exists("/usr/bin/lame"), "lame");
    REQUIRE_TOOL(fs::exists(kFfprobe), "ffprobe");
    REQUIRE_TOOL(MutagenInstalled(), "python3-mutagen");
    ChooseConversion("CD -> .MP3", {"1", "3"});
    Window().RecordBtnClick(nullptr);
    const struct {
        const char* file;
        double seconds; // the demo disc's tracks 1 and 3
        const char* title;
        const char* track;
    } made[] = {
        {"C:\\Music\\unknown artist- Track 1.MP3", 8.0, "Track 1", "1"},
        {"C:\\Music\\unknown artist- Track 3.MP3", 10.0, "Track 3", "3"},
    };
    for (const auto& m : made) {
        SCOPED_TRACE(m.file);
        const fs::path file = HostPathOf(m.file);
        ASSERT_TRUE(fs::exists(file)) << wav2mp3frm->StatusMemo->Lines()->Text();
        std::istringstream stream(StreamByFfprobe(file));
        std::map<std::string, std::string> fields;
        for (std::string line; std::getline(stream, line);)
            if (const size_t at = line.find('='); at != std::string::npos)
                fields[line.substr(0, at)] = line.substr(at + 1);
        EXPECT_EQ(fields["codec_name"], "mp3");
        EXPECT_EQ(fields["sample_rate"], "44100");
        EXPECT_EQ(fields["channels"], "2");
        EXPECT_NEAR(std::strtod(fields["duration"].c_str(), nullptr), m.seconds, 0.1);
        EXPECT_EQ(TagFieldsByMutagen(file),
                  std::string(m.title) + "\nunknown artist\nunknown\n\n\n" + m.track + "\nOther\n")
            << "the disc's default genre";
    }
}

TEST_F(ConversionBatchTest, TheWavModeNeverOpensTheEncoder)
{
    bool encoderShown = false;
    wav2mp3frm->OnShow = [&](TObject*) { encoderShown = true; };
    ChooseConversion("CD -> .WAV", {"2"});
    Window().RecordBtnClick(nullptr);
    EXPECT_TRUE(Exists("C:\\Music\\Wav\\unknown artist- Track 2.wav"));
    EXPECT_FALSE(encoderShown);
    EXPECT_EQ(Window().MediaPlayer1->Tag(), kDeviceReady);
}

TEST_F(ConversionBatchTest, TheAudioCDAutorunIsOffOnlyWhileTheDiscIsHandedOver)
{
    for (const bool On : {true, false}) {
        SetKeyDefault(HKEY_LOCAL_MACHINE, kLocalShell, On ? "play" : "");
        TAudioCDOptions& Options = *Window().AudioCDEvents1->OptionsAudioCD();
        std::optional<bool> DuringExtraction;
        cd2wavfrm->OnShow = [&](TObject*) { DuringExtraction = Options.AutoRun(); };
        ChooseConversion("CD -> .WAV", {"1"});
        Window().RecordBtnClick(nullptr);
        EXPECT_EQ(DuringExtraction, false) << On;
        EXPECT_EQ(Options.AutoRun(), On) << "put back as it was";
    }
}

TEST_F(ConversionBatchTest, WithoutAnExtractorNothingRunsAndTheTapeSizeGoesBack)
{
    {
        TIniFile Ini(kVelmorinIni);
        WriteSetting(Ini, kCD2WavApp, "");
    }
    bool extractorShown = false;
    cd2wavfrm->OnShow = [&](TObject*) { extractorShown = true; };
    ChooseConversion("CD -> .MP3", {"1"});
    user.Answer(Application->Title(), "No CD -> WAV plug-in has been defined!", mrOk);
    Window().RecordBtnClick(nullptr);
    EXPECT_FALSE(extractorShown);
    ExpectSettingsOn(&TSettingsDlg::CD2WavSheet);
    EXPECT_EQ(Window().MediaPlayer1->Tag(), kDeviceReady) << "the player never stepped aside";
    EXPECT_EQ(TapeSizeOf(*RecordDlg), "60 minutes");
    EXPECT_FALSE(Window().SaveIni->Enabled());
}

TEST_F(ConversionBatchTest, WithoutAnEncoderTheWavFilesStayAndTheUserIsToldOnce)
{
    {
        TIniFile Ini(kVelmorinIni);
        WriteSetting(Ini, kWav2MP3App, "");
    }
    ChooseConversion("CD -> .MP3", {"1", "2"});
    user.Answer(Application->Title(), "No WAVe -> MP3 plug-in has been defined!", mrOk);
    Window().RecordBtnClick(nullptr);
    ExpectSettingsOn(&TSettingsDlg::WAV2MP3Sheet);
    EXPECT_TRUE(Exists("C:\\Music\\Wav\\unknown artist- Track 1.wav"));
    EXPECT_TRUE(Exists("C:\\Music\\Wav\\unknown artist- Track 2.wav"));
    EXPECT_EQ(Window().MediaPlayer1->Tag(), kDeviceReady);
}

TEST_F(ConversionBatchTest, AnAbortedExtractionStillEncodesTheFinishedWavs)
{
    UseFakeConverters(300);
    // The user aborts the extraction as the first WAV goes to the encoder.
    wav2mp3frm->OnShow = [](TObject*) { cd2wavfrm->KillAllBtnClick(nullptr); };
    ChooseConversion("CD -> .MP3", {"1", "2", "3"});
    Window().RecordBtnClick(nullptr);
    EXPECT_EQ(cd2wavfrm->FState, jsAborted);
    EXPECT_TRUE(Exists("C:\\Music\\unknown artist- Track 1.MP3"));
    EXPECT_FALSE(Exists("C:\\Music\\unknown artist- Track 2.MP3"));
    EXPECT_FALSE(Exists("C:\\Music\\Wav\\unknown artist- Track 2.wav")) << "the aborted track wrote nothing";
}

// The user clicks Abort Track and, before its handling is over, Abort All or
// the close box: the batch ends with no track started after the abort, and
// nothing is judged into the batch's freed lists afterwards.
TEST_F(ConversionBatchTest, AbortAllOrTheCloseBoxDuringAbortTrackEndsTheBatch)
{
    UseFakeConverters(60000);
    const std::function<void()> secondClicks[] = {
        [] { TScriptedUser::ClickControl(*cd2wavfrm, "KillAllBtn"); },
        [] { PostMessageA(cd2wavfrm->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); },
    };
    for (const auto& secondClick : secondClicks) {
        cd2wavfrm->OnShow = [&secondClick](TObject*) {
            TScriptedUser::ClickControl(*cd2wavfrm, "KillTrkBtn");
            secondClick();
        };
        ChooseConversion("CD -> .WAV", {"1", "2", "3"});
        Window().RecordBtnClick(nullptr);
        EXPECT_EQ(cd2wavfrm->FState, jsAborted);
        const std::vector<std::string> afterAbort = ExtractorLogFrom("User terminated the operation on track 1.");
        ASSERT_EQ(afterAbort.size(), 2u) << cd2wavfrm->StatusMemo->Lines()->Text();
        EXPECT_NE(afterAbort[1].find("User terminated all remaining tracks."), std::string::npos)
            << "no track starts after the abort";
        const HANDLE process = cd2wavfrm->RunApp1->ProcessHandle();
        EXPECT_NE(cd2wavfrm->RunApp1->Outcome().status, TProcessStatus::Running) << "nothing reads the disc";
        EXPECT_EQ(Window().MediaPlayer1->Tag(), kDeviceReady);
        EXPECT_FALSE(cd2wavfrm->Visible());

        // Had a job survived the batch, its end would be judged now.
        TerminateProcess(process, 9);
        WaitForSingleObject(process, 10000);
        clock.Advance(2000);
        Application->ProcessMessages();
        EXPECT_EQ(cd2wavfrm->FWavFiles, nullptr);
    }
}

// However the batch ends, also by an error, the job windows let go of its
// lists and are hidden.
TEST_F(ConversionBatchTest, AFailureToTakeTheCdBackStillDetachesAndHidesTheWindows)
{
    UseFakeConverters(0);
    std::unique_ptr<THeldByChild> otherPlayer;
    cd2wavfrm->OnShow = [&](TObject*) {
        // Another program takes the drive while the extraction runs.
        otherPlayer = std::make_unique<THeldByChild>([] { mciSendStringA("open D: type cdaudio", nullptr, 0, 0); });
    };
    ChooseConversion("CD -> .MP3", {"1"});
    EXPECT_THROW(Window().RecordBtnClick(nullptr), Exception);
    EXPECT_EQ(cd2wavfrm->FWavFiles, nullptr);
    EXPECT_EQ(wav2mp3frm->FWavQueue, nullptr);
    EXPECT_EQ(wav2mp3frm->FMp3Files, nullptr);
    EXPECT_FALSE(cd2wavfrm->Visible());
    EXPECT_FALSE(wav2mp3frm->Visible());
}

// Whatever the messages handled during the extraction did to the player's
// loop (a drive change opened the device), each pass of the batch's wait
// puts the update timer off and the device mark closed again. The change is
// made as track 2 starts and looked at as track 3 starts: a later message,
// so at least one pass lies between them however late the messages come.
TEST_F(ConversionBatchTest, EachPassOfTheWaitKeepsThePlayerAside)
{
    UseFakeConverters(100);
    std::optional<TPlayerState> atThirdTrack;
    bool changed = false;
    bool timerOn = true;
    cd2wavfrm->StatusMemo->OnChange = [&](TObject*) {
        if (!changed && !ExtractorLogFrom("Extracting CD track 2").empty()) {
            changed = true;
            Window().MediaPlayer1->SetTag(kDeviceReady);
            Window().UpDateTmr->SetEnabled(true);
        }
        if (!atThirdTrack && !ExtractorLogFrom("Extracting CD track 3").empty()) {
            atThirdTrack = PlayerState();
            timerOn = Window().UpDateTmr->Enabled();
        }
    };
    ChooseConversion("CD -> .WAV", {"1", "2", "3"});
    Window().RecordBtnClick(nullptr);
    cd2wavfrm->StatusMemo->OnChange = nullptr;
    ASSERT_TRUE(atThirdTrack);
    EXPECT_EQ(atThirdTrack->tag, kDeviceClosed);
    EXPECT_FALSE(atThirdTrack->deviceOpen);
    EXPECT_FALSE(timerOn);
    EXPECT_TRUE(Exists("C:\\Music\\Wav\\unknown artist- Track 3.wav"));
}

// While the batch holds the drive, the main window's commands that need it
// are disabled, so Record can't open the dialog on the batch; afterwards
// they are back.
TEST_F(ConversionBatchTest, TheCommandsThatNeedTheDriveWaitForTheBatch)
{
    UseFakeConverters(0);
    std::vector<std::string> enabledDuringBatch;
    const auto commands = [this] {
        TCDMainFrm& w = Window();
        return std::vector<std::pair<std::string, bool>>{
            {"Play", w.Play->Enabled()},
            {"Eject", w.Eject->Enabled()},
            {"Back", w.Back->Enabled()},
            {"RecordBtn", w.RecordBtn->Enabled()},
            {"EditTrk", w.EditTrk->Enabled()},
            {"AttachPic", w.AttachPic->Enabled()},
            {"TrackNameTCB", w.TrackNameTCB->Enabled()},
            {"ArtistNameEB", w.ArtistNameEB->Enabled()},
            {"Import", w.ImportfromCDPLAYERINI1->Enabled()},
            {"StartPosPm", w.StartPosPm->Enabled()},
        };
    };
    const auto before = commands();
    cd2wavfrm->OnShow = [&](TObject*) {
        // The user clicks the main window: its activation updates the buttons.
        SendMessageA(Window().Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
        for (const auto& [name, enabled] : commands())
            if (enabled)
                enabledDuringBatch.push_back(name);
        // Record clicked meanwhile: no "Recording Options" may open.
        RECT Bounds;
        GetWindowRect(Window().RecordBtn->Handle(), &Bounds);
        const POINT Middle{(Bounds.left + Bounds.right) / 2, (Bounds.top + Bounds.bottom) / 2};
        InjectMouseButton(WM_LBUTTONDOWN, Middle);
        InjectMouseButton(WM_LBUTTONUP, Middle);
    };
    ChooseConversion("CD -> .WAV", {"1"});
    Window().RecordBtnClick(nullptr);
    EXPECT_EQ(enabledDuringBatch, std::vector<std::string>{});
    EXPECT_EQ(commands(), before) << "back as they were";
    EXPECT_TRUE(Exists("C:\\Music\\Wav\\unknown artist- Track 1.wav"));
}

// Once the player has its CD back, the batch still encodes and tags: Record
// (enabled again with the player's buttons) is refused until the batch ends,
// so no second batch runs inside it.
TEST_F(ConversionBatchTest, RecordIsRefusedUntilTheBatchHasEnded)
{
    UseFakeConverters(0);
    {
        TIniFile Ini(kVelmorinIni);
        WriteSetting(Ini, kParallelEncode, false);
    }
    bool recordEnabled = false;
    wav2mp3frm->OnShow = [&](TObject*) {
        recordEnabled = Window().RecordBtn->Enabled();
        Window().RecordBtnClick(nullptr); // no "Recording Options" may open
    };
    ChooseConversion("CD -> .MP3", {"1"});
    Window().RecordBtnClick(nullptr);
    EXPECT_TRUE(recordEnabled) << "the player has its CD back while the encoder works";
    EXPECT_TRUE(Exists("C:\\Music\\unknown artist- Track 1.MP3"));
}

// A track name corrected before the batch (Track, the new name, Next Track,
// Esc) is still shown after it, in either mode, and still unsaved: nothing
// is written unasked, and ending the player asks first, during the batch
// and after it.
TEST_F(ConversionBatchTest, ATrackNameCorrectedBeforeTheBatchStaysUnsavedThroughIt)
{
    UseFakeConverters(0);
    TCDMainFrm& W = Window();
    const std::string Section = "CD" + std::to_string(ComputeDiscKey(*W.MediaPlayer1));
    const std::string Saved = Setting(Section, "Track2");
    const struct {
        const char* mode;
        const char* made;
    } cases[] = {
        {"CD -> .WAV", "C:\\Music\\Wav\\unknown artist- Second Wind.wav"},
        {"CD -> .MP3", "C:\\Music\\unknown artist- Second Wind.MP3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        TTimer typist(nullptr);
        typist.SetInterval(100);
        typist.OnTimer = [&](TObject*) {
            if (!CorInfoDlg || !CorInfoDlg->Visible())
                return;
            if (CorInfoDlg->GroupBox1->Caption() == "Track 2's Old Value") {
                CorInfoDlg->NewValueEB->SetText("Second Wind");
                TScriptedUser::ClickControl(*CorInfoDlg, "NxtTrkbtn");
                return;
            }
            typist.SetEnabled(false);
            TScriptedUser::PressKeys(*CorInfoDlg, {VK_ESCAPE});
        };
        typist.SetEnabled(true);
        W.TrackNameTCB->SetItemIndex(1);
        W.EditTrkClick(nullptr);
        ASSERT_EQ(W.TrackNameTCB->Items()->Strings(1), "2\tSecond Wind");
        ASSERT_TRUE(W.SaveIni->Enabled());

        bool askedDuringBatch = false;
        cd2wavfrm->OnShow = [&](TObject*) {
            user.Answer("Confirm", kUnsavedExitQuestion, mrNo);
            W.Exit1Click(nullptr);
            askedDuringBatch = user.Pending() == 0 && !Application->Terminated();
        };
        ChooseConversion(c.mode, {"2"});
        W.RecordBtnClick(nullptr);
        EXPECT_TRUE(askedDuringBatch);
        EXPECT_TRUE(Exists(c.made)) << "the batch takes the corrected name";
        EXPECT_EQ(W.TrackNameTCB->Items()->Strings(1), "2\tSecond Wind");
        EXPECT_TRUE(W.SaveIni->Enabled());
        EXPECT_EQ(Setting(Section, "Track2"), Saved) << "nothing saved unasked";

        user.Answer("Confirm", kUnsavedExitQuestion, mrNo);
        W.Exit1Click(nullptr);
        EXPECT_FALSE(Application->Terminated());
        EXPECT_EQ(user.Pending(), 0u);
        W.SyncDiscData(false);
    }
}

TEST_F(ConversionBatchTest, ADestinationFolderMustBeAFullPathAndIsMadeOnRequest)
{
    const struct {
        const char* folder;
        const char* prompt;
        TModalResult answer;
        bool runs;
    } cases[] = {
        {"Music", "The destination folder \"Music\" is not a full path (such as C:\\Music).", mrOk, false},
        {"C:\\New\\Wav", "The directory C:\\New\\Wav does not exist.\nDo you wish to create it now?", mrNo, false},
        {"C:\\New\\Wav", "The directory C:\\New\\Wav does not exist.\nDo you wish to create it now?", mrYes, true},
    };
    for (const auto& c : cases) {
        {
            TIniFile Ini(kVelmorinIni);
            WriteSetting(Ini, kCD2WavDestinationDir, c.folder);
        }
        ChooseConversion("CD -> .WAV", {"1"});
        user.Answer("Error", c.prompt, c.answer);
        Window().RecordBtnClick(nullptr);
        EXPECT_EQ(Exists("C:\\New\\Wav\\unknown artist- Track 1.wav"), c.runs) << c.folder << " " << c.answer;
        if (!c.runs) {
            ExpectSettingsOn(&TSettingsDlg::CD2WavSheet);
            SettingsDlg->Hide();
        }
    }
}

TEST_F(ConversionBatchTest, FailedJobsLeadToTheOfferToSaveTheLog)
{
    {
        TIniFile Ini(kVelmorinIni);
        WriteSetting(Ini, kCD2WavApp, "C:\\Missing\\ripper.exe");
    }
    const fs::path log = machine.DriveC() / "errors.txt";
    for (const TModalResult overwrite : {mrNone, mrYes, mrNo}) {
        ChooseConversion("CD -> .WAV", {"1"});
        user.Answer("Confirm", "Errors occurred while generating the .WAV (.MP3)files.\nDo you wish to save the log?",
                    mrYes)
            .Work("Save CD -> .WAV -> .MP3 Error Log", "", [](TCustomForm& Form) {
                dynamic_cast<TEdit&>(*Form.FindComponent("FileNameEdit")).SetText("C:\\errors.txt");
                TScriptedUser::PressKeys(Form, {VK_RETURN});
            });
        if (overwrite != mrNone)
            user.Answer("Confirm", "Overwrite C:\\errors.txt?\n<No> will append to existing file.", overwrite);
        Window().RecordBtnClick(nullptr);
        ASSERT_TRUE(fs::exists(log));
        std::ifstream in(log, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t lines = 0;
        for (size_t at = text.find("Could not execute C:\\Missing\\ripper.exe...\r\n"); at != std::string::npos;
             at = text.find("Could not execute", at + 1))
            ++lines;
        EXPECT_EQ(lines, overwrite == mrNo ? 2u : 1u) << "No appends, Yes overwrites";
    }
}

// The user closes the main window while the batch runs, and so ends the
// program: the job at work is stopped with it, the file it was writing is
// deleted (an older file of that name stays) and nothing more is started (no
// encoding, no tag editor).
struct TCloseRow {
    const char* when; // the test's name
    bool parallel;
    int extractorDelay;
    int encoderDelay;
    // The job window whose job's file is the moment to close, and that file.
    TJobWindow* (*working)();
    const char* output;
    // A file of that name was there before the batch.
    bool olderFile;
};

void PrintTo(const TCloseRow& Row, std::ostream* Out)
{
    *Out << Row.when;
}

class ClosingDuringTheBatch : public ConversionBatchTest, public testing::WithParamInterface<TCloseRow> {};

TEST_P(ClosingDuringTheBatch, StopsTheRunningJobAndStartsNothingMore)
{
    const TCloseRow& row = GetParam();
    UseFakeConverters(row.extractorDelay);
    {
        TIniFile Ini(kVelmorinIni);
        WriteSetting(Ini, kParallelEncode, row.parallel);
        WriteSetting(Ini, kCD2WavMiscParams, "--partial 100 --delay " + std::to_string(row.extractorDelay));
        WriteSetting(Ini, kWav2MP3MiscParams, "--partial 100 --delay " + std::to_string(row.encoderDelay));
    }
    if (row.olderFile)
        std::ofstream(HostPathOf(row.output)) << "older";
    TJobWindow& working = *row.working();
    bool closed = false;
    std::vector<std::string> shownAfterClose;
    for (TCustomForm* form : std::initializer_list<TCustomForm*>{cd2wavfrm, wav2mp3frm, mp3TagFrm})
        form->OnShow = [&, form](TObject*) {
            if (closed)
                shownAfterClose.push_back(form->Name());
        };
    // The working window's watch looks for the job's file.
    const TNotifyEvent watch = working.Timer1->OnTimer;
    working.Timer1->OnTimer = [&, watch](TObject* Sender) {
        if (!closed && (row.olderFile || Exists(row.output))) {
            closed = true;
            PostMessageA(Window().Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        watch(Sender);
    };
    ChooseConversion("CD -> .MP3", {"1", "2"});
    Window().RecordBtnClick(nullptr);
    ASSERT_TRUE(closed);
    EXPECT_TRUE(Application->Terminated());
    const HANDLE process = working.RunApp1->ProcessHandle();
    EXPECT_NE(working.RunApp1->Outcome().status, TProcessStatus::Running) << "the job outlived the program";
    EXPECT_EQ(shownAfterClose, std::vector<std::string>{});
    EXPECT_FALSE(working.Visible());
    EXPECT_EQ(Exists(row.output), row.olderFile) << "only the unfinished file goes";
    TerminateProcess(process, 9);
    WaitForSingleObject(process, 10000);
}

TJobWindow* Extractor()
{
    return cd2wavfrm;
}

TJobWindow* Encoder()
{
    return wav2mp3frm;
}

INSTANTIATE_TEST_SUITE_P(ConversionBatchTest, ClosingDuringTheBatch,
                         testing::Values(TCloseRow{"WhileATrackIsExtracted", true, 60000, 0, Extractor,
                                                   "C:\\Music\\Wav\\unknown artist- Track 1.wav", false},
                                         TCloseRow{"WhileAWavIsEncoded", false, 0, 60000, Encoder,
                                                   "C:\\Music\\unknown artist- Track 1.MP3", false},
                                         TCloseRow{"WhileATrackIsExtractedOverAnOlderFile", true, 60000, 0, Extractor,
                                                   "C:\\Music\\Wav\\unknown artist- Track 1.wav", true}),
                         [](const testing::TestParamInfo<TCloseRow>& info) { return std::string(info.param.when); });

} // namespace
