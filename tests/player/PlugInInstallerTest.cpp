// The plug-in installer: the section for this version, the program search
// (current folder, registry folders, listed folders, the user), the copied
// keys, and what a plug-in file may not touch.
#include "cdcommon/VelmorinSettings.h"
#include "cdcommon/vlnplugin.h"
#include "tests/player/PlayerFixture.h"
#include "tools/velmachine/DemoSettings.h"

#include "platform/classes/controls/ComboBox.h"
#include "platform/classes/controls/Edit.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/classes/core/Registry.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/HostPath.h"
#include "platform/win/kernel/RegistryHandles.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Each case gives the section names in file order, the host version and the name expected, empty
// when none qualifies; host 171 choosing "1.71" shows that a section equal to the host counts as
// not above it. With 1.50, 1.71 and 2.00 and host 160, 1.71 is above 1.60, so 1.50 is chosen; with
// host 100 all three are above, so none is. The fourth case shows that file order doesn't decide:
// 2.00 is chosen although it comes first.
TEST(PlugInSections, TheHighestVersionNotAboveTheHostIsChosen)
{
    const struct {
        std::vector<std::string> names;
        // The host version times 100, so 171 stands for 1.71.
        int32_t host;
        const char* chosen;
    } cases[] = {
        {{"1.50", "1.71", "2.00"}, 171, "1.71"},
        {{"1.50", "1.71", "2.00"}, 160, "1.50"},
        {{"1.50", "1.71", "2.00"}, 100, ""},
        {{"2.00", "1.71", "1.50"}, 999, "2.00"},
        {{"1.71", "171", "v1.71"}, 171, "1.71"}, // the first of equal numbers
        {{"0", "0.00", "none"}, 500, ""},        // a name that reads as 0 never
        {{"-1.00", "1.00"}, 100, "1.00"},
        {{"2.09", "2.10"}, 210, "2.10"},
        {{}, 171, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(detail::ChooseSection(c.names, c.host), c.chosen) << c.host;
}

// The text is a root number, a key path and a value name, split at the first two commas, so
// "Path,2" keeps its comma in the value name. A root that isn't a number, or one too large for 32
// bits, gives 0 while the path and name are still read; text without a comma gives an empty place.
TEST(PlugInSections, RegistryPlacesAreRootKeyPathAndValueName)
{
    const struct {
        const char* text;
        TRegKeyPlace place;
    } cases[] = {
        {"-2147483646,Software\\Rip,Folder", {-2147483646, "Software\\Rip", "Folder"}},
        {"-2147483648,Applications\\rip.exe,Path,2", {-2147483648, "Applications\\rip.exe", "Path,2"}},
        {"-2147483647,Software\\Rip", {-2147483647, "Software\\Rip", ""}},
        {"HKLM,Software\\Rip,Folder", {0, "Software\\Rip", "Folder"}},
        {"99999999999,Software\\Rip,Folder", {0, "Software\\Rip", "Folder"}},
        {"Software\\Rip", {0, "", ""}},
        {"", {0, "", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseRegKeySpec(c.text), c.place) << c.text;
}

// "App" and the type key are left out, and so are the search keys "DirN" and "RegKeyN", whatever
// their case ("type", "dir12"). "MyRegKey" and "Directory" are left out too, but "AppendDir" is
// copied.
TEST(PlugInSections, SettingKeysAreCopiedButNotTheSearchKeys)
{
    const struct {
        const char* key;
        bool copied;
    } cases[] = {
        {"TrkParam", true},        {"DestinationDir", true}, {"URL", true},
        {"SuccessExitCode", true}, {"App", false},           {"type", false},
        {"Dir1", false},           {"dir12", false},         {"RegKey1", false},
        {"MyRegKey", false},       {"Directory", false},     {"AppendDir", true}, // "DIR" after its start
    };
    for (const auto& c : cases)
        EXPECT_EQ(detail::CopiedPlugInKey(c.key), c.copied) << c.key;
}

// Z: is a folder of the machine, so "Z:\usr\bin\lame" is a file the test makes.
class PlugInInstallerTest : public PlayerTest {
protected:
    // The machine has C: and Z: only, with Z: on the folder "zroot".
    PlugInInstallerTest() : PlayerTest("[Drives]\r\nC=fixed,drives/c\r\nZ=fixed,zroot\r\n")
    {
        // Sections up to 1.71 qualify here; the shipped plug-in test lowers it to 100.
        PlugInHostVersion = 171;
        fs::create_directories(machine.Folder() / "zroot");
        ForceDirectories("C:\\Work");
        // The current folder is the first place the program is looked for, so the tests put a
        // program in C:\Work to have it found there.
        SetCurrentDir("C:\\Work");
        // Every test starts from kSettings, so comparing Settings() with it shows that nothing was
        // written.
        Write("C:\\WINDOWS\\Velmorin.ini", kSettings);
    }

    static void Write(const std::string& File, const std::string& Text) { WriteFile(File, Text); }
    // The file is read as raw bytes, so any change counts as a difference, even in line endings or
    // in the spacing of "Left= 2.5E-0001".
    static std::string Settings() { return FileText("C:\\WINDOWS\\Velmorin.ini"); }

    // Installs a plug-in file of this text, C:\rip.vlnp.
    static bool Install(const std::string& PlugIn)
    {
        Write("C:\\rip.vlnp", PlugIn);
        // The result is the installer's own; callers check the settings file to see what was
        // written.
        return InstallPlugIn(kVelmorinIni, "C:\\rip.vlnp");
    }

    // The extractor's section last, so that everything before it must stay.
    static constexpr char kSettings[] =
        "[Global]\r\nAutoPlay=0\r\nArtistinFname=1\r\n[CD22000]\r\nArtist=Band\r\n"
        "[Wav2MP3]\r\nApp=C:\\enc.exe\r\n[CD2Wav]\r\nApp=C:\\old.exe\r\nLeft= 2.5E-0001\r\n";
};

TEST_F(PlugInInstallerTest, EveryFailureIsToldAndLeavesTheSettingsAsTheyWere)
{
    const std::string Title = Application->Title();
    const struct {
        const char* plugIn;
        std::vector<std::pair<std::string, TModalResult>> answers;
    } cases[] = {
        {nullptr, {{"C:\\rip.vlnp does not appear to exist.", mrOk}}},
        {"[2.00]\r\nApp=rip.exe\r\nTYPE=CD2Wav\r\n",
         {{"This plug-in does not support this version of Velmorin.", mrOk}}},
        {"[1.00]\r\nApp=rip.exe\r\n", {{"Plugin config file has a missing TYPE= field.\nInstallation aborted!", mrOk}}},
        {"[1.00]\r\nApp=rip.exe\r\nTYPE=Global\r\nAutoPlay=1\r\n",
         {{"Plugin config file has an unknown TYPE= field (Global).\nInstallation aborted!", mrOk}}},
        {"[1.00]\r\nApp=rip.exe\r\nTYPE=CD22000\r\nArtist=Hijacked\r\n",
         {{"Plugin config file has an unknown TYPE= field (CD22000).\nInstallation aborted!", mrOk}}},
        {"[1.00]\r\nApp=rip.exe\r\nTYPE=CD2Wav\r\nURL=http://rip.example/\r\n",
         {{"PlugIn app: rip.exe could not be found! If you have already installed this app and would like to "
           "locate it, please select <Yes>.\nWould you like to find it for me?",
           mrNo},
          {"Please visit the WWW site: http://rip.example/ to obtain more information (or download) this application.",
           mrOk},
          {"PlugIn installation failed!\nrip.exe was found neither here nor in the folders the plug-in file names.",
           mrOk}}},
        {"[1.00]\r\nApp=rip.exe\r\nTYPE=CD2Wav\r\n",
         {{"PlugIn app: rip.exe could not be found! If you have already installed this app and would like to "
           "locate it, please select <Yes>.\nWould you like to find it for me?",
           mrNo},
          {"Please visit the WWW site: http://www.example.com/ to obtain more information (or download) this "
           "application.",
           mrOk},
          {"PlugIn installation failed!\nrip.exe was found neither here nor in the folders the plug-in file names.",
           mrOk}}},
    };
    for (const auto& c : cases) {
        // The nullptr case relies on C:\rip.vlnp not existing yet; it works only as the first
        // case, since every later case writes that file.
        if (c.plugIn)
            Write("C:\\rip.vlnp", c.plugIn);
        for (const auto& [text, answer] : c.answers)
            user.Answer(answer == mrNo ? "Error" : Title, text, answer);
        EXPECT_FALSE(InstallPlugIn(kVelmorinIni, "C:\\rip.vlnp")) << (c.plugIn ? c.plugIn : "missing");
        EXPECT_EQ(Settings(), kSettings) << (c.plugIn ? c.plugIn : "missing");
    }
}

// The find dialog opens with the program's name in its file name box, and the path chosen there is
// stored as the App key.
TEST_F(PlugInInstallerTest, TheUserMayFindTheProgram)
{
    Write("C:\\Tools\\rip.exe", "");
    Write("C:\\rip.vlnp", "[1.00]\r\nApp=rip.exe\r\nTYPE=CD2Wav\r\n");
    const std::string Question = "PlugIn app: rip.exe could not be found! If you have already installed this app "
                                 "and would like to locate it, please select <Yes>.\nWould you like to find it for me?";
    user.Answer("Error", Question, mrYes).Work("Please find rip.exe...", "", [](TCustomForm& Form) {
        auto& Name = dynamic_cast<TEdit&>(*Form.FindComponent("FileNameEdit"));
        EXPECT_EQ(Name.Text(), "rip.exe");
        Name.SetText("C:\\Tools\\rip.exe");
        EXPECT_TRUE(TScriptedUser::ClickControl(Form, "OK"));
    });
    EXPECT_TRUE(InstallPlugIn(kVelmorinIni, "C:\\rip.vlnp"));
    EXPECT_EQ(Setting("CD2Wav", "App"), "C:\\Tools\\rip.exe");

    // The first install changed the CD2Wav section, so the file is reset before the cancel case.
    Write("C:\\WINDOWS\\Velmorin.ini", kSettings);
    user.Answer("Error", Question, mrYes)
        .Click("Please find rip.exe...", "", "Cancel")
        .Answer(Application->Title(),
                "PlugIn installation failed!\nrip.exe was found neither here nor in the folders the plug-in file "
                "names, and none was chosen.",
                mrOk);
    EXPECT_FALSE(InstallPlugIn(kVelmorinIni, "C:\\rip.vlnp"));
    EXPECT_EQ(Settings(), kSettings);
}

// A program of this system has no extension: the one typed is taken as it
// is, and the dialog shows every file.
TEST_F(PlugInInstallerTest, AProgramWithoutAnExtensionCanBeFound)
{
    Write("C:\\Tools\\rip", "");
    Write("C:\\rip.vlnp", "[1.00]\r\nApp=rip\r\nTYPE=CD2Wav\r\n");
    // The find dialog's filter is "All Files (*.*)", so a file without an extension is listed and
    // the name typed is stored unchanged.
    user.Answer("Error", "", mrYes).Work("Please find rip...", "", [](TCustomForm& Form) {
        auto& Filter = dynamic_cast<TComboBox&>(*Form.FindComponent("FilterCombo"));
        EXPECT_EQ(Filter.Text(), "All Files (*.*)");
        dynamic_cast<TEdit&>(*Form.FindComponent("FileNameEdit")).SetText("C:\\Tools\\rip");
        EXPECT_TRUE(TScriptedUser::ClickControl(Form, "OK"));
    });
    EXPECT_TRUE(InstallPlugIn(kVelmorinIni, "C:\\rip.vlnp"));
    EXPECT_EQ(Setting("CD2Wav", "App"), "C:\\Tools\\rip");
}

// C:\Anywhere doesn't exist, so the program must be found in one of the search places. Each step
// puts a copy in an earlier place, and each install must pick the newest copy, which proves the
// order.
TEST_F(PlugInInstallerTest, TheProgramIsLookedForHereThenInRegistryFoldersThenInListedFolders)
{
    {
        TRegistry Registry;
        Registry.SetRootKey(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(Registry.OpenKey("Software\\Rip", true));
        Registry.WriteString("Folder", "C:\\FromRegistry");
        // RegKey4 points at this integer value, which the search passes over like the missing key
        // of RegKey3 and the roots 0 and 2 of RegKey1 and RegKey2.
        Registry.WriteInteger("Number", 7);
    }
    // Only negative roots count: 0 and a positive number stand for no root.
    const std::string RegKeys =
        "RegKey1=0,Software\\Rip,Folder\r\nRegKey2=2,Software\\Rip,Folder\r\n"
        "RegKey3=-2147483646,Software\\Missing,Folder\r\nRegKey4=-2147483646,Software\\Rip,Number\r\n"
        "RegKey5=-2147483646,Software\\Rip,Folder\r\n";
    // RegKey5 is the usable one; its root is the HKEY_LOCAL_MACHINE key written above, so
    // C:\FromRegistry is searched. Dir1 names a missing folder, and Dir2 names a file, whose
    // folder part is searched.
    const std::string PlugIn = "[1.00]\r\nApp=C:\\Anywhere\\rip.exe\r\nTYPE=CD2Wav\r\n" + RegKeys +
        "Dir1=C:\\Missing\\\r\nDir2=C:\\Listed\\rip.exe\r\n";
    Write("C:\\Listed\\rip.exe", "");
    EXPECT_TRUE(Install(PlugIn));
    EXPECT_EQ(Setting("CD2Wav", "App"), "C:\\Listed\\rip.exe") << "the folder part of a Dir key";

    Write("C:\\FromRegistry\\rip.exe", "");
    EXPECT_TRUE(Install(PlugIn));
    EXPECT_EQ(Setting("CD2Wav", "App"), "C:\\FromRegistry\\rip.exe");

    Write("C:\\Work\\rip.exe", "");
    EXPECT_TRUE(Install(PlugIn));
    EXPECT_EQ(Setting("CD2Wav", "App"), "C:\\Work\\rip.exe") << "the current folder first";
}

TEST_F(PlugInInstallerTest, AProgramFoundInARelativeFolderIsStoredByItsFullPath)
{
    Write("C:\\Work\\Tools\\rip.exe", "");
    // "Tools\" is read against the current folder C:\Work, and the program is stored by its full
    // path.
    EXPECT_TRUE(Install("[1.00]\r\nApp=rip.exe\r\nTYPE=CD2Wav\r\nDir1=Tools\\\r\n"));
    EXPECT_EQ(Setting("CD2Wav", "App"), "C:\\Work\\Tools\\rip.exe") << "the batch runs the program from another folder";
}

TEST_F(PlugInInstallerTest, TheSectionIsReplacedByTheProgramAndTheSettingKeysUpperCased)
{
    Write("C:\\Work\\rip.exe", "");
    // Section [1.71] is chosen over [2.00]. Its "Type=cd2wav" matches [CD2Wav] whatever the case,
    // and that section's old App and Left are dropped entirely.
    ASSERT_TRUE(Install("[1.00]\r\nApp=rip.exe\r\nTYPE=Wav2MP3\r\n"
                        "[1.71]\r\nApp=rip.exe\r\nType=cd2wav\r\nTrkParam=-t\r\nDestinationDir=C:\\Music\r\n"
                        "Dir1=C:\\Rip\\\r\nRegKey1=-2147483646,Software\\Rip,Folder\r\nURL=http://rip.example/\r\n"
                        "[2.00]\r\nApp=new.exe\r\nTYPE=CD2Wav\r\n"));
    // App holds the found program. The copied keys are upper-cased, and Type, Dir1 and RegKey1 are
    // not copied.
    const std::string Expected = "[Global]\r\nAutoPlay=0\r\nArtistinFname=1\r\n[CD22000]\r\nArtist=Band\r\n"
                                 "[Wav2MP3]\r\nApp=C:\\enc.exe\r\n[CD2Wav]\r\nApp=C:\\Work\\rip.exe\r\n"
                                 "TRKPARAM=-t\r\nDESTINATIONDIR=C:\\Music\r\nURL=http://rip.example/\r\n";
    EXPECT_EQ(Settings(), Expected);
    TIniFile Ini(kVelmorinIni);
    EXPECT_EQ(ReadSetting(Ini, kTrkParam), "-t") << "the readers' lookups ignore case";
    EXPECT_EQ(ReadSetting(Ini, kCD2WavDestinationDir), "C:\\Music");
}

TEST_F(PlugInInstallerTest, TheSectionIsFoundWithoutRegardToCaseAndARefusedWriteIsReported)
{
    Write("C:\\Work\\rip.exe", "");
    // The section here is named "[CD2WAV]" and stands before [Global]; the result keeps its name
    // and place.
    Write("C:\\WINDOWS\\Velmorin.ini", "[CD2WAV]\r\nLeft= 2.5E-0001\r\n[Global]\r\nAutoPlay=1\r\n");
    ASSERT_TRUE(Install("[1.00]\r\nApp=rip.exe\r\nTYPE=CD2Wav\r\nTrkParam=-t\r\n"));
    EXPECT_EQ(Settings(), "[CD2WAV]\r\nApp=C:\\Work\\rip.exe\r\nTRKPARAM=-t\r\n[Global]\r\nAutoPlay=1\r\n")
        << "one section, replaced where it stands";

    try {
        // This reuses the C:\rip.vlnp written by the install above. A settings file in a missing
        // folder raises EIniFileException rather than returning false.
        InstallPlugIn("C:\\Missing\\Velmorin.ini", "C:\\rip.vlnp");
        ADD_FAILURE() << "a write into a missing folder succeeded";
    } catch (const EIniFileException& Error) {
        EXPECT_EQ(Error.Message(), "Unable to write to C:\\Missing\\Velmorin.ini");
    }
}

// A NUL can't be written into the settings: the file is refused for it,
// before anything is written.
TEST_F(PlugInInstallerTest, AValueHoldingANulIsRefusedForWhatItIs)
{
    Write("C:\\Work\\rip.exe", "");
    using namespace std::string_literals;
    for (const std::string& Line : {"Path=a\0b"s, "Pa\0th=ab"s}) {
        user.Answer(Application->Title(), "Plugin config file has a NUL character in line 4.\nInstallation aborted!",
                    mrOk);
        EXPECT_FALSE(Install("[1.00]\r\nApp=rip.exe\r\nTYPE=CD2Wav\r\n" + Line + "\r\n"));
        // Nothing pending means the NUL message was shown, and the settings check shows nothing
        // was written before it.
        EXPECT_EQ(user.Pending(), 0u);
        EXPECT_EQ(Settings(), kSettings);
    }
}

TEST_F(PlugInInstallerTest, AHostilePlugInChangesNothingOutsideItsSection)
{
    Write("C:\\Work\\rip.exe", "");
    const std::string Before = Settings();
    // TYPE is matched despite its spaces and case. App "..\..\WINDOWS\rip.exe" ends up as the copy
    // in C:\Work. "Global]=x" stays a key. A lone CR ends "Key=value", so AutoPlay under the
    // plug-in's own [Global] is not copied, and neither is ArtistinFname under the second [1.00].
    ASSERT_TRUE(Install("[1.00]\r\nApp=..\\..\\WINDOWS\\rip.exe\r\nTYPE= CD2WAV \r\nGlobal]=x\r\n"
                        "Key=value\r[Global]\r\nAutoPlay=1\r\n[1.00]\r\nArtistinFname=0\r\n"));
    const std::string After = Settings();
    // Everything before [CD2Wav], which is the last section of kSettings, must come through
    // unchanged.
    const std::string Kept = Before.substr(0, Before.find("[CD2Wav]"));
    EXPECT_EQ(After.substr(0, Kept.size()), Kept);
    EXPECT_EQ(After.substr(Kept.size()), "[CD2Wav]\r\nApp=C:\\Work\\rip.exe\r\nGLOBAL]=x\r\nKEY=value\r\n");
}

// The two plug-ins go into one file, one filling CD2Wav and the other Wav2MP3, and the typed
// readers must find every value; Global's AutoPlay must stay 0.
TEST_F(PlugInInstallerTest, TheShippedPlugInsSetUpVelripAndLame)
{
    PlugInHostVersion = 100;                                      // the program's own version, 1.0.0.0
    Write("C:\\Program Files\\Quenmark\\Velmorin32\\velrip", ""); // where the setup puts it
    // Z: is the machine's "zroot" folder, so this file stands where the LAME plug-in looks for the
    // program.
    Write("Z:\\usr\\bin\\lame", "");
    Write("C:\\VELRIP.vlnp", kVelripPlugIn);
    Write("C:\\LAME.vlnp", kLamePlugIn);
    ASSERT_TRUE(InstallPlugIn(kVelmorinIni, "C:\\VELRIP.vlnp"));
    ASSERT_TRUE(InstallPlugIn(kVelmorinIni, "C:\\LAME.vlnp"));
    TIniFile Ini(kVelmorinIni);
    EXPECT_EQ(ReadSetting(Ini, kCD2WavApp), "C:\\Program Files\\Quenmark\\Velmorin32\\velrip");
    EXPECT_EQ(ReadSetting(Ini, kTrkParam), "-t");
    EXPECT_TRUE(ReadSetting(Ini, kTrkParamSpace));
    EXPECT_EQ(ReadSetting(Ini, kFileNameParam), "-o");
    EXPECT_EQ(ReadSetting(Ini, kCD2WavSuccessExitCode), "0");
    EXPECT_EQ(ReadSetting(Ini, kWav2MP3App), "Z:\\usr\\bin\\lame");
    EXPECT_TRUE(ReadSetting(Ini, kNoSrcFileParamNeeded));
    EXPECT_TRUE(ReadSetting(Ini, kNoDestFileParamNeeded));
    EXPECT_EQ(ReadSetting(Ini, kWav2MP3MiscParams), "--quiet");
    EXPECT_EQ(Setting("Wav2MP3", "URL"), "https://packages.debian.org/lame");
    EXPECT_EQ(Setting("Global", "AutoPlay"), "0");
}

} // namespace
