/*
 * Implements the settings dialog declared in setfrm.h, plus the free functions that build its
 * sample texts. StaticClass maps the event names used by the form file to methods. FormCreate
 * looks up every stored control before any other handler runs. FormShow first restores the window
 * placement, then LoadSettings fills the three pages from the ini file while FLoading mutes the
 * warning and auto-insert handlers. Edits enable "&Apply", and ApplyBtnClick writes all three
 * groups through one TIniFileEdit. Each sample handler copies its controls into a
 * TExtractionSample or TEncodingSample and shows the resulting text through ShowSample.
 */
#include "player/setfrm.h"

#include "cdcommon/Globalv.h"
#include "cdcommon/Misc.h"
#include "cdcommon/VelmorinSettings.h"
#include "cdcommon/vlnplugin.h"
#include "player/AudioCDEvents.h"
#include "player/recording/ElasticPlacement.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/MessageDialogs.h"
#include "platform/classes/controls/Screen.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/classes/graphics/Picture.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/user/Shell.h"

TSettingsDlg* SettingsDlg = nullptr;

namespace {

// The form file names these classes: using them links their units, which
// register them.
[[maybe_unused]] const bool ComponentClassesLinked = (TScrollingPageControl::StaticClass(),
                                                      TScrollingTabSheet::StaticClass(), TFileLabel::StaticClass(),
                                                      TElasticForm::StaticClass(), TBrowseFolder::StaticClass(),
                                                      TCapHelp::StaticClass(), true);

// ShowSample puts this text in a sample label instead of a command line when the program path is
// not blank but no file exists there.
constexpr char kNoApplication[] = "The specified application does not exist!";
// UpdateFName shows this when the user clears the last ticked name part.
constexpr char kNoNamePart[] = "You must select at least 1 filename property.";
// NoAutoInsertChkBoxClick shows this after it has changed the events component's options.
constexpr char kAutoInsertNotice[] =
    "Auto Insert Notification:\nYou may need to Restart Windows  for these settings to take effect!";
// The entries of OpenDialog1's filter: programs first, plug-in files third.
constexpr int32_t kProgramFilter = 1;
// PlugInBtnClick switches to this filter only for its own dialog run, then restores
// kProgramFilter, so the program browse buttons keep listing programs.
constexpr int32_t kPlugInFilter = 3;
// Group boxes are searched this deep for the controls that take their page's
// help context.
constexpr int32_t kHelpContextDepth = 2;

// Whitespace-only text counts as blank, so a parameter of "  " is treated as absent everywhere it
// is tested.
bool Blank(const std::string& Text)
{
    return Trim(Text).empty();
}

// Nothing for a blank folder.
std::string FolderWithBackslash(const std::string& Folder)
{
    // "C:\Out" becomes "C:\Out\", and "C:\Out\" is returned unchanged. A blank folder yields "",
    // so the sample shows a bare file name.
    if (Blank(Folder))
        return "";
    return Folder.back() == '\\' ? Folder : Folder + "\\";
}

// A parameter, a blank when asked, then its value.
std::string ParameterText(const std::string& Parameter, bool Space, const std::string& Value)
{
    // ("-t", true, "3 ") gives "-t 3 ", and ("-t", false, "3 ") gives "-t3 ".
    return Parameter + (Space ? " " : "") + Value;
}

void ShowMessage(const std::string& Text)
{
    // A custom-type dialog with a single OK button and help context 0.
    MessageDlg(Text, mtCustom, MsgDlgButton(mbOK), 0);
}

// The program's own folder, without the trailing "\".
std::string ProgramFolder()
{
    // With the program at "C:\Prog\velmorin.exe" this gives "C:\Prog". The browse dialogs start
    // here.
    return ExcludeTrailingBackslash(ExtractFilePath(Application->ExeName()));
}

// Every windowed control among Parent's children, and within group boxes
// Depth levels further, takes HelpContext.
void SetHelpContextWithin(TWinControl& Parent, int32_t HelpContext, int32_t Depth)
{
    // Controls that are not windowed are skipped. Depth counts group-box levels: from a page with
    // depth 2, controls up to three group boxes deep take the context, but the children of the
    // third group box do not.
    for (int32_t I = 0; I < Parent.ControlCount(); ++I) {
        auto* Child = dynamic_cast<TWinControl*>(Parent.Controls(I));
        if (!Child)
            continue;
        Child->SetHelpContext(HelpContext);
        // Only group boxes are entered; any other container takes the context itself, while its
        // children keep theirs.
        if (Depth > 0 && dynamic_cast<TGroupBox*>(Child))
            SetHelpContextWithin(*Child, HelpContext, Depth - 1);
    }
}

} // namespace

// Each part that is present ends in a blank. Example: Program "rip.exe", track "-t" with space,
// file "-o" without space, folder "C:\W", misc "-q" gives "rip.exe -t 3 -oC:\W\track3.wav -q".
std::string ExtractionSampleText(const TExtractionSample& Sample)
{
    // The program is followed by a blank even when no parameter follows it.
    std::string Text = Sample.Program + " ";
    // A blank parameter drops its whole piece, including the example value.
    if (!Blank(Sample.TrackParam))
        Text += ParameterText(Sample.TrackParam, Sample.TrackParamSpace, "3 ");
    if (!Blank(Sample.FileNameParam))
        Text += ParameterText(Sample.FileNameParam, Sample.FileNameParamSpace,
                              FolderWithBackslash(Sample.Folder) + "track3.wav ");
    if (!Blank(Sample.MiscParams))
        Text += Sample.MiscParams;
    return Text;
}

// A "not required" flag wins over its parameter: the name is then written bare even if a parameter
// text is set. Example: "enc.exe", source not required, destination "-o" with space, blank folder,
// long names gives "enc.exe Artist - SongName.WAV -o Artist - SongName.MP3 ".
std::string EncodingSampleText(const TEncodingSample& Sample)
{
    const std::string Name = Sample.ShortNames ? "ARTIST~1" : "Artist - SongName";
    std::string Text = Sample.Program + " ";
    if (Sample.SrcNotRequired)
        Text += Name + ".WAV ";
    else if (!Blank(Sample.SrcParam))
        Text += ParameterText(Sample.SrcParam, Sample.SrcParamSpace, Name + ".WAV ");
    // Only the destination gets the folder; the source WAV is shown without one.
    const std::string Destination = FolderWithBackslash(Sample.Folder) + Name + ".MP3 ";
    if (Sample.DestNotRequired)
        Text += Destination;
    else if (!Blank(Sample.DestParam))
        Text += ParameterText(Sample.DestParam, Sample.DestParamSpace, Destination);
    if (!Blank(Sample.MiscParams))
        Text += Sample.MiscParams;
    return Text;
}

std::string FileNameSampleText(bool Artist, bool Album, bool Song, bool Track)
{
    std::string Text;
    if (Artist)
        Text += "Artist - ";
    if (Album)
        Text += "Album - ";
    if (Song)
        Text += "Songname ";
    if (Track)
        Text += "##";
    Text = Trim(Text);
    // Trim leaves a trailing "-" (for example "Artist -"); this loop removes the dash and the
    // blank before it, and so on.
    while (!Text.empty() && (Text.back() == ' ' || Text.back() == '-'))
        Text.pop_back();
    return Text + ".???";
}

const TMetaClass& TSettingsDlg::StaticClass()
{
    using F = TSettingsDlg;
    // A function-local static, so the class description is built once, on the first call. Each
    // event name the form file uses has a matching handler entry.
    static const TMetaClass Class = TClassBuilder<F>("TSettingsDlg", &TForm::StaticClass())
                                        .Handler("FormCreate", &F::FormCreate)
                                        .Handler("FormShow", &F::FormShow)
                                        .Handler("FormResize", &F::FormResize)
                                        .Handler("FormDestroy", &F::FormDestroy)
                                        .Handler("OKBtnClick", &F::OKBtnClick)
                                        .Handler("CancelBtnClick", &F::CancelBtnClick)
                                        .Handler("ApplyBtnClick", &F::ApplyBtnClick)
                                        .Handler("CD2WavBrowseBtnClick", &F::CD2WavBrowseBtnClick)
                                        .Handler("DDirectoryBtnClick", &F::DDirectoryBtnClick)
                                        .Handler("CD2WavAppEBChange", &F::CD2WavAppEBChange)
                                        .Handler("Wav2Mp3AppEBChange", &F::Wav2Mp3AppEBChange)
                                        .Handler("TempDirCBClick", &F::TempDirCBClick)
                                        .Handler("mp3TempdirChkBoxClick", &F::mp3TempdirChkBoxClick)
                                        .Handler("UpdateSample", &F::UpdateSample)
                                        .Handler("UpdateMP3Sample", &F::UpdateMP3Sample)
                                        .Handler("UpdateFName", &F::UpdateFName)
                                        .Handler("AnyChange", &F::AnyChange)
                                        .Handler("NoAutoInsertChkBoxClick", &F::NoAutoInsertChkBoxClick)
                                        .Handler("PageControl1Change", &F::PageControl1Change)
                                        .Handler("PlugInBtnClick", &F::PlugInBtnClick)
                                        .Build();
    return Class;
}

TSettingsDlg::TSettingsDlg(TComponent* AOwner) : TForm(AOwner)
{
    InitForm();
}

TSettingsDlg::~TSettingsDlg()
{
    // The global is cleared only when it names this dialog, so destroying another instance leaves
    // it alone.
    if (SettingsDlg == this)
        SettingsDlg = nullptr;
}

void TSettingsDlg::SetAudioCDEvents(TAudioCDEvents* Events)
{
    FAudioCDEvents = Events;
    // FreeNotification makes Notification run when the events component is freed, which clears the
    // pointer before it can dangle.
    if (Events)
        Events->FreeNotification(this);
}

void TSettingsDlg::Notification(TComponent* AComponent, TOperation Operation)
{
    // The base class handles the removal first; this class then forgets only its own events
    // component.
    TForm::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FAudioCDEvents)
        FAudioCDEvents = nullptr;
}

void TSettingsDlg::FindComponents()
{
    // Each field is looked up by its name in the form file. All handlers dereference these
    // pointers, so FindComponents has to run first, which FormCreate does.
    PageControl1 = StoredComponent<TScrollingPageControl>(*this, "PageControl1");
    GeneralSheet = StoredComponent<TScrollingTabSheet>(*this, "GeneralSheet");
    ArtistChkBox = StoredComponent<TCheckBox>(*this, "ArtistChkBox");
    AlbumChkBox = StoredComponent<TCheckBox>(*this, "AlbumChkBox");
    SongChkBox = StoredComponent<TCheckBox>(*this, "SongChkBox");
    TrackChkBox = StoredComponent<TCheckBox>(*this, "TrackChkBox");
    FnameSample = StoredComponent<TLabel>(*this, "FnameSample");
    PicBackChkBox = StoredComponent<TCheckBox>(*this, "PicBackChkBox");
    PicWinChkBox = StoredComponent<TCheckBox>(*this, "PicWinChkBox");
    AutoPlayChkBox = StoredComponent<TCheckBox>(*this, "AutoPlayChkBox");
    NoAutoInsertChkBox = StoredComponent<TCheckBox>(*this, "NoAutoInsertChkBox");
    StopCDChkBox = StoredComponent<TCheckBox>(*this, "StopCDChkBox");
    CD2WavSheet = StoredComponent<TScrollingTabSheet>(*this, "CD2WavSheet");
    CD2WavAppEB = StoredComponent<TEdit>(*this, "CD2WavAppEB");
    CD2WavBrowseBtn = StoredComponent<TButton>(*this, "CD2WavBrowseBtn");
    CD2WavSample = StoredComponent<TFileLabel>(*this, "CD2WavSample");
    AppIcon = StoredComponent<TImage>(*this, "AppIcon");
    CDTrkEB = StoredComponent<TEdit>(*this, "CDTrkEB");
    CDtrkSpaceDB = StoredComponent<TCheckBox>(*this, "CDtrkSpaceDB");
    FnameEB = StoredComponent<TEdit>(*this, "FnameEB");
    FnameSpaceCB = StoredComponent<TCheckBox>(*this, "FnameSpaceCB");
    DDirectoryEB = StoredComponent<TEdit>(*this, "DDirectoryEB");
    DDirectoryBtn = StoredComponent<TButton>(*this, "DDirectoryBtn");
    TempDirCB = StoredComponent<TCheckBox>(*this, "TempDirCB");
    MiscEB = StoredComponent<TEdit>(*this, "MiscEB");
    CD2WavExitEb = StoredComponent<TEdit>(*this, "CD2WavExitEb");
    WAV2MP3Sheet = StoredComponent<TScrollingTabSheet>(*this, "WAV2MP3Sheet");
    WAV2MP3Sample = StoredComponent<TFileLabel>(*this, "WAV2MP3Sample");
    Wav2Mp3AppEB = StoredComponent<TEdit>(*this, "Wav2Mp3AppEB");
    WAV2MP3Btn = StoredComponent<TButton>(*this, "WAV2MP3Btn");
    mp3AppIcon = StoredComponent<TImage>(*this, "mp3AppIcon");
    sfnameEB = StoredComponent<TEdit>(*this, "sfnameEB");
    sfnameSpacechkbox = StoredComponent<TCheckBox>(*this, "sfnameSpacechkbox");
    sNofnameChkBox = StoredComponent<TCheckBox>(*this, "sNofnameChkBox");
    dfnameEB = StoredComponent<TEdit>(*this, "dfnameEB");
    dfnameSpaceChkBox = StoredComponent<TCheckBox>(*this, "dfnameSpaceChkBox");
    dNofnameChkBox = StoredComponent<TCheckBox>(*this, "dNofnameChkBox");
    mp3ddirEB = StoredComponent<TEdit>(*this, "mp3ddirEB");
    mp3ddirbrwsbtn = StoredComponent<TButton>(*this, "mp3ddirbrwsbtn");
    mp3TempdirChkBox = StoredComponent<TCheckBox>(*this, "mp3TempdirChkBox");
    mp3MiscEB = StoredComponent<TEdit>(*this, "mp3MiscEB");
    WAV2MP3ExitEB = StoredComponent<TEdit>(*this, "WAV2MP3ExitEB");
    ParEncodeChkBox = StoredComponent<TCheckBox>(*this, "ParEncodeChkBox");
    shortfilenamesChkBox = StoredComponent<TCheckBox>(*this, "shortfilenamesChkBox");
    DelWavChkBox = StoredComponent<TCheckBox>(*this, "DelWavChkBox");
    OKBtn = StoredComponent<TButton>(*this, "OKBtn");
    CancelBtn = StoredComponent<TButton>(*this, "CancelBtn");
    HelpBtn = StoredComponent<TBitBtn>(*this, "HelpBtn");
    ApplyBtn = StoredComponent<TButton>(*this, "ApplyBtn");
    PlugInBtn = StoredComponent<TButton>(*this, "PlugInBtn");
    ElasticForm1 = StoredComponent<TElasticForm>(*this, "ElasticForm1");
    OpenDialog1 = StoredComponent<TOpenDialog>(*this, "OpenDialog1");
    BrowseFolder1 = StoredComponent<TBrowseFolder>(*this, "BrowseFolder1");
    CapHelp1 = StoredComponent<TCapHelp>(*this, "CapHelp1");
}

// ---------------------------------------------------------------- creation

void TSettingsDlg::FormCreate(TObject*)
{
    FindComponents();
    // The dialog always opens on "General", whatever page was active before.
    PageControl1->SetActivePage(GeneralSheet);
    SetPageHelpContexts();
    // The plug-in button sits below the pages, so it gets a context of its own rather than a
    // page's.
    PlugInBtn->SetHelpContext(kPlugInHelpContext);
}

void TSettingsDlg::SetPageHelpContexts()
{
    const std::pair<TScrollingTabSheet*, int32_t> Pages[] = {
        {GeneralSheet, kGeneralHelpContext},
        {WAV2MP3Sheet, kWav2MP3HelpContext},
        {CD2WavSheet, kCD2WavHelpContext},
    };
    for (const auto& [Page, HelpContext] : Pages) {
        Page->SetHelpContext(HelpContext);
        // The page itself and the windowed controls inside it carry the same context, so help
        // shows that page's topic whichever control has focus.
        SetHelpContextWithin(*Page, HelpContext, kHelpContextDepth);
    }
}

void TSettingsDlg::FormDestroy(TObject*)
{
}

// ---------------------------------------------------------------- loading

void TSettingsDlg::FormShow(TObject*)
{
    // The placement first: the samples are fitted to their labels' final width.
    {
        // This block closes the ini object before LoadSettings opens its own.
        TIniFile Ini(kVelmorinIni);
        ApplyStoredPlacement(*this, *ElasticForm1, Ini, kSettingsSection, true);
    }
    LoadSettings();
    // Set only after loading, so resizes caused by the restored placement or by filling the
    // controls write no placement.
    FShown = true;
}

void TSettingsDlg::LoadSettings()
{
    FLoading = true;
    // Brings the help context in line with the page that is active at this moment.
    PageControl1Change(PageControl1);
    {
        TIniFile Ini(kVelmorinIni);
        LoadGeneral(Ini);
        LoadExtractor(Ini);
        LoadEncoder(Ini);
    }
    // Each sample is rebuilt once from the fully loaded controls.
    UpdateFName(this);
    UpdateSample(this);
    UpdateMP3Sample(this);
    // The three Update calls above all enable "&Apply", so it is disabled after them; a freshly
    // loaded dialog has nothing to apply.
    ApplyBtn->SetEnabled(false);
    // From here on the name-part warning and the auto-insert handler act on user clicks.
    FLoading = false;
}

void TSettingsDlg::LoadGeneral(TCustomIniFile& Ini)
{
    ArtistChkBox->SetChecked(ReadSetting(Ini, kArtistinFname));
    AlbumChkBox->SetChecked(ReadSetting(Ini, kAlbuminFname));
    SongChkBox->SetChecked(ReadSetting(Ini, kSonginFname));
    TrackChkBox->SetChecked(ReadSetting(Ini, kTrackinFname));
    // A name needs one part at least; a file that names none gets the song.
    if (!ArtistChkBox->Checked() && !AlbumChkBox->Checked() && !TrackChkBox->Checked())
        SongChkBox->SetChecked(true);
    PicBackChkBox->SetChecked(ReadSetting(Ini, kPicOnBackdrop));
    PicWinChkBox->SetChecked(ReadSetting(Ini, kPicInWin));
    AutoPlayChkBox->SetChecked(ReadSetting(Ini, kAutoPlay));
    StopCDChkBox->SetChecked(ReadSetting(Ini, kStopCDonExit));
    // Without an events component the box is disabled, and its check state is left as it was.
    NoAutoInsertChkBox->SetEnabled(FAudioCDEvents != nullptr);
    if (FAudioCDEvents)
        NoAutoInsertChkBox->SetChecked(ReadSetting(Ini, kNoAutoInsert));
}

void TSettingsDlg::LoadExtractor(TCustomIniFile& Ini)
{
    CD2WavAppEB->SetText(ReadSetting(Ini, kCD2WavApp));
    CDTrkEB->SetText(ReadSetting(Ini, kTrkParam));
    CDtrkSpaceDB->SetChecked(ReadSetting(Ini, kTrkParamSpace));
    FnameEB->SetText(ReadSetting(Ini, kFileNameParam));
    FnameSpaceCB->SetChecked(ReadSetting(Ini, kFileNameParamSpace));
    TempDirCB->SetChecked(ReadSetting(Ini, kCD2WavUseTempFolder));
    // The saved folder is read only when the temporary-folder box is clear.
    if (!TempDirCB->Checked())
        DDirectoryEB->SetText(ReadSetting(Ini, kCD2WavDestinationDir));
    MiscEB->SetText(ReadSetting(Ini, kCD2WavMiscParams));
    CD2WavExitEb->SetText(ReadSetting(Ini, kCD2WavSuccessExitCode));
}

void TSettingsDlg::LoadEncoder(TCustomIniFile& Ini)
{
    Wav2Mp3AppEB->SetText(ReadSetting(Ini, kWav2MP3App));
    sNofnameChkBox->SetChecked(ReadSetting(Ini, kNoSrcFileParamNeeded));
    // The source parameter and its space flag are read only when the encoder needs a source
    // parameter; otherwise the controls keep their earlier contents.
    if (!sNofnameChkBox->Checked()) {
        sfnameEB->SetText(ReadSetting(Ini, kSrcFileParam));
        sfnameSpacechkbox->SetChecked(ReadSetting(Ini, kSrcFileParamSpace));
    }
    dNofnameChkBox->SetChecked(ReadSetting(Ini, kNoDestFileParamNeeded));
    if (!dNofnameChkBox->Checked()) {
        dfnameEB->SetText(ReadSetting(Ini, kDestFileParam));
        dfnameSpaceChkBox->SetChecked(ReadSetting(Ini, kDestFileParamSpace));
    }
    mp3TempdirChkBox->SetChecked(ReadSetting(Ini, kWav2MP3UseTempFolder));
    if (!mp3TempdirChkBox->Checked())
        mp3ddirEB->SetText(ReadSetting(Ini, kWav2MP3DestinationDir));
    mp3MiscEB->SetText(ReadSetting(Ini, kWav2MP3MiscParams));
    WAV2MP3ExitEB->SetText(ReadSetting(Ini, kWav2MP3SuccessExitCode));
    ParEncodeChkBox->SetChecked(ReadSetting(Ini, kParallelEncode));
    shortfilenamesChkBox->SetChecked(ReadSetting(Ini, kShortFileNames));
    DelWavChkBox->SetChecked(ReadSetting(Ini, kDelWavs));
}

// ---------------------------------------------------------------- saving

void TSettingsDlg::ApplyBtnClick(TObject*)
{
    // One change of the file: every key or none.
    TIniFileEdit Ini(kVelmorinIni);
    // The three save groups write into the same edit object; nothing reaches the file until
    // UpdateFile.
    SaveGeneral(Ini);
    SaveExtractor(Ini);
    SaveEncoder(Ini);
    // Writes all collected changes to the ini file at once.
    Ini.UpdateFile();
    ApplyBtn->SetEnabled(false);
}

void TSettingsDlg::SaveGeneral(TCustomIniFile& Ini)
{
    WriteSetting(Ini, kArtistinFname, ArtistChkBox->Checked());
    WriteSetting(Ini, kAlbuminFname, AlbumChkBox->Checked());
    WriteSetting(Ini, kSonginFname, SongChkBox->Checked());
    WriteSetting(Ini, kTrackinFname, TrackChkBox->Checked());
    WriteSetting(Ini, kPicOnBackdrop, PicBackChkBox->Checked());
    WriteSetting(Ini, kPicInWin, PicWinChkBox->Checked());
    WriteSetting(Ini, kAutoPlay, AutoPlayChkBox->Checked());
    WriteSetting(Ini, kStopCDonExit, StopCDChkBox->Checked());
    // Only what was read: without the events component the box stands for nothing.
    if (NoAutoInsertChkBox->Enabled())
        WriteSetting(Ini, kNoAutoInsert, NoAutoInsertChkBox->Checked());
}

void TSettingsDlg::SaveExtractor(TCustomIniFile& Ini)
{
    WriteSetting(Ini, kCD2WavApp, CD2WavAppEB->Text());
    WriteSetting(Ini, kTrkParam, CDTrkEB->Text());
    WriteSetting(Ini, kTrkParamSpace, CDtrkSpaceDB->Checked());
    WriteSetting(Ini, kFileNameParam, FnameEB->Text());
    WriteSetting(Ini, kFileNameParamSpace, FnameSpaceCB->Checked());
    WriteSetting(Ini, kCD2WavUseTempFolder, TempDirCB->Checked());
    // With the temporary folder ticked, the folder key is left as stored.
    if (!TempDirCB->Checked())
        WriteSetting(Ini, kCD2WavDestinationDir, DDirectoryEB->Text());
    WriteSetting(Ini, kCD2WavMiscParams, MiscEB->Text());
    // The exit code is written directly as a string under the extractor's section with
    // kSuccessExitCodeWritten, not through WriteSetting.
    Ini.WriteString(kCD2WavSection, kSuccessExitCodeWritten, CD2WavExitEb->Text());
}

void TSettingsDlg::SaveEncoder(TCustomIniFile& Ini)
{
    WriteSetting(Ini, kWav2MP3App, Wav2Mp3AppEB->Text());
    WriteSetting(Ini, kNoSrcFileParamNeeded, sNofnameChkBox->Checked());
    if (!sNofnameChkBox->Checked()) {
        WriteSetting(Ini, kSrcFileParam, sfnameEB->Text());
        WriteSetting(Ini, kSrcFileParamSpace, sfnameSpacechkbox->Checked());
    }
    WriteSetting(Ini, kNoDestFileParamNeeded, dNofnameChkBox->Checked());
    // The destination keys are written only when a destination parameter is needed, matching what
    // LoadEncoder reads.
    if (!dNofnameChkBox->Checked()) {
        WriteSetting(Ini, kDestFileParam, dfnameEB->Text());
        WriteSetting(Ini, kDestFileParamSpace, dfnameSpaceChkBox->Checked());
    }
    WriteSetting(Ini, kWav2MP3UseTempFolder, mp3TempdirChkBox->Checked());
    if (!mp3TempdirChkBox->Checked())
        WriteSetting(Ini, kWav2MP3DestinationDir, mp3ddirEB->Text());
    WriteSetting(Ini, kWav2MP3MiscParams, mp3MiscEB->Text());
    // The encoder's exit code is written under the encoder's own section with the same key as the
    // extractor's.
    Ini.WriteString(kWav2MP3Section, kSuccessExitCodeWritten, WAV2MP3ExitEB->Text());
    WriteSetting(Ini, kParallelEncode, ParEncodeChkBox->Checked());
    WriteSetting(Ini, kShortFileNames, shortfilenamesChkBox->Checked());
    WriteSetting(Ini, kDelWavs, DelWavChkBox->Checked());
}

void TSettingsDlg::OKBtnClick(TObject* Sender)
{
    // Saves only when "&Apply" is enabled, that is, when a handler marked a change since the last
    // load or apply.
    if (ApplyBtn->Enabled())
        ApplyBtnClick(Sender);
    // The dialog is hidden, not freed.
    Hide();
}

void TSettingsDlg::CancelBtnClick(TObject*)
{
    // Nothing is saved. The next FormShow reloads every control from the file, so these edits are
    // lost.
    Hide();
}

void TSettingsDlg::AnyChange(TObject*)
{
    ApplyBtn->SetEnabled(true);
}

// ---------------------------------------------------------------- samples

void TSettingsDlg::UpdateFName(TObject*)
{
    const bool AnyPart = ArtistChkBox->Checked() || AlbumChkBox->Checked() || SongChkBox->Checked() ||
        TrackChkBox->Checked();
    // While loading, the boxes pass through states that the file never held.
    if (!AnyPart && !FLoading) {
        // The name-part warning is shown only outside loading, since loading can pass through
        // states with no part ticked.
        ShowMessage(kNoNamePart);
        // The nested call sees Song ticked and updates the sample, so this call stops here to
        // avoid doing it twice.
        SongChkBox->SetChecked(true); // runs this handler again
        return;
    }
    FnameSample->SetCaption(FileNameSampleText(ArtistChkBox->Checked(), AlbumChkBox->Checked(), SongChkBox->Checked(),
                                               TrackChkBox->Checked()));
    ApplyBtn->SetEnabled(true);
}

void TSettingsDlg::ShowSample(TFileLabel& Sample, const std::string& Program, const std::string& Text)
{
    // A blank path clears the sample, a path with no file shows kNoApplication, and otherwise the
    // command text is shown.
    if (Blank(Program))
        Sample.SetFileName("");
    else if (!FileExists(Program))
        Sample.SetFileName(kNoApplication);
    else
        Sample.SetFileName(Text);
    // Shortened to the last part alone, the text shows no "..." but is cut
    // all the same.
    const bool Shortened = Sample.DisplayText() != Sample.FileName();
    // The hint is empty when the whole text fits.
    Sample.SetHint(Shortened ? Sample.FileName() : std::string());
}

void TSettingsDlg::UpdateSample(TObject*)
{
    ApplyBtn->SetEnabled(true);
    // Aggregate initialisation: the values must follow the field order of TExtractionSample.
    const TExtractionSample Sample{CD2WavAppEB->Text(), CDTrkEB->Text(),         CDtrkSpaceDB->Checked(),
                                   FnameEB->Text(),     FnameSpaceCB->Checked(), DDirectoryEB->Text(),
                                   MiscEB->Text()};
    ShowSample(*CD2WavSample, Sample.Program, ExtractionSampleText(Sample));
}

void TSettingsDlg::UpdateMP3Sample(TObject*)
{
    // The parameter edits follow their "not required" boxes. EncodingSampleText ignores the
    // parameter text when its box is ticked.
    sfnameEB->SetEnabled(!sNofnameChkBox->Checked());
    sfnameSpacechkbox->SetEnabled(!sNofnameChkBox->Checked());
    dfnameEB->SetEnabled(!dNofnameChkBox->Checked());
    dfnameSpaceChkBox->SetEnabled(!dNofnameChkBox->Checked());
    ApplyBtn->SetEnabled(true);
    // The values follow the field order of TEncodingSample, with the short-names box last.
    const TEncodingSample Sample{Wav2Mp3AppEB->Text(),           sfnameEB->Text(),  sfnameSpacechkbox->Checked(),
                                 sNofnameChkBox->Checked(),      dfnameEB->Text(),  dfnameSpaceChkBox->Checked(),
                                 dNofnameChkBox->Checked(),      mp3ddirEB->Text(), mp3MiscEB->Text(),
                                 shortfilenamesChkBox->Checked()};
    ShowSample(*WAV2MP3Sample, Sample.Program, EncodingSampleText(Sample));
}

void TSettingsDlg::ShowProgramIcon(TImage& Image, const std::string& Program)
{
    // For a missing program, or when no icon is found, the previous icon stays in place.
    if (!FileExists(Program))
        return;
    WORD Index = 0;
    // Index starts at 0 and is passed by address.
    const HICON Icon = ExtractAssociatedIconA(HInstance, Program.c_str(), &Index);
    if (!Icon)
        return;
    TIcon* Picture = Image.Picture()->Icon();
    Picture->SetHandle(Icon);
    // The image is resized to the icon's own size at its current position.
    Image.SetBounds(Image.Left(), Image.Top(), Picture->Width(), Picture->Height());
}

void TSettingsDlg::CD2WavAppEBChange(TObject* Sender)
{
    // The icon is refreshed before the sample is, so both reflect the edited path.
    ShowProgramIcon(*AppIcon, CD2WavAppEB->Text());
    UpdateSample(Sender);
}

void TSettingsDlg::Wav2Mp3AppEBChange(TObject* Sender)
{
    ShowProgramIcon(*mp3AppIcon, Wav2Mp3AppEB->Text());
    UpdateMP3Sample(Sender);
}

// ---------------------------------------------------------------- folders

void TSettingsDlg::FollowTempFolderBox(TCheckBox& Box, TEdit& Folder, TButton& Browse)
{
    // Ticking the box fills in the temporary folder path. Clearing it leaves that path in the
    // edit, now editable.
    if (Box.Checked())
        Folder.SetText(TempFolderPath());
    Folder.SetEnabled(!Box.Checked());
    Browse.SetEnabled(!Box.Checked());
}

void TSettingsDlg::TempDirCBClick(TObject* Sender)
{
    FollowTempFolderBox(*TempDirCB, *DDirectoryEB, *DDirectoryBtn);
    UpdateSample(Sender);
}

void TSettingsDlg::mp3TempdirChkBoxClick(TObject* Sender)
{
    FollowTempFolderBox(*mp3TempdirChkBox, *mp3ddirEB, *mp3ddirbrwsbtn);
    UpdateMP3Sample(Sender);
}

void TSettingsDlg::DDirectoryBtnClick(TObject* Sender)
{
    // One handler serves both folder buttons; the sender chooses the title and the edit to fill.
    const bool Mp3 = Sender == mp3ddirbrwsbtn;
    BrowseFolder1->SetDirectory(ProgramFolder());
    BrowseFolder1->SetTitle(Mp3 ? "Destination directory for encoded .MP3 files"
                                : "Destination directory for extracted .WAV files");
    // On cancel the edit is unchanged.
    if (BrowseFolder1->Execute())
        (Mp3 ? mp3ddirEB : DDirectoryEB)->SetText(BrowseFolder1->Directory());
}

void TSettingsDlg::CD2WavBrowseBtnClick(TObject* Sender)
{
    OpenDialog1->SetInitialDir(ProgramFolder());
    // Shared by both program browse buttons. Any sender other than WAV2MP3Btn fills the
    // extractor's program edit.
    if (OpenDialog1->Execute())
        (Sender == WAV2MP3Btn ? Wav2Mp3AppEB : CD2WavAppEB)->SetText(OpenDialog1->FileName());
}

// ---------------------------------------------------------------- the rest

void TSettingsDlg::NoAutoInsertChkBoxClick(TObject*)
{
    // Ignored while loading, and when there is no events component to change.
    if (FLoading || !FAudioCDEvents)
        return;
    // A ticked box means no autorun.
    const bool AutoRun = !NoAutoInsertChkBox->Checked();
    TAudioCDOptions& AudioCD = *FAudioCDEvents->OptionsAudioCD();
    // Only the rAutorun flag is removed from the Audio CD reset set, and autorun is then set. The
    // general options get reset turned off completely.
    AudioCD.SetReset(AudioCD.Reset() & ~AudioCDReset(rAutorun));
    AudioCD.SetAutoRun(AutoRun);
    FAudioCDEvents->Options()->SetReset(false);
    FAudioCDEvents->Options()->SetAutoRun(AutoRun);
    MessageDlg(kAutoInsertNotice, mtInformation, MsgDlgButton(mbOK), kGeneralHelpContext);
    // The events component changes at once, on the click, while the kNoAutoInsert key is saved
    // only by "&Apply".
    ApplyBtn->SetEnabled(true);
}

void TSettingsDlg::PageControl1Change(TObject*)
{
    const TScrollingTabSheet* Page = PageControl1->ActivePage();
    // Every page other than "WAV to MP3" and "General", that is "CD to WAV", gets the extractor's
    // help context.
    const int32_t HelpContext = Page == WAV2MP3Sheet ? kWav2MP3HelpContext
        : Page == GeneralSheet                       ? kGeneralHelpContext
                                                     : kCD2WavHelpContext;
    HelpBtn->SetHelpContext(HelpContext);
    SetHelpContext(HelpContext);
}

void TSettingsDlg::PlugInBtnClick(TObject*)
{
    OpenDialog1->SetInitialDir(ProgramFolder());
    OpenDialog1->SetFilterIndex(kPlugInFilter);
    const bool Chosen = OpenDialog1->Execute();
    // The program filter is restored whether or not a file was chosen.
    OpenDialog1->SetFilterIndex(kProgramFilter);
    if (!Chosen)
        return;
    const std::string PlugIn = OpenDialog1->FileName();
    // PlugInHostVersion is set from the program's own file version before InstallPlugIn runs.
    PlugInHostVersion = FileVersionNumber(Application->ExeName());
    // If the installation fails, the dialog returns here with no message of its own.
    if (!InstallPlugIn(kVelmorinIni, PlugIn))
        return;
    // The controls are reloaded to show the keys the plug-in wrote. This discards unsaved edits
    // and disables "&Apply".
    LoadSettings();
    ShowMessage("Installation of Velmorin Plug-in, \n" + PlugIn + "\n, was sucessful!");
}

void TSettingsDlg::FormResize(TObject*)
{
    // Nothing is written before the first showing or while the application is terminating.
    if (!FShown || Application->Terminated())
        return;
    TIniFile Ini(kVelmorinIni);
    // Every resize rewrites the placement together with the current screen size.
    WritePlacement(Ini, kSettingsSection, kWindowPlacement, {Left(), Top(), Width(), Height()}, Screen->Width(),
                   Screen->Height());
}

void TSettingsDlg::TurnToPage(TScrollingTabSheet* Page)
{
    PageControl1->SetActivePage(Page);
    // The help context is set explicitly here rather than left to the page control's change event.
    PageControl1Change(PageControl1);
}
