// The settings dialog on the player's machine: every key loaded and saved
// with its conditions, the three samples, "&Apply", the folder boxes and
// pickers, the autoinsert switch and the plug-in button.
#include "cdcommon/Globalv.h"
#include "cdcommon/VelmorinSettings.h"
#include "cdcommon/vlnplugin.h"
#include "player/AudioCDEvents.h"
#include "player/setfrm.h"
#include "tests/player/PlayerFixture.h"

#include "controls/BrowseFolder.h"
#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/Screen.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/classes/core/Registry.h"
#include "platform/classes/graphics/Clipboard.h"
#include "platform/classes/graphics/Picture.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/HostPath.h"
#include "platform/win/kernel/RegistryHandles.h"

#include <fstream>
#include <sstream>

namespace {

// Fixture for the dialog tests. Its helpers share the one global dialog and the settings file at
// C:\WINDOWS\Velmorin.ini, which WriteSettings, SettingsText and Read reach directly.
class SettingsDialogTest : public PlayerTest {
protected:
    // Creates the form only while the global SettingsDlg is still null, so every call in a test
    // returns the same instance and its state carries over from step to step.
    TSettingsDlg& Dialog()
    {
        if (!SettingsDlg)
            Application->CreateForm(SettingsDlg);
        return *SettingsDlg;
    }
    // Shows the dialog afresh, so that it loads the file.
    TSettingsDlg& Shown()
    {
        TSettingsDlg& Dlg = Dialog();
        // Hiding first makes the following Show a real change even when the dialog is already
        // visible; ProcessMessages then lets queued messages run before the caller checks
        // anything.
        Dlg.Hide();
        Dlg.Show();
        Application->ProcessMessages();
        return Dlg;
    }
    // Replaces the whole file; WriteSettings("") leaves it empty, so anything found afterwards was
    // written by the dialog.
    static void WriteSettings(const std::string& Text) { WriteFile("C:\\WINDOWS\\Velmorin.ini", Text); }
    static std::string SettingsText() { return FileText("C:\\WINDOWS\\Velmorin.ini"); }
    static std::string Read(const std::string& Section, const std::string& Ident) { return Setting(Section, Ident); }
    // Applies what the dialog shows, whether or not anything changed.
    static void Apply(TSettingsDlg& Dlg)
    {
        // AnyChange is called as a change handler would be, with no sender, which enables the
        // Apply button as any edit would before it is clicked.
        Dlg.AnyChange(nullptr);
        Dlg.ApplyBtn->Click();
    }
};

// Each Boolean key with its box, each string key with its edit.
struct TBoxKey {
    TBoolSetting Setting;
    // A pointer to a member of TSettingsDlg, read as (Dlg.*Key.Box), so one static table serves
    // whatever instance Dialog() returns.
    TCheckBox* TSettingsDlg::*Box;
};
struct TEditKey {
    TStringSetting Setting;
    TEdit* TSettingsDlg::*Edit;
};
// Every Boolean key of the tests except NoAutoInsert, which depends on the events component and is
// checked by AutoInsertTest instead.
const TBoxKey kBoxKeys[] = {
    {kArtistinFname, &TSettingsDlg::ArtistChkBox},
    {kAlbuminFname, &TSettingsDlg::AlbumChkBox},
    {kSonginFname, &TSettingsDlg::SongChkBox},
    {kTrackinFname, &TSettingsDlg::TrackChkBox},
    {kPicOnBackdrop, &TSettingsDlg::PicBackChkBox},
    {kPicInWin, &TSettingsDlg::PicWinChkBox},
    {kAutoPlay, &TSettingsDlg::AutoPlayChkBox},
    {kStopCDonExit, &TSettingsDlg::StopCDChkBox},
    {kTrkParamSpace, &TSettingsDlg::CDtrkSpaceDB},
    {kFileNameParamSpace, &TSettingsDlg::FnameSpaceCB},
    {kCD2WavUseTempFolder, &TSettingsDlg::TempDirCB},
    {kNoSrcFileParamNeeded, &TSettingsDlg::sNofnameChkBox},
    {kSrcFileParamSpace, &TSettingsDlg::sfnameSpacechkbox},
    {kNoDestFileParamNeeded, &TSettingsDlg::dNofnameChkBox},
    {kDestFileParamSpace, &TSettingsDlg::dfnameSpaceChkBox},
    {kWav2MP3UseTempFolder, &TSettingsDlg::mp3TempdirChkBox},
    {kParallelEncode, &TSettingsDlg::ParEncodeChkBox},
    {kShortFileNames, &TSettingsDlg::shortfilenamesChkBox},
    {kDelWavs, &TSettingsDlg::DelWavChkBox},
};
// The twelve string keys. The tests store "v" plus each identifier, e.g. "vSuccessExitCode", so a
// value read into the wrong edit shows up.
const TEditKey kEditKeys[] = {
    {kCD2WavApp, &TSettingsDlg::CD2WavAppEB},       {kTrkParam, &TSettingsDlg::CDTrkEB},
    {kFileNameParam, &TSettingsDlg::FnameEB},       {kCD2WavDestinationDir, &TSettingsDlg::DDirectoryEB},
    {kCD2WavMiscParams, &TSettingsDlg::MiscEB},     {kCD2WavSuccessExitCode, &TSettingsDlg::CD2WavExitEb},
    {kWav2MP3App, &TSettingsDlg::Wav2Mp3AppEB},     {kSrcFileParam, &TSettingsDlg::sfnameEB},
    {kDestFileParam, &TSettingsDlg::dfnameEB},      {kWav2MP3DestinationDir, &TSettingsDlg::mp3ddirEB},
    {kWav2MP3MiscParams, &TSettingsDlg::mp3MiscEB}, {kWav2MP3SuccessExitCode, &TSettingsDlg::WAV2MP3ExitEB},
};

// Keys whose box decides whether other keys are read and written.
bool Conditional(const TBoolSetting& Setting)
{
    // Matches on the text of section and identifier rather than on pointers, so any copy of one of
    // these four settings counts. Each of the four, when ticked, hides or skips a folder or
    // parameter key.
    for (const TBoolSetting& Condition :
         {kCD2WavUseTempFolder, kNoSrcFileParamNeeded, kNoDestFileParamNeeded, kWav2MP3UseTempFolder})
        if (std::string(Setting.Section) == Condition.Section && std::string(Setting.Ident) == Condition.Ident)
            return true;
    return false;
}

// Checks the form as created, before any load: the help context of each page (220 General, 125 CD
// to WAV, 440 WAV to MP3) and of the controls on it, the disabled Apply button, and the open
// dialog's three filters, the third being plug-ins.
TEST_F(SettingsDialogTest, TheStoredFormHasItsPagesCaptionsAndHelpContexts)
{
    TSettingsDlg& Dlg = Dialog();
    EXPECT_EQ(Dlg.Caption(), "Velmorin Settings");
    EXPECT_EQ(Dlg.PageControl1->ActivePage(), Dlg.GeneralSheet);
    const struct {
        TWinControl* control;
        std::string caption;
        int32_t helpContext;
    } controls[] = {
        {Dlg.GeneralSheet, "General", 220},
        {Dlg.CD2WavSheet, "CD to WAV", 125},
        {Dlg.WAV2MP3Sheet, "WAV to MP3", 440},
        {Dlg.ArtistChkBox, "Artist", 220},
        {Dlg.SongChkBox, "Songname", 220},
        {Dlg.TrackChkBox, "Track Number", 220},
        {Dlg.PicBackChkBox, "Show attached graphics as the Windows desktop background.", 220},
        {Dlg.NoAutoInsertChkBox, "Permanently disable Windows AutoInsert Notification.", 220},
        {Dlg.StopCDChkBox, "Stop Playing CD on program exit.", 220},
        {Dlg.CDtrkSpaceDB, "Parameter needs a space", 125},
        {Dlg.TempDirCB, "Use Temporary directory for files.", 125},
        {Dlg.CD2WavExitEb, "", 125},
        {Dlg.sNofnameChkBox, "Specifier not required", 440},
        {Dlg.ParEncodeChkBox, "Encode WAV to MP3 while extracting other CD Tracks", 440},
        {Dlg.shortfilenamesChkBox, "This application requires 8.3 (16bit) filenames", 440},
        {Dlg.DelWavChkBox, "Delete WAV files after sucessful MP3 Encode", 440},
        {Dlg.ApplyBtn, "&Apply", 0},
        {Dlg.PlugInBtn, "Read Plug In", 330},
    };
    for (const auto& c : controls) {
        // An empty caption here means the control, such as the exit-code edit, is checked for its
        // help context only.
        if (!c.caption.empty()) {
            EXPECT_EQ(c.control->Caption(), c.caption) << c.control->Name();
        }
        EXPECT_EQ(c.control->HelpContext(), c.helpContext) << c.control->Name();
    }
    EXPECT_EQ(Dlg.NoAutoInsertChkBox->Hint(),
              "Enable if you have trouble with CD to WAV conversions. (reboot necessary)");
    EXPECT_FALSE(Dlg.ApplyBtn->Enabled());
    EXPECT_EQ(Dlg.OpenDialog1->Filter(),
              "Executable files (*.exe, *.com, *.bat)|*.exe; *.com; *.bat|All Files "
              "(*.*)|*.*|Velmorin Plug Ins (*.vlnp)|*.vlnp");
    EXPECT_FALSE(Dlg.CapHelp1->Enabled());
    EXPECT_EQ(Dlg.CD2WavSample->Separator(), "\\");
}

// Three rounds: the defaults load; then every key flipped in the file loads; then an emptied file
// is filled again by Apply with what the dialog shows.
TEST_F(SettingsDialogTest, EveryKeyLoadsWithItsDefaultAndSavesBack)
{
    TSettingsDlg& Dlg = Shown();
    for (const TBoxKey& Key : kBoxKeys)
        EXPECT_EQ((Dlg.*Key.Box)->Checked(), Key.Setting.Default) << Key.Setting.Ident;
    for (const TEditKey& Key : kEditKeys)
        EXPECT_EQ((Dlg.*Key.Edit)->Text(), Key.Setting.Default) << Key.Setting.Ident;

    // Every other value, the conditions left so that each key is read.
    {
        // The block ends this TIniFile before the dialog loads the file again.
        TIniFile Ini(kVelmorinIni);
        for (const TBoxKey& Key : kBoxKeys)
            if (!Conditional(Key.Setting))
                WriteSetting(Ini, Key.Setting, !Key.Setting.Default);
        for (const TEditKey& Key : kEditKeys)
            WriteSetting(Ini, Key.Setting, std::string("v") + Key.Setting.Ident);
    }
    Shown();
    // The conditions were never written, so they still show false; every other box shows the
    // opposite of its default.
    for (const TBoxKey& Key : kBoxKeys)
        EXPECT_EQ((Dlg.*Key.Box)->Checked(), Conditional(Key.Setting) ? false : !Key.Setting.Default)
            << Key.Setting.Ident;
    for (const TEditKey& Key : kEditKeys)
        EXPECT_EQ((Dlg.*Key.Edit)->Text(), std::string("v") + Key.Setting.Ident) << Key.Setting.Ident;

    WriteSettings("");
    // Nothing changed since the load, so Apply is what writes every key into the empty file.
    Apply(Dlg);
    TIniFile Ini(kVelmorinIni);
    for (const TBoxKey& Key : kBoxKeys)
        EXPECT_EQ(ReadSetting(Ini, Key.Setting), Conditional(Key.Setting) ? false : !Key.Setting.Default)
            << Key.Setting.Ident;
    for (const TEditKey& Key : kEditKeys)
        EXPECT_EQ(ReadSetting(Ini, Key.Setting), std::string("v") + Key.Setting.Ident) << Key.Setting.Ident;
    const std::string Text = SettingsText();
    // App is the first key written under [CD2Wav], and lines end in CR LF.
    EXPECT_NE(Text.find("[CD2Wav]\r\nApp="), std::string::npos);
    // ReadSetting above found the same value under its mixed-case name, so the lookup ignores
    // case.
    EXPECT_NE(Text.find("SUCCESSEXITCODE=vSuccessExitCode"), std::string::npos) << "written under its upper-case name";
    EXPECT_EQ(Text.find("NoAutoInsert"), std::string::npos) << "not without the events component";
}

// UseTempFolder=1 shows the temporary folder in a disabled edit. noSrcFileParamNeeded=1 leaves
// SrcFileParam and its space box unread, empty and disabled, while the stored "-i" and "1" survive
// each Apply until that condition is cleared.
TEST_F(SettingsDialogTest, FoldersAndParametersFollowTheirBoxes)
{
    WriteSettings("[CD2Wav]\r\nUseTempFolder=1\r\nDestinationDir=C:\\Music\\Wav\r\n"
                  "[Wav2MP3]\r\nnoSrcFileParamNeeded=1\r\nSrcFileParam=-i\r\nSrcFileParamSpace=1\r\n"
                  "noDestFileParamNeeded=0\r\nDestFileParam=-o\r\n");
    TSettingsDlg& Dlg = Shown();
    EXPECT_EQ(Dlg.DDirectoryEB->Text(), TempFolderPath()) << "the temporary folder, not the stored one";
    EXPECT_FALSE(Dlg.DDirectoryEB->Enabled());
    EXPECT_FALSE(Dlg.DDirectoryBtn->Enabled());
    EXPECT_TRUE(Dlg.mp3ddirEB->Enabled());
    EXPECT_EQ(Dlg.sfnameEB->Text(), "") << "a parameter that is not required is not read";
    EXPECT_FALSE(Dlg.sfnameEB->Enabled());
    EXPECT_FALSE(Dlg.sfnameSpacechkbox->Checked());
    EXPECT_FALSE(Dlg.sfnameSpacechkbox->Enabled());
    EXPECT_EQ(Dlg.dfnameEB->Text(), "-o");
    EXPECT_TRUE(Dlg.dfnameEB->Enabled());

    // Typed into a disabled edit whose key is not written while its condition holds.
    Dlg.sfnameEB->SetText("-x");
    Dlg.mp3ddirEB->SetText("C:\\Mp3");
    Apply(Dlg);
    EXPECT_EQ(Read("CD2Wav", "DestinationDir"), "C:\\Music\\Wav") << "kept while the temporary folder is used";
    EXPECT_EQ(Read("Wav2MP3", "SrcFileParam"), "-i");
    EXPECT_EQ(Read("Wav2MP3", "SrcFileParamSpace"), "1");

    Dlg.TempDirCB->SetChecked(false);
    EXPECT_TRUE(Dlg.DDirectoryEB->Enabled());
    EXPECT_TRUE(Dlg.DDirectoryBtn->Enabled());
    Dlg.DDirectoryEB->SetText("C:\\Rips");
    // sfnameEB still holds the "-x" typed above, which the next Apply now writes.
    Dlg.sNofnameChkBox->SetChecked(false);
    EXPECT_TRUE(Dlg.sfnameEB->Enabled());
    // Ticking replaces the edit's text with the temporary folder, while the key keeps "C:\Mp3"
    // from the earlier Apply.
    Dlg.mp3TempdirChkBox->SetChecked(true);
    EXPECT_EQ(Dlg.mp3ddirEB->Text(), TempFolderPath());
    EXPECT_FALSE(Dlg.mp3ddirbrwsbtn->Enabled());
    // The box changes above have already enabled the button, so a plain click applies.
    Dlg.ApplyBtn->Click();
    EXPECT_EQ(Read("CD2Wav", "UseTempFolder"), "0");
    EXPECT_EQ(Read("CD2Wav", "DestinationDir"), "C:\\Rips");
    EXPECT_EQ(Read("Wav2MP3", "SrcFileParam"), "-x");
    EXPECT_EQ(Read("Wav2MP3", "DestinationDir"), "C:\\Mp3") << "the temporary folder is not stored";

    // The space box is ticked before its condition. DestFileParamSpace then keeps the "0" the
    // first Apply wrote while the box was clear, showing it is not written.
    Dlg.dfnameSpaceChkBox->SetChecked(true);
    Dlg.dNofnameChkBox->SetChecked(true);
    EXPECT_FALSE(Dlg.dfnameEB->Enabled());
    Dlg.dfnameEB->SetText("-y");
    Dlg.ApplyBtn->Click();
    EXPECT_EQ(Read("Wav2MP3", "noDestFileParamNeeded"), "1");
    EXPECT_EQ(Read("Wav2MP3", "DestFileParam"), "-o") << "a parameter that is not required is not written";
    EXPECT_EQ(Read("Wav2MP3", "DestFileParamSpace"), "0");
}

// Each of the six controls in the loop must enable Apply through its change handler; the button is
// disabled before each one so every control is checked on its own.
TEST_F(SettingsDialogTest, ApplyIsEnabledByAChangeAndOKAppliesOnlyThen)
{
    WriteSettings("[Global]\r\nAutoPlay=0\r\n");
    TSettingsDlg& Dlg = Shown();
    EXPECT_FALSE(Dlg.ApplyBtn->Enabled()) << "loading is no change";
    Dlg.AutoPlayChkBox->SetChecked(true);
    EXPECT_TRUE(Dlg.ApplyBtn->Enabled());
    Dlg.ApplyBtn->Click();
    EXPECT_FALSE(Dlg.ApplyBtn->Enabled());
    EXPECT_EQ(Read("Global", "AutoPlay"), "1");

    for (TControl* Change : std::initializer_list<TControl*>{Dlg.CD2WavExitEb, Dlg.WAV2MP3ExitEB, Dlg.MiscEB,
                                                             Dlg.mp3MiscEB, Dlg.ArtistChkBox, Dlg.StopCDChkBox}) {
        Dlg.ApplyBtn->SetEnabled(false);
        // Edits get a "1" appended so their text surely differs; boxes are toggled.
        if (auto* Edit = dynamic_cast<TEdit*>(Change))
            Edit->SetText(Edit->Text() + "1");
        else
            static_cast<TCheckBox*>(Change)->SetChecked(!static_cast<TCheckBox*>(Change)->Checked());
        EXPECT_TRUE(Dlg.ApplyBtn->Enabled()) << Change->Name();
    }

    // The reload drops the loop's unapplied changes. StopCDonExit holds the "0" written by the
    // first Apply, which Cancel must leave.
    Shown();
    Dlg.StopCDChkBox->SetChecked(true);
    Dlg.CancelBtn->Click();
    EXPECT_FALSE(Dlg.Visible());
    EXPECT_EQ(Read("Global", "StopCDonExit"), "0") << "Cancel writes nothing";

    const std::string Before = SettingsText();
    // Shown returns the dialog, so the reload and the click are chained; with no change since the
    // load, OK only closes.
    Shown().OKBtn->Click();
    EXPECT_FALSE(Dlg.Visible());
    EXPECT_EQ(SettingsText(), Before) << "OK without a change writes nothing";
    Shown().StopCDChkBox->SetChecked(true);
    Dlg.OKBtn->Click();
    EXPECT_EQ(Read("Global", "StopCDonExit"), "1");
}

// A value holding line breaks and a section header cannot be one line of the file, so the handler,
// called directly, throws EIniFileException. The AutoPlay change made before it must not reach the
// file either.
TEST_F(SettingsDialogTest, ARefusedValueLeavesEveryKeyAsItWas)
{
    WriteSettings("[Global]\r\nAutoPlay=0\r\n");
    TSettingsDlg& Dlg = Shown();
    Dlg.AutoPlayChkBox->SetChecked(true);
    Dlg.mp3MiscEB->SetText("--quiet\r\n[Global]\r\nAutoPlay=0");
    EXPECT_THROW(Dlg.ApplyBtnClick(nullptr), EIniFileException);
    EXPECT_EQ(SettingsText(), "[Global]\r\nAutoPlay=0\r\n") << "not even the keys before the refused one";
    EXPECT_TRUE(Dlg.ApplyBtn->Enabled()) << "still to be applied";
}

// 1100 characters are pasted into every edit. Whatever each edit keeps must read back unchanged
// after Apply, so no edit holds a value longer than reading the key returns.
TEST_F(SettingsDialogTest, NoTypedValueIsLongerThanTheFileGivesBack)
{
    TSettingsDlg& Dlg = Shown();
    Clipboard()->SetAsText(std::string(1100, 'x'));
    for (const TEditKey& Key : kEditKeys) {
        (Dlg.*Key.Edit)->SelectAll();
        (Dlg.*Key.Edit)->PasteFromClipboard();
    }
    Dlg.ApplyBtn->Click();
    TIniFile Ini(kVelmorinIni);
    for (const TEditKey& Key : kEditKeys)
        EXPECT_EQ(ReadSetting(Ini, Key.Setting), (Dlg.*Key.Edit)->Text()) << Key.Setting.Ident;
}

TEST_F(SettingsDialogTest, TheNameSampleHasOnePartAtLeast)
{
    EXPECT_EQ(FileNameSampleText(true, false, true, false), "Artist - Songname.???");
    EXPECT_EQ(FileNameSampleText(true, true, true, true), "Artist - Album - Songname ##.???");
    EXPECT_EQ(FileNameSampleText(true, true, false, false), "Artist - Album.???");
    EXPECT_EQ(FileNameSampleText(false, false, false, true), "##.???");
    EXPECT_EQ(FileNameSampleText(false, true, false, false), "Album.???");

    TSettingsDlg& Dlg = Shown();
    // The defaults load Artist and Songname.
    EXPECT_EQ(Dlg.FnameSample->Caption(), "Artist - Songname.???");
    Dlg.TrackChkBox->SetChecked(true);
    EXPECT_EQ(Dlg.FnameSample->Caption(), "Artist - Songname ##.???");
    Dlg.ArtistChkBox->SetChecked(false);
    Dlg.TrackChkBox->SetChecked(false);
    // The message is answered in advance: unticking the last part raises it, and the dialog ticks
    // Songname again.
    user.Answer(Application->Title(), "You must select at least 1 filename property.", mrOk);
    Dlg.SongChkBox->SetChecked(false);
    EXPECT_TRUE(Dlg.SongChkBox->Checked()) << "ticked again";
    EXPECT_EQ(Dlg.FnameSample->Caption(), "Songname.???");

    // A file that names no part loads with the song, without a message.
    WriteSettings("[Global]\r\nArtistinFname=0\r\nAlbuminFname=0\r\nSonginFname=0\r\nTrackinFname=0\r\n");
    Shown();
    EXPECT_TRUE(Dlg.SongChkBox->Checked());
    EXPECT_EQ(Dlg.FnameSample->Caption(), "Songname.???");
    // The boxes pass through "no part" while a file of the track alone loads.
    WriteSettings("[Global]\r\nArtistinFname=0\r\nAlbuminFname=0\r\nSonginFname=0\r\nTrackinFname=1\r\n");
    Shown();
    // Songname stays unticked, so the load did not treat the moment with no part ticked as the
    // user clearing the last one.
    EXPECT_FALSE(Dlg.SongChkBox->Checked());
    EXPECT_EQ(Dlg.FnameSample->Caption(), "##.???");
}

// An extraction sample holds the program, the track switch and its space flag, the file switch and
// its space flag, the folder and the extra switches; the track is 3 and the file is track3.wav in
// every row. A space flag puts a space between switch and value, and a folder gets one backslash
// before the file. A blank track or file switch drops that part, and a blank folder leaves the
// bare file name.
TEST(SettingsSamples, TheCommandSamplesAreTheLinesTheProgramsWouldGet)
{
    const struct {
        TExtractionSample sample;
        const char* text;
    } extraction[] = {
        {{"C:\\rip.exe", "-t", true, "-o", true, "C:\\Music", "-q"}, "C:\\rip.exe -t 3 -o C:\\Music\\track3.wav -q"},
        {{"C:\\rip.exe", "-t", false, "-o", false, "C:\\Music\\", ""}, "C:\\rip.exe -t3 -oC:\\Music\\track3.wav "},
        {{"C:\\rip.exe", "", true, "-o", false, "", ""}, "C:\\rip.exe -otrack3.wav "},
        {{"C:\\rip.exe", " ", false, " ", false, "C:\\Music", " "}, "C:\\rip.exe "},
        {{"C:\\rip.exe", "", false, "-o", false, "  ", ""}, "C:\\rip.exe -otrack3.wav "}, // a blank folder
    };
    for (const auto& c : extraction)
        EXPECT_EQ(ExtractionSampleText(c.sample), c.text);

    // In the encoding rows the fourth and seventh fields keep the file name but drop its switch,
    // as "-i" is dropped in the third row; the last field gives 8.3 names such as ARTIST~1.WAV. An
    // empty switch without that field drops the file, leaving "C:\enc.exe " alone.
    const struct {
        TEncodingSample sample;
        const char* text;
    } encoding[] = {
        {{"C:\\enc.exe", "-i", true, false, "-o", true, false, "C:\\Music", "--quiet", false},
         "C:\\enc.exe -i Artist - SongName.WAV -o C:\\Music\\Artist - SongName.MP3 --quiet"},
        {{"C:\\enc.exe", "", false, true, "", false, true, "C:\\Music", "", true},
         "C:\\enc.exe ARTIST~1.WAV C:\\Music\\ARTIST~1.MP3 "},
        {{"C:\\enc.exe", "-i", false, true, "-o", false, false, "", "", false},
         "C:\\enc.exe Artist - SongName.WAV -oArtist - SongName.MP3 "},
        {{"C:\\enc.exe", "", false, false, "", false, false, "C:\\Music", "", false}, "C:\\enc.exe "},
        {{"C:\\enc.exe", "", false, true, "", false, true, " ", "", true}, "C:\\enc.exe ARTIST~1.WAV ARTIST~1.MP3 "},
    };
    for (const auto& c : encoding)
        EXPECT_EQ(EncodingSampleText(c.sample), c.text);
}

TEST_F(SettingsDialogTest, ASampleTooLongForItsLabelIsShortenedWithTheWholeLineAsItsHint)
{
    ForceDirectories("C:\\Program Files\\Rippers\\Very Long Folder Name\\Deeper Still");
    const std::string Program = "C:\\Program Files\\Rippers\\Very Long Folder Name\\Deeper Still\\rip.exe";
    // Each program is created as an empty file at the host path behind the emulated drive, so the
    // dialog finds it existing.
    std::ofstream(HostPathOf(Program)) << "";
    ForceDirectories("C:\\Tools");
    std::ofstream(HostPathOf("C:\\Tools\\rip.exe")) << "";
    TSettingsDlg& Dlg = Shown();

    EXPECT_EQ(Dlg.CD2WavSample->Caption(), "") << "no program";
    Dlg.CD2WavAppEB->SetText("C:\\Missing\\rip.exe");
    EXPECT_EQ(Dlg.CD2WavSample->Caption(), "The specified application does not exist!");

    Dlg.CD2WavAppEB->SetText("C:\\Tools\\rip.exe");
    Dlg.CDTrkEB->SetText("-t");
    // The trailing space comes before the empty extra switches; a sample shown whole has no hint.
    EXPECT_EQ(Dlg.CD2WavSample->Caption(), "C:\\Tools\\rip.exe -t3 ");
    EXPECT_EQ(Dlg.CD2WavSample->Hint(), "") << "shown whole";
    const std::string Switches(120, 'x');
    Dlg.MiscEB->SetText("--" + Switches);
    // Too long for the label, the sample first drops the program's folder rather than inserting
    // "...", and the hint carries the whole line.
    EXPECT_EQ(Dlg.CD2WavSample->Caption(), "rip.exe -t3 --" + Switches) << "a short path with long switches";
    EXPECT_EQ(Dlg.CD2WavSample->Hint(), "C:\\Tools\\rip.exe -t3 --" + Switches) << "shortened, if without \"...\"";
    Dlg.MiscEB->SetText("");

    Dlg.CD2WavAppEB->SetText(Program);
    Dlg.FnameEB->SetText("-o");
    Dlg.DDirectoryEB->SetText("C:\\Music");
    const std::string Whole = Program + " -t3 -oC:\\Music\\track3.wav ";
    // FileName keeps the whole line while the long folder path makes the caption shorten with
    // "...".
    EXPECT_EQ(Dlg.CD2WavSample->FileName(), Whole);
    EXPECT_NE(Dlg.CD2WavSample->Caption().find("..."), std::string::npos) << Dlg.CD2WavSample->Caption();
    EXPECT_EQ(Dlg.CD2WavSample->Hint(), Whole);

    Dlg.Wav2Mp3AppEB->SetText(Program);
    // With both parameters not required, the encoding sample names the bare files, and the
    // destination edit and its space box are disabled.
    Dlg.sNofnameChkBox->SetChecked(true);
    Dlg.dNofnameChkBox->SetChecked(true);
    EXPECT_FALSE(Dlg.dfnameEB->Enabled());
    EXPECT_FALSE(Dlg.dfnameSpaceChkBox->Enabled());
    EXPECT_EQ(Dlg.WAV2MP3Sample->Hint(), Program + " Artist - SongName.WAV Artist - SongName.MP3 ");
    EXPECT_NE(Dlg.WAV2MP3Sample->Caption().find("..."), std::string::npos);
}

TEST_F(SettingsDialogTest, ASampleShortenedByTheStoredPlacementHasTheWholeLineAsItsHint)
{
    TSettingsDlg& Dlg = Shown();
    // The longest program path whose sample the label shows whole.
    std::string Whole;
    // Lengthens one folder name a character at a time from 10, creating each program, until the
    // caption shows "..."; Whole keeps the last path shown in full.
    for (int32_t Length = 10; Length < 200; ++Length) {
        const std::string Program = "C:\\Tools\\Rip\\" + std::string(size_t(Length), 'a') + "\\rip.exe";
        ForceDirectories(ExtractFileDir(Program));
        std::ofstream(HostPathOf(Program)) << "";
        Dlg.CD2WavAppEB->SetText(Program);
        if (Dlg.CD2WavSample->Caption().find("...") != std::string::npos)
            break;
        Whole = Program;
    }
    Dlg.CD2WavAppEB->SetText(Whole);
    Apply(Dlg);
    Dlg.Hide();
    {
        TIniFile Ini(kVelmorinIni);
        // Stores a placement 5% narrower, e.g. a width of 600 becomes 570, so the reloaded label
        // no longer fits the sample that fitted before.
        WritePlacement(Ini, kSettingsSection, kWindowPlacement,
                       {Dlg.Left(), Dlg.Top(), Dlg.Width() * 95 / 100, Dlg.Height()}, Screen->Width(), Screen->Height());
    }
    Shown();
    ASSERT_NE(Dlg.CD2WavSample->Caption().find("..."), std::string::npos) << "narrower, the sample is shortened";
    // The hint is the whole line: the program and the space before the empty extra switches.
    EXPECT_EQ(Dlg.CD2WavSample->Hint(), Whole + " ");
}

// Each icon stays empty until its edit names an existing file; the loaded icon is 32 pixels wide.
TEST_F(SettingsDialogTest, AProgramThatExistsShowsItsIcon)
{
    ForceDirectories("C:\\Tools");
    std::ofstream(HostPathOf("C:\\Tools\\rip.exe")) << "";
    TSettingsDlg& Dlg = Shown();
    EXPECT_TRUE(Dlg.AppIcon->Picture()->Icon()->Empty());
    Dlg.CD2WavAppEB->SetText("C:\\Tools\\rip.exe");
    EXPECT_FALSE(Dlg.AppIcon->Picture()->Icon()->Empty());
    EXPECT_EQ(Dlg.AppIcon->Width(), 32);
    EXPECT_TRUE(Dlg.mp3AppIcon->Picture()->Icon()->Empty());
    Dlg.Wav2Mp3AppEB->SetText("C:\\Tools\\rip.exe");
    EXPECT_FALSE(Dlg.mp3AppIcon->Picture()->Icon()->Empty());
}

// Each picker is scripted before its button is clicked: user.Work acts on the form with that
// caption and title once it opens. Folder pickers start in the program's folder, without a
// trailing backslash, and fill their edits with the chosen folder; the Open dialog fills the
// program edits and starts in that folder too.
TEST_F(SettingsDialogTest, BrowseButtonsFillTheirEdits)
{
    ForceDirectories("C:\\Music\\Tracks");
    ForceDirectories("C:\\Tools");
    std::ofstream(HostPathOf("C:\\Tools\\enc.exe")) << "";
    TSettingsDlg& Dlg = Shown();
    const std::string ProgramFolder = ExcludeTrailingBackslash(ExtractFilePath(Application->ExeName()));
    const struct {
        TButton* button;
        TEdit* edit;
        const char* title;
    } folders[] = {
        {Dlg.DDirectoryBtn, Dlg.DDirectoryEB, "Destination directory for extracted .WAV files"},
        {Dlg.mp3ddirbrwsbtn, Dlg.mp3ddirEB, "Destination directory for encoded .MP3 files"},
    };
    for (const auto& c : folders) {
        std::string StartedIn;
        user.Work("Browse for Folder", c.title, [&StartedIn](TCustomForm& Form) {
            auto& Picker = dynamic_cast<TFolderBrowserForm&>(Form);
            StartedIn = Picker.Selection()->Path;
            EXPECT_TRUE(Picker.SelectPath("C:\\Music\\Tracks"));
            EXPECT_TRUE(TScriptedUser::ClickControl(Picker, "OK"));
        });
        c.button->Click();
        EXPECT_EQ(StartedIn, ProgramFolder) << c.title;
        EXPECT_EQ(c.edit->Text(), "C:\\Music\\Tracks") << c.title;
    }

    for (const auto& [button, edit] :
         {std::pair{Dlg.CD2WavBrowseBtn, Dlg.CD2WavAppEB}, std::pair{Dlg.WAV2MP3Btn, Dlg.Wav2Mp3AppEB}}) {
        user.Work("Open", "", [](TCustomForm& Form) {
            dynamic_cast<TEdit&>(*Form.FindComponent("FileNameEdit")).SetText("C:\\Tools\\enc.exe");
            EXPECT_TRUE(TScriptedUser::ClickControl(Form, "OK"));
        });
        button->Click();
        EXPECT_EQ(edit->Text(), "C:\\Tools\\enc.exe") << button->Name();
        EXPECT_EQ(Dlg.OpenDialog1->InitialDir(), ProgramFolder);
    }
}

TEST_F(SettingsDialogTest, TheHelpContextFollowsThePage)
{
    TSettingsDlg& Dlg = Shown();
    // General is active at the start, so it comes last and every step turns to a different page;
    // the Help button and the dialog both take the page's context.
    const std::pair<TScrollingTabSheet*, int32_t> Pages[] = {
        {Dlg.WAV2MP3Sheet, 440}, {Dlg.CD2WavSheet, 125}, {Dlg.GeneralSheet, 220}};
    for (const auto& [Page, HelpContext] : Pages) {
        Dlg.TurnToPage(Page);
        EXPECT_EQ(Dlg.PageControl1->ActivePage(), Page);
        EXPECT_EQ(Dlg.HelpBtn->HelpContext(), HelpContext);
        EXPECT_EQ(Dlg.HelpContext(), HelpContext);
    }
}

TEST_F(SettingsDialogTest, ThePlacementIsReadHalvedAndWrittenOnceShown)
{
    // The stored placement is fractions of the screen, here 800 by 600: Left 0.25 gives 200, Top
    // 0.1 gives 60 and Height 0.5 gives 300, while Width 1.5, wider than the screen, is halved to
    // 0.75, or 600.
    WriteSettings("[Settings]\r\nLeft= 2.5E-0001\r\nTop= 1.0E-0001\r\nWidth= 1.5E+0000\r\nHeight= 5.0E-0001\r\n");
    TSettingsDlg& Dlg = Dialog();
    // FShown turns true on the first Show; the bounds set after it are written back.
    EXPECT_FALSE(Dlg.FShown);
    Dlg.Show();
    Application->ProcessMessages();
    EXPECT_TRUE(Dlg.FShown);
    EXPECT_EQ(Dlg.Left(), 200);
    EXPECT_EQ(Dlg.Top(), 60);
    EXPECT_EQ(Dlg.Width(), 600) << "a width of 1.5 screens is halved";
    EXPECT_EQ(Dlg.Height(), 300);

    Dlg.SetBounds(100, 150, 400, 300);
    Application->ProcessMessages();
    // 100 of 800 is 0.125, written with one decimal as 1.3E-0001; 150 of 600, 400 of 800 and 300
    // of 600 give 0.25, 0.5 and 0.5.
    EXPECT_EQ(Read("Settings", "Left"), "1.3E-0001");
    EXPECT_EQ(Read("Settings", "Top"), "2.5E-0001");
    EXPECT_EQ(Read("Settings", "Width"), "5.0E-0001");
    EXPECT_EQ(Read("Settings", "Height"), "5.0E-0001");
}

// The main window's Audio CD switches in the registry, on as the system set them.
class AutoInsertTest : public SettingsDialogTest {
protected:
    // Sets the Audio CD shell default to "play" and NoDriveTypeAutoRun to 0x95, the values the
    // tests compare against afterwards.
    AutoInsertTest()
    {
        TRegistry Registry;
        Registry.SetRootKey(HKEY_LOCAL_MACHINE);
        EXPECT_TRUE(Registry.OpenKey("Software\\Classes\\AudioCD\\Shell", true));
        Registry.WriteString("", "play");
        Registry.CloseKey();
        Registry.SetRootKey(HKEY_CURRENT_USER);
        EXPECT_TRUE(Registry.OpenKey(kPolicies, true));
        Registry.WriteInteger("NoDriveTypeAutoRun", 0x95);
    }
    static int32_t NoDriveTypeAutoRun()
    {
        TRegistry Registry;
        Registry.SetRootKey(HKEY_CURRENT_USER);
        Registry.OpenKeyReadOnly(kPolicies);
        return Registry.ReadInteger("NoDriveTypeAutoRun");
    }
    static constexpr char kPolicies[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";
    static constexpr char kNotice[] =
        "Auto Insert Notification:\nYou may need to Restart Windows  for these settings to take effect!";
};

// Without SetAudioCDEvents the box is disabled and neither read nor written, and the registry
// keeps 0x95.
TEST_F(AutoInsertTest, WithoutTheEventsComponentTheBoxIsDisabledAndNotStored)
{
    WriteSettings("[Global]\r\nNoAutoInsert=1\r\n");
    TSettingsDlg& Dlg = Shown();
    EXPECT_FALSE(Dlg.NoAutoInsertChkBox->Enabled());
    EXPECT_FALSE(Dlg.NoAutoInsertChkBox->Checked()) << "not read";
    Dlg.NoAutoInsertChkBox->SetChecked(true); // ignored: nothing to switch
    Apply(Dlg);
    EXPECT_EQ(Read("Global", "NoAutoInsert"), "1") << "not overwritten";
    EXPECT_EQ(NoDriveTypeAutoRun(), 0x95);
}

TEST_F(AutoInsertTest, TheBoxSwitchesTheAutoRunOptionsOffForGood)
{
    // The component is owned by a local form and handed to the dialog before the load, so the box
    // is enabled.
    TForm Owner(nullptr);
    auto* Events = new TAudioCDEvents(&Owner);
    TSettingsDlg& Dlg = Dialog();
    Dlg.SetAudioCDEvents(Events);
    WriteSettings("[Global]\r\nNoAutoInsert=0\r\n");
    Shown();
    EXPECT_TRUE(Dlg.NoAutoInsertChkBox->Enabled());
    EXPECT_FALSE(Dlg.NoAutoInsertChkBox->Checked());
    EXPECT_FALSE(Dlg.ApplyBtn->Enabled());

    user.Answer("Information", kNotice, mrOk);
    // With the notice answered in advance, ticking clears AutoRun on both option sets, adds 0x20
    // to the registry value and leaves rAutorun out of the Audio CD reset flags.
    Dlg.NoAutoInsertChkBox->SetChecked(true);
    EXPECT_FALSE(Events->OptionsAudioCD()->AutoRun());
    EXPECT_FALSE(Events->Options()->AutoRun());
    EXPECT_EQ(NoDriveTypeAutoRun(), 0x95 | 0x20);
    EXPECT_EQ(Events->OptionsAudioCD()->Reset() & AudioCDReset(rAutorun), 0u) << "kept when the program ends";
    EXPECT_FALSE(Events->Options()->Reset());
    EXPECT_TRUE(Dlg.ApplyBtn->Enabled());
    Dlg.ApplyBtn->Click();
    EXPECT_EQ(Read("Global", "NoAutoInsert"), "1");

    // Loading switches nothing: the box follows the file without a notice.
    WriteSettings("[Global]\r\nNoAutoInsert=0\r\n");
    Shown();
    EXPECT_FALSE(Dlg.NoAutoInsertChkBox->Checked());
    EXPECT_EQ(NoDriveTypeAutoRun(), 0x95 | 0x20);

    // Freed before its owner, the component clears the dialog's pointer to it.
    delete Events;
    EXPECT_EQ(Dlg.FAudioCDEvents, nullptr) << "a freed component is forgotten";
}

// The plug-in file has sections [1.00] and [1.50]. PlugInHostVersion becomes 100, and the reloaded
// values come from [1.00], App joined to Dir1, not new.exe. The open dialog shows the plug-in
// filter, index 3, while open and returns to index 1 afterwards, also on Cancel.
TEST_F(SettingsDialogTest, ReadPlugInInstallsAPlugInFileAndReloads)
{
    ForceDirectories("C:\\Rip");
    std::ofstream(HostPathOf("C:\\Rip\\rip.exe")) << "";
    std::ofstream(HostPathOf("C:\\rip.vlnp"), std::ios::binary)
        << "[1.00]\r\nApp=rip.exe\r\nDir1=C:\\Rip\\\r\nTYPE=CD2Wav\r\nTrkParam=-t\r\n"
           "[1.50]\r\nApp=new.exe\r\nTYPE=CD2Wav\r\n";
    TSettingsDlg& Dlg = Shown();
    int32_t FilterShown = 0;
    // Work scripts the open dialog; the chained Answer confirms the success message that follows
    // the install.
    user.Work("Open", "",
              [&](TCustomForm& Form) {
                  FilterShown = Dlg.OpenDialog1->FilterIndex();
                  dynamic_cast<TEdit&>(*Form.FindComponent("FileNameEdit")).SetText("C:\\rip.vlnp");
                  EXPECT_TRUE(TScriptedUser::ClickControl(Form, "OK"));
              })
        .Answer(Application->Title(), "Installation of Velmorin Plug-in, \nC:\\rip.vlnp\n, was sucessful!", mrOk);
    Dlg.PlugInBtn->Click();
    EXPECT_EQ(FilterShown, 3) << "the plug-in files' filter";
    EXPECT_EQ(Dlg.OpenDialog1->FilterIndex(), 1) << "back to the programs";
    EXPECT_EQ(PlugInHostVersion, 100) << "the program's own version, 1.0.0.0";
    EXPECT_EQ(Dlg.CD2WavAppEB->Text(), "C:\\Rip\\rip.exe") << "reloaded";
    EXPECT_EQ(Dlg.CDTrkEB->Text(), "-t");
    EXPECT_FALSE(Dlg.ApplyBtn->Enabled());

    user.Click("Open", "", "Cancel");
    Dlg.PlugInBtn->Click();
    EXPECT_EQ(Dlg.OpenDialog1->FilterIndex(), 1);
}

} // namespace
