/*
 * Runs a batch that extracts the chosen CD tracks to WAV files and, in MP3 mode, encodes and tags
 * them, with the extractor and encoder job windows polled through a nested message pump. Run
 * creates the job windows if needed, reads the extractor settings and builds the job list. Convert
 * then hands the CD over with autorun off, extracts, gives the CD back, encodes, tags and offers
 * to save the log. wavs_ is handed to the extractor and then to the encoder, whose pump also ends
 * once it is empty; mp3s_ collects the encoder's files. Each window's FState is polled to learn
 * when its jobs end.
 */
#include "player/ConversionBatch.h"

#include "cdcommon/Globalv.h"
#include "cdcommon/Misc.h"
#include "cdcommon/VelmorinSettings.h"
#include "controls/RHTabBox.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Dialogs.h"
#include "platform/classes/controls/MessageDialogs.h"
#include "platform/classes/controls/MessagePump.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/AtomicFile.h"
#include "platform/win/kernel/LastError.h"
#include "player/AudioCDEvents.h"
#include "player/recording/ConversionLists.h"
#include "player/recording/JobCommandLines.h"
#include "player/recording/Recrddlg.h"
#include "player/recording/TagWalk.h"
#include "player/recording/cd2wavfrm2.h"
#include "player/recording/mp3frm.h"
#include "player/recording/wav2mp3.h"
#include "player/setfrm.h"

#include <cctype>

namespace {

// The Audio CD autorun off while outside programs read the disc, so that the
// shell starts no player meanwhile; put back as it was when the scope ends.
class TAudioCDAutoRunOff {
public:
    // The current setting is read before it is switched off, so the destructor can put back
    // exactly what was there.
    explicit TAudioCDAutoRunOff(TAudioCDOptions& Options) : options_(Options), was_(Options.AutoRun())
    {
        Options.SetAutoRun(false);
    }
    ~TAudioCDAutoRunOff()
    {
        // Nothing may escape: an exception leaving a destructor while another one unwinds the
        // stack would terminate the program.
        try {
            options_.SetAutoRun(was_);
        } catch (const Exception&) {
            // A registry that refuses the write keeps the switch off.
        }
    }
    // Copying is deleted so that only one object ever restores the setting.
    TAudioCDAutoRunOff(const TAudioCDAutoRunOff&) = delete;
    TAudioCDAutoRunOff& operator=(const TAudioCDAutoRunOff&) = delete;

private:
    TAudioCDOptions& options_;
    bool was_;
};

constexpr int32_t kNameColumn = 1;
// 64 MiB (67,108,864 bytes), handed to UpdateFileAtomically when the log is saved.
constexpr size_t kMaxLogSize = 64u * 1024u * 1024u;

// Only the "X:\" form is checked: "C:\Music" passes, while "C:Music", "Music" and a UNC path fail.
// Nothing after the third character is looked at.
bool FullPath(const std::string& Folder)
{
    return Folder.size() >= 3 && std::isalpha(static_cast<unsigned char>(Folder[0])) && Folder[1] == ':' &&
        Folder[2] == '\\';
}

// Each name-part setting that is on ORs in its bit, so with all four off the result is 0.
TNameParts NamePartsOf(TCustomIniFile& Ini)
{
    TNameParts Parts = 0;
    if (ReadSetting(Ini, kArtistinFname))
        Parts |= NamePart(npArtist);
    if (ReadSetting(Ini, kAlbuminFname))
        Parts |= NamePart(npAlbum);
    if (ReadSetting(Ini, kSonginFname))
        Parts |= NamePart(npSong);
    if (ReadSetting(Ini, kTrackinFname))
        Parts |= NamePart(npTrack);
    return Parts;
}

// An OK-only box of type mtCustom, used for notices that offer no choice.
void ShowMessage(const std::string& Text)
{
    MessageDlg(Text, mtCustom, MsgDlgButton(mbOK), 0);
}

void DetachJobWindows()
{
    cd2wavfrm->DetachFromBatch();
    wav2mp3frm->DetachFromBatch();
}

void HideJobWindows()
{
    cd2wavfrm->Hide();
    wav2mp3frm->Hide();
}

} // namespace

bool AcceptDestinationFolder(const std::string& Folder)
{
    if (!FullPath(Folder)) {
        MessageDlg("The destination folder \"" + Folder + "\" is not a full path (such as C:\\Music).", mtError,
                   MsgDlgButton(mbOK), 0);
        return false;
    }
    if (DirectoryExists(Folder))
        return true;
    if (MessageDlg("The directory " + Folder + " does not exist.\nDo you wish to create it now?", mtError,
                   MsgDlgButton(mbYes) | MsgDlgButton(mbNo), 0) != mrYes)
        return false;
    // ForceDirectories makes every missing level of the path, not just the last one.
    ForceDirectories(Folder);
    return true;
}

TConversionBatch::TConversionBatch(IConversionHost& Host) : host_(Host)
{
}

bool TConversionBatch::SendToSettings(TScrollingTabSheet* TSettingsDlg::*Page)
{
    host_.ShowSettings();
    // The page is named by a member pointer, so callers pass &TSettingsDlg::CD2WavSheet and the
    // dialog is only read here, after ShowSettings.
    SettingsDlg->TurnToPage(SettingsDlg->*Page);
    return false;
}

// Copies the settings into the extractor window's fields. It returns false, with the CD -> WAV
// page opened, when no plug-in path is set or the folder is refused.
bool TConversionBatch::SetUpExtractor(TCustomIniFile& Ini)
{
    Tcd2wavfrm& Extractor = *cd2wavfrm;
    Extractor.FAppPath = ReadSetting(Ini, kCD2WavApp);
    // Trim makes a path of only spaces count as empty.
    if (Trim(Extractor.FAppPath).empty()) {
        ShowMessage("No CD -> WAV plug-in has been defined!");
        return SendToSettings(&TSettingsDlg::CD2WavSheet);
    }
    Extractor.FTrkParam = SpacedParameter(ReadSetting(Ini, kTrkParam), ReadSetting(Ini, kTrkParamSpace));
    Extractor.FFileNameParam = SpacedParameter(ReadSetting(Ini, kFileNameParam), ReadSetting(Ini, kFileNameParamSpace));
    // The destination comes from the Recording Options dialog's edit box, not from the ini file.
    Extractor.FDestDir = RecordDlg->DDirectoryEB->Text();
    if (!AcceptDestinationFolder(Extractor.FDestDir))
        return SendToSettings(&TSettingsDlg::CD2WavSheet);
    Extractor.FMiscParams = ReadSetting(Ini, kCD2WavMiscParams);
    Extractor.FSuccessExitCode = ReadSetting(Ini, kCD2WavSuccessExitCode);
    Extractor.FNameParts = NamePartsOf(Ini);
    Extractor.FArtist = host_.Artist();
    Extractor.FAlbum = host_.Album();
    return true;
}

// Each chosen item becomes "track TAB name TAB $length", with the length in 8 hex digits. For
// example, track 3 at 245,000 ms gives "3\t<name>\t$0003BD08".
bool TConversionBatch::BuildJobList()
{
    TStrings& Jobs = *cd2wavfrm->ToConvertLBox->Items();
    Jobs.Clear();
    const std::vector<uint32_t> Lengths = host_.TrackLengths();
    TStrings& Chosen = *RecordDlg->nmConvertLB->Items();
    for (int32_t I = 0; I < Chosen.Count(); ++I) {
        // A number that comes out as 0 or past the disc's last track adds no job.
        const auto Track = static_cast<uint8_t>(StrToIntLenient(TrackNumberOfItem(Chosen.Strings(I))));
        if (Track == 0 || size_t(Track) > Lengths.size())
            continue;
        const std::string Name = SplitTabColumn(host_.TrackItem(Track), kNameColumn);
        Jobs.Add(std::to_string(Track) + "\t" + Name + "\t" + Format("$%.8X", {int32_t(Lengths[Track - 1])}));
    }
    return Jobs.Count() > 0;
}

void TConversionBatch::Run(const std::string& Mode)
{
    if (!cd2wavfrm)
        Application->CreateForm(cd2wavfrm);
    if (!wav2mp3frm)
        Application->CreateForm(wav2mp3frm);
    // The mode is matched by substring, so any mode text holding "MP3" selects encoding.
    const bool Mp3 = Mode.find("MP3") != std::string::npos;
    bool Parallel = false;
    {
        TIniFile Ini(kVelmorinIni);
        if (!SetUpExtractor(Ini))
            return;
        // The ini file's scope closes before any job starts, and Parallel only counts in MP3 mode.
        Parallel = ReadSetting(Ini, kParallelEncode);
    }
    if (!BuildJobList()) {
        ShowMessage("No CD tracks were selected. Nothing to do...");
        return;
    }
    wav2mp3frm->BeginConversion();
    // However the batch ends, the windows let go of its lists and go.
    const ScopeGuard ReleaseJobWindows([] {
        DetachJobWindows();
        HideJobWindows();
    });
    Convert(Mp3, Mp3 && Parallel);
}

void TConversionBatch::Convert(bool Mp3, bool ParallelMp3)
{
    host_.HandCdOver(Mp3 ? "CD \xbb .MP3" : "CD \xbb .WAV");
    // Set before the guard exists, so the pump keeps the player aside from the first message.
    cdHandedOver_ = true;
    {
        // However the extraction ends, the Audio CD autorun is put back and
        // the player gets its CD back before an error is reported.
        const ScopeGuard CdBack([this] {
            cdHandedOver_ = false;
            host_.TakeCdBack();
        });
        // Locals are destroyed in reverse order: autorun is restored first, then the CD is taken
        // back, both before the block is left.
        const TAudioCDAutoRunOff AutoRunOff(host_.AudioCDOptions());
        Extract(ParallelMp3);
    }
    // Nothing more is encoded once the program ends.
    if (Application->Terminated())
        return;
    // This encodes the WAVs left after extraction, including those a parallel run did not reach.
    // It is skipped once the user was told the encoder can't run, and tagging happens only when
    // some MP3 came out.
    if (Mp3 && !encoderRefused_ && QueueEncodeJobs(wavs_, mp3s_) && mp3s_.Count() > 0)
        TagEncodedFiles(mp3s_);
    DetachJobWindows();
    OfferToSaveLog();
}

// Before each check of Done, the hand-over is reasserted while cdHandedOver_ holds, so messages
// handled in the pump can't bring the player back.
template <class F>
void TConversionBatch::PumpUntil(F Done)
{
    PumpMessagesUntil([&] {
        // Whatever the messages did, the player stays aside while the
        // outside programs have the disc.
        if (cdHandedOver_)
            host_.KeepCdHandedOver();
        return Done();
    });
}

// Returns when the extractor reports jsAllDone or jsAborted. In parallel MP3 mode, each finished
// track triggers a nested encoding pass from inside the poll.
void TConversionBatch::Extract(bool ParallelMp3)
{
    Tcd2wavfrm& Extractor = *cd2wavfrm;
    Extractor.FWavFiles = &wavs_;
    Extractor.StatusMemo->Lines()->Clear();
    Extractor.Show();
    Extractor.StartBatch();
    PumpUntil([&] {
        if (Extractor.FState == jsJobSucceeded && ParallelMp3) {
            // The state is reset first, so the next poll does not handle the same finished job
            // again.
            Extractor.FState = jsRunning;
            // QueueEncodeJobs returns false only when its settings are refused. Parallel encoding
            // then stops for the rest of the run, and encoderRefused_ stops Convert from asking
            // again.
            if (wavs_.Count() > 0 && !QueueEncodeJobs(wavs_, mp3s_)) {
                ParallelMp3 = false;
                encoderRefused_ = true;
            }
        }
        return Extractor.FState == jsAllDone || Extractor.FState == jsAborted;
    });
    // The program ends (its main window was closed): so do the jobs, before
    // the player takes the disc back.
    if (Application->Terminated())
        DetachJobWindows();
}

// Copies the encoder settings into the window. Whether WAVs are deleted comes from the Recording
// Options check box.
void TConversionBatch::SetUpEncoder(TCustomIniFile& Ini)
{
    Twav2mp3frm& Encoder = *wav2mp3frm;
    Encoder.FSrcFileParam = FileParameterSetting(ReadSetting(Ini, kNoSrcFileParamNeeded),
                                                 ReadSetting(Ini, kSrcFileParam), ReadSetting(Ini, kSrcFileParamSpace));
    Encoder.FDestFileParam = FileParameterSetting(ReadSetting(Ini, kNoDestFileParamNeeded),
                                                  ReadSetting(Ini, kDestFileParam),
                                                  ReadSetting(Ini, kDestFileParamSpace));
    Encoder.FMiscParams = ReadSetting(Ini, kWav2MP3MiscParams);
    Encoder.FShortNames = ReadSetting(Ini, kShortFileNames);
    Encoder.FSuccessExitCode = ReadSetting(Ini, kWav2MP3SuccessExitCode);
    Encoder.FDelWavs = RecordDlg->DelWavChkBox->Checked();
}

// The plug-in path and folder are checked on every call, so a parallel run checks them once per
// finished track.
bool TConversionBatch::QueueEncodeJobs(TStrings& Wavs, TStrings& Mp3s)
{
    Twav2mp3frm& Encoder = *wav2mp3frm;
    {
        TIniFile Ini(kVelmorinIni);
        Encoder.FAppPath = ReadSetting(Ini, kWav2MP3App);
        if (Trim(Encoder.FAppPath).empty()) {
            ShowMessage("No WAVe -> MP3 plug-in has been defined!");
            return SendToSettings(&TSettingsDlg::WAV2MP3Sheet);
        }
        Encoder.FDestDir = RecordDlg->mp3ddirEB->Text();
        if (!AcceptDestinationFolder(Encoder.FDestDir))
            return SendToSettings(&TSettingsDlg::WAV2MP3Sheet);
        SetUpEncoder(Ini);
    }
    Encoder.FWavQueue = &Wavs;
    Encoder.FMp3Files = &Mp3s;
    // The status memo is cleared only when the window is not already showing, so repeated parallel
    // calls add to one log.
    if (!Encoder.Visible()) {
        Encoder.StatusMemo->Lines()->Clear();
        Encoder.Show();
    }
    Encoder.StartBatch();
    // The pump also stops once Wavs is empty, so a parallel call returns to extraction as soon as
    // the queue has drained.
    PumpUntil([&] { return Encoder.FState == jsAllDone || Encoder.FState == jsAborted || Wavs.Count() == 0; });
    return true;
}

// Driven by Editor.FNavigate: tnWaiting handles one message per pass until the editor changes it,
// tnStop or the program's end leaves, and any other value moves the walk, forward for tnNext.
void TConversionBatch::TagEncodedFiles(TStrings& Mp3s)
{
    if (Mp3s.Count() == 0)
        return;
    if (!mp3TagFrm)
        Application->CreateForm(mp3TagFrm);
    Tmp3TagFrm& Editor = *mp3TagFrm;
    const std::string Section = host_.DiscSection();
    TTagWalk Walk(Mp3s.Count());
    // Starting at tnNext makes the first pass call Walk.Move(true).
    Editor.FNavigate = tnNext;
    Editor.AutoTagChkBox->SetEnabled(false);
    while (Editor.FNavigate != tnStop && !Application->Terminated()) {
        if (Editor.FNavigate == tnWaiting) {
            Application->HandleMessage();
            continue;
        }
        const int32_t Position = Walk.Move(Editor.FNavigate == tnNext);
        Editor.PrevBtn->SetEnabled(Walk.CanGoBack());
        Editor.NextBtn->SetEnabled(Walk.CanGoOn());
        Editor.AutoTagChkBox->SetEnabled(Walk.CanGoOn());
        Editor.FTrackNo = TrackOfItem(Mp3s, Position);
        Editor.FFileName = Unquoted(Mp3s.Strings(Position));
        Editor.FDiscSection = Section;
        if (!Editor.Visible())
            Editor.Show();
        // A file that fails to load ends the whole walk.
        if (!Editor.LoadForTagging())
            Editor.FNavigate = tnStop;
    }
    Editor.Hide();
}

void TConversionBatch::OfferToSaveLog()
{
    // Nothing is offered unless one of the windows saw an error.
    if (!cd2wavfrm->FHadErrors && !wav2mp3frm->FHadErrors)
        return;
    if (MessageDlg("Errors occurred while generating the .WAV (.MP3)files.\nDo you wish to save the log?",
                   mtConfirmation, MsgDlgButton(mbYes) | MsgDlgButton(mbNo), 0) != mrYes)
        return;
    TSaveDialog& Dialog = host_.LogSaveDialog();
    Dialog.SetInitialDir(ExtractFilePath(Application->ExeName()));
    Dialog.SetTitle("Save CD -> .WAV -> .MP3 Error Log");
    if (!Dialog.Execute())
        return;
    const std::string FileName = Dialog.FileName();
    bool Append = false;
    if (FileExists(FileName))
        Append = MessageDlg("Overwrite " + FileName + "?\n<No> will append to existing file.", mtConfirmation,
                            MsgDlgButton(mbYes) | MsgDlgButton(mbNo), 0) != mrYes;
    SaveLog(FileName, Append);
}

// The lines of both status memos are joined with CRLF, the extractor's first.
void TConversionBatch::SaveLog(const std::string& FileName, bool Append)
{
    std::string Lines;
    for (const TJobWindow* Window : {static_cast<TJobWindow*>(cd2wavfrm), static_cast<TJobWindow*>(wav2mp3frm)}) {
        const TStrings& Log = *Window->StatusMemo->Lines();
        for (int32_t I = 0; I < Log.Count(); ++I)
            Lines += Log.Strings(I) + "\r\n";
    }
    // One step: the file is replaced whole, the old text kept in front when
    // appending.
    const DWORD Error = UpdateFileAtomically(HostPathOf(FileName), kMaxLogSize, [&](const std::string& Current) {
        // With Append, the file's current text is kept in front of the new lines.
        return std::optional<std::string>(Append ? Current + Lines : Lines);
    });
    if (Error != ERROR_SUCCESS)
        MessageDlg("The log could not be written to " + FileName + ".", mtError, MsgDlgButton(mbOK), 0);
}
