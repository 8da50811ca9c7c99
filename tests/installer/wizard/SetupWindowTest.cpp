/*
 * Tests the setup window and the free routines beside it. The routines are checked against input
 * and output tables: uninstall command parsing, proxy lists, the lamp chase, button placement,
 * display limits and DLL versions. The window tests create SetupFrm through the fixture on a
 * temporary machine and queue the user's dialog answers with user.Answer. They then call the
 * window's event handlers directly and check files, registry, settings, recorded halts and control
 * state. Tests that create several windows delete SetupFrm between them.
 */
#include "cdcommon/VelmorinSettings.h"
#include "installer/engine/exceptions_Harvicor.h"
#include "installer/wizard/AudioCDPlayer.h"
#include "installer/wizard/SetupRoutines.h"
#include "platform/classes/controls/Screen.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/classes/core/Registry.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/HostPath.h"
#include "platform/win/kernel/RegistryHandles.h"
#include "platform/win/user/Shell.h"
#include "tests/installer/wizard/SetupWindowFixture.h"
#include "tests/support/InstallerRegistry.h"

#include <fstream>

namespace {

// The folder the install puts the player in. In these tests it holds the program, the uninstaller
// and the help file.
constexpr char kProgramFolder[] = "C:\\Program Files\\Quenmark\\Velmorin32\\";
// The system folder's COMCTL32.DLL, whose version decides whether the controls update is needed.
constexpr char kSystemComctl[] = "C:\\WINDOWS\\SYSTEM\\COMCTL32.DLL";

} // namespace

// The program part of an uninstall command depends on its form. A quoted path runs to its closing
// quote, or to the end if there is none. Otherwise the path runs to a ".exe" in any case that ends
// a word, so "my.exes" does not stop it. With neither, the whole command is used. Surrounding
// spaces are dropped, and an empty command gives an empty path.
TEST(SetupRoutines, UninstallerOfCommandTakesTheProgramQuotedOrNot)
{
    const struct {
        const char* Command;
        const char* Program;
    } Cases[] = {
        {"C:\\Program Files\\Quenmark\\uninstall.exe Velmorin", "C:\\Program Files\\Quenmark\\uninstall.exe"},
        {"C:\\Q\\UNINSTALL.EXE Velmorin", "C:\\Q\\UNINSTALL.EXE"},
        {"  C:\\Q\\uninstall.exe  ", "C:\\Q\\uninstall.exe"},
        {"\"C:\\Program Files\\Q\\uninstall.exe\" Velmorin", "C:\\Program Files\\Q\\uninstall.exe"},
        {"C:\\my.exes\\remove.Exe Velmorin", "C:\\my.exes\\remove.Exe"},
        {"\"C:\\Q\\uninstall.exe", "C:\\Q\\uninstall.exe"},
        {"C:\\Q\\remove", "C:\\Q\\remove"},
        {"", ""},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(UninstallerOfCommand(C.Command), C.Program) << C.Command;
    // QuotedUninstallCommand quotes the program and joins the arguments with single spaces,
    // dropping trailing ones. A command that is already quoted is kept as it is.
    EXPECT_EQ(QuotedUninstallCommand("C:\\Program Files\\Q\\uninstall.exe  Velmorin 2 "),
              "\"C:\\Program Files\\Q\\uninstall.exe\" Velmorin 2");
    EXPECT_EQ(QuotedUninstallCommand("\"C:\\Q\\uninstall.exe\""), "\"C:\\Q\\uninstall.exe\"");
}

// The http proxy is the value after "http=" wherever it sits in the semicolon list. A list without
// assignments is taken as the proxy itself.
TEST(SetupRoutines, HttpProxyOfServerList)
{
    const struct {
        const char* Value;
        const char* Proxy;
    } Cases[] = {
        {"http=proxy.example:8080;ftp=ftp.example:21", "proxy.example:8080"},
        {"ftp=ftp.example:21;http=proxy.example:80", "proxy.example:80"},
        {"proxy.example:3128", "proxy.example:3128"},
        {"http=a;b.c", "a;b.c"}, // a ";" before position 3 stays
    };
    for (const auto& C : Cases)
        EXPECT_EQ(HttpProxyOfServerList(C.Value), C.Proxy) << C.Value;
    // HasDotAfterFirst is true only for a dot after the first character. A leading dot or an empty
    // text gives false.
    EXPECT_TRUE(HasDotAfterFirst("a.b"));
    EXPECT_FALSE(HasDotAfterFirst(".ab"));
    EXPECT_FALSE(HasDotAfterFirst(""));
}

// ChaseStep returns a lamp to turn off, a lamp to turn on (1-based, with 0 for none) and the next
// step. Steps 1 to 6 move the light one lamp along. Step 7 turns lamp 6 off and lights nothing,
// and the eighth tick starts again with lamp 1.
TEST(SetupRoutines, LedChaseLightsSixOneAtATimeThenNone)
{
    int32_t Step = 1;
    std::string Lit = "000000";
    std::vector<std::string> Seen;
    for (int Tick = 0; Tick < 8; ++Tick) {
        const TChaseStep Next = ChaseStep(Step);
        if (Next.LightOff)
            Lit[Next.LightOff - 1] = '0';
        if (Next.LightOn)
            Lit[Next.LightOn - 1] = '1';
        Seen.push_back(Lit);
        Step = Next.NextStep;
    }
    EXPECT_EQ(
        Seen,
        (std::vector<std::string>{"100000", "010000", "001000", "000100", "000010", "000001", "000000", "100000"}));
}

// The uninstall button sits centred in the gap between the other two, or
// just right of the exit button when the gap is too narrow.
TEST(SetupRoutines, UninstallButtonIsCentredInTheGap)
{
    // 135 and 615 bound a 480-pixel gap, so 135 + 240 is its middle, and half the button width of
    // 100 is subtracted. With 200 the gap is only 65 pixels, narrower than the button, so the
    // button sits 5 pixels past 135.
    EXPECT_EQ(UnInstallButtonLeft(135, 615, 100), 135 + 240 - 50);
    EXPECT_EQ(UnInstallButtonLeft(135, 200, 100), 140);
}

TEST(SetupRoutines, PoorDisplays)
{
    // A first value under 500 is poor at any depth, and 4 bits is poor even at 768. 600 at 8 bits
    // and 500 at 32 bits both pass.
    EXPECT_FALSE(DisplayIsPoor(600, 8));
    EXPECT_FALSE(DisplayIsPoor(500, 32));
    EXPECT_TRUE(DisplayIsPoor(499, 32));
    EXPECT_TRUE(DisplayIsPoor(768, 4));
}

// Before anything happens, the exit code is 255 and all feature lamps are off. Uninstall is
// disabled because no earlier uninstaller is on the machine, and the window's Backdrop1 is the
// main backdrop.
TEST_F(SetupWindowTest, LandingScreenStartsAtRest)
{
    TSetupFrm& Setup = Create();
    EXPECT_EQ(Setup.Caption(), "Welcome to Setup...");
    EXPECT_EQ(Setup.ExitCode(), 255);
    for (TLEDCheck* Led : Setup.FeatureLEDs)
        EXPECT_FALSE(Led->Checked());
    EXPECT_FALSE(Setup.UnInstallBtn->Enabled());
    EXPECT_EQ(Setup.WWWLbl->Cursor(), 5);
    EXPECT_EQ(MainBackdrop(), Setup.Backdrop1);
    EXPECT_FALSE(Setup.InstallWentBad());
}

// Calling the timer handler directly steps the chase. Lit joins the numbers of all checked lamps,
// so two lamps lit at once would show as, say, 12 and fail.
TEST_F(SetupWindowTest, LedChaseRunsOnTheTimer)
{
    TSetupFrm& Setup = Create();
    std::vector<int> LitLed;
    for (int Tick = 0; Tick < 7; ++Tick) {
        Setup.FlashLEDTimer(Setup.FlashLED);
        int Lit = 0;
        for (int I = 0; I < 6; ++I)
            if (Setup.FeatureLEDs[I]->Checked())
                Lit = Lit * 10 + I + 1;
        LitLed.push_back(Lit);
    }
    EXPECT_EQ(LitLed, (std::vector<int>{1, 2, 3, 4, 5, 6, 0}));
}

// Where the earlier install's uninstaller is found: the fixed folder, the
// system's list of removable programs (quoted or not, any case), then the
// player's settings.
TEST_F(SetupWindowTest, EarlierUninstallerIsFound)
{
    Put("C:\\Apps\\Velmorin\\Uninstall.EXE");
    Put("C:\\Ini\\uninstall.exe");
    const struct {
        const char* RegistryCommand; // null: no key
        const char* IniPath;
        const char* Found;
    } Cases[] = {
        {"C:\\Apps\\Velmorin\\Uninstall.EXE Velmorin", "", "C:\\Apps\\Velmorin\\Uninstall.EXE"},
        {"\"C:\\Apps\\Velmorin\\Uninstall.EXE\" Velmorin", "", "C:\\Apps\\Velmorin\\Uninstall.EXE"},
        {"C:\\Gone\\uninstall.exe Velmorin", "C:\\Ini\\uninstall.exe", "C:\\Ini\\uninstall.exe"},
        {nullptr, "C:\\Ini\\uninstall.exe", "C:\\Ini\\uninstall.exe"},
    };
    // The uninstall key is deleted on each pass so that an earlier case's command cannot carry
    // into the next. The found path keeps the spelling of the command or setting that named it.
    for (const auto& C : Cases) {
        TRegistry Registry;
        Registry.SetRootKey(HKEY_LOCAL_MACHINE);
        Registry.DeleteKey(kVelmorinUninstall);
        if (C.RegistryCommand)
            SetRegistryValue(HKEY_LOCAL_MACHINE, kVelmorinUninstall, "UninstallString", C.RegistryCommand);
        TIniFile(kVelmorinIni).WriteString("Global", "UnInstallFileName", C.IniPath);
        TSetupFrm& Setup = Create();
        EXPECT_EQ(Setup.UninstallerPath(), C.Found) << C.Found;
        EXPECT_TRUE(Setup.UnInstallBtn->Enabled()) << C.Found;
        // Deleted so that the next Create builds a new window that reads the new state.
        delete SetupFrm;
    }
}

// A removable-programs entry whose command is no text does not stop the
// landing screen: the player's settings still name the uninstaller.
TEST_F(SetupWindowTest, UninstallCommandThatIsNoTextIsPassedOver)
{
    Put("C:\\Ini\\uninstall.exe");
    TIniFile(kVelmorinIni).WriteString("Global", "UnInstallFileName", "C:\\Ini\\uninstall.exe");
    TRegistry Registry;
    Registry.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(Registry.OpenKey(kVelmorinUninstall, true));
    // An integer is written where a string command is expected.
    Registry.WriteInteger("UninstallString", 1);
    TSetupFrm& Setup = Create();
    EXPECT_EQ(Setup.UninstallerPath(), "C:\\Ini\\uninstall.exe");
    // The unreadable command is reported as empty, yet the uninstaller named in the settings is
    // still found.
    EXPECT_EQ(Setup.UninstallCommand(), "");
    EXPECT_TRUE(Setup.UnInstallBtn->Enabled());
}

TEST_F(SetupWindowTest, FormerVersionIsUninstalledFirstWhenTheUserAgrees)
{
    const std::string Marker = "C:\\ran.txt";
    // An uninstaller at this fixed path makes creation ask to uninstall first. Because the script
    // sleeps 0.3 s, the marker exists right after Create only if the window waited for it.
    PutProgram("C:\\Quenmark\\Velmorin\\UNINST~1.EXE", Marker);
    user.Answer("Must UnInstall",
                "Before installing this version of Velmorin, the previous version must be uninstalled. Run the "
                "uninstall program now?",
                mrYes);
    Create();
    EXPECT_TRUE(FileExists(Marker)) << "the uninstaller ran, and was waited for";
}

TEST_F(SetupWindowTest, UninstallButtonWaitsForTheUninstallerAndTakesTheAudioCDPlayerBack)
{
    const std::string Program = std::string(kProgramFolder) + "uninstall.exe";
    const std::string Marker = "C:\\ran.txt";
    PutProgram(Program, Marker);
    SetRegistryValue(HKEY_LOCAL_MACHINE, kVelmorinUninstall, "UninstallString", Program + " Velmorin");
    SetRegistryValue(HKEY_CLASSES_ROOT, "AudioCD\\shell\\play\\command", "", "cdplayer.exe /play %1");
    // Take sets the Audio CD play command to the given program with the old arguments. This is the
    // state the uninstall button must undo.
    AudioCDPlayer::Take("C:\\V\\Velmorin32.exe");
    ASSERT_EQ(RegistryValue(HKEY_CLASSES_ROOT, "AudioCD\\shell\\play\\command", ""), "C:\\V\\Velmorin32.exe /play %1");
    TSetupFrm& Setup = Create();
    ASSERT_TRUE(Setup.UnInstallBtn->Enabled());
    // The click runs the uninstaller named in the registry with its argument and restores the
    // original play command. It also removes the saved copy and disables the button.
    Setup.UnInstallBtnClick(Setup.UnInstallBtn);
    ASSERT_TRUE(FileExists(Marker));
    std::ifstream Said(HostPathOf(Marker));
    std::string Arguments;
    std::getline(Said, Arguments);
    EXPECT_EQ(Arguments, "Velmorin");
    EXPECT_EQ(RegistryValue(HKEY_CLASSES_ROOT, "AudioCD\\shell\\play\\command", ""), "cdplayer.exe /play %1");
    EXPECT_FALSE(RegistryHas(HKEY_CLASSES_ROOT, "AudioCD\\shell\\play\\command\\OrginalCommand", ""));
    EXPECT_FALSE(Setup.UnInstallBtn->Enabled());
}

TEST_F(SetupWindowTest, ControlsUpdateIsDroppedWhenNotNeeded)
{
    // 4.71 and 4.70 both meet the requirement. Net and the net location are set first so the check
    // can be seen clearing them.
    for (const char* Version : {"4.71", "4.70"}) {
        PutVersioned(kSystemComctl, Version);
        TSetupFrm& Setup = Create();
        ASSERT_NE(Setup.COMCTL32update->Container(), nullptr);
        Setup.COMCTL32update->SetNet(true);
        Setup.COMCTL32update->SetNetLocation(Setup.NetLocation);
        Setup.CheckControlsUpdate();
        // When the update is not needed, the update item leaves its container and loses include,
        // net and net location. The install's own net location is cleared as well.
        EXPECT_EQ(Setup.COMCTL32update->Container(), nullptr) << Version;
        EXPECT_FALSE(Setup.COMCTL32update->Include()) << Version;
        EXPECT_FALSE(Setup.COMCTL32update->Net()) << Version;
        EXPECT_EQ(Setup.COMCTL32update->NetLocation(), nullptr) << Version;
        EXPECT_EQ(Setup.Install1->NetLocation(), nullptr) << Version;
        delete SetupFrm;
    }
}

TEST_F(SetupWindowTest, MissingControlsDeclinedCountAsEnough)
{
    // There is no COMCTL32.DLL on this machine. Answering No to the warning leaves the update out
    // rather than stopping.
    TSetupFrm& Setup = Create();
    user.Answer("Warning", "", mrNo);
    Setup.CheckControlsUpdate();
    EXPECT_FALSE(Setup.COMCTL32update->Include());
}

// Yes to the download of a missing library: the connection question names
// its version as 0, never an empty one.
TEST_F(SetupWindowTest, MissingControlsToDownloadAreToldAsVersionZero)
{
    TSetupFrm& Setup = Create();
    user.Answer("Warning", "", mrYes)
        .Answer("Confirm",
                "You currently have version 0 of COMCTL32.DLL, but this program requires 4.70 or better. \nThis "
                "installation program will need to access the Internet to attempt to download the file.\n If "
                "necessary, please connect to the Internet now.\nAre you connected to the Internet now?",
                mrYes);
    Setup.CheckControlsUpdate();
    EXPECT_TRUE(Setup.COMCTL32update->Include());
}

TEST_F(SetupWindowTest, OldControlsUpdatedByTheLocalUpdater)
{
    // Version 4.00 is reported to the user as version 4.
    PutVersioned(kSystemComctl, "4.00");
    const std::string Marker = "C:\\updated.txt";
    TSetupFrm& Setup = Create();
    // The -s switch points the install at C:\SETUP, where the local updater is put.
    Setup.Install1->SetCommandLine({"-sC:\\SETUP"});
    PutProgram("C:\\SETUP\\40Comupd.exe", Marker);
    user.Answer("Warning",
                "You currently have version 4 of COMCTL32.DLL, but this program requires 4.70 or better. \nWe will "
                "now run the necessary installation program to update this DLL.",
                mrOk);
    Setup.CheckControlsUpdate();
    EXPECT_FALSE(Setup.COMCTL32update->Include());
    // The updater is started, not waited for, so the test polls for its marker. The update is not
    // included.
    EXPECT_TRUE(Eventually([&] { return FileExists(Marker); })) << "the updater was started";
}

// Without an updater at hand the user is asked whether the computer is
// connected: Yes keeps the download in the install, No drops it with a
// note.
TEST_F(SetupWindowTest, OldControlsWithoutUpdaterAskForTheConnection)
{
    PutVersioned(kSystemComctl, "4.00");
    for (const bool Connected : {true, false}) {
        TSetupFrm& Setup = Create();
        // A No answer is followed by an error note that must be acknowledged.
        user.Answer("Confirm", "", Connected ? mrYes : mrNo);
        if (!Connected)
            user.Answer("Error", "", mrOk);
        Setup.CheckControlsUpdate();
        EXPECT_EQ(Setup.COMCTL32update->Include(), Connected);
        // The install's net location is kept only when the computer is connected.
        EXPECT_EQ(Setup.Install1->NetLocation() != nullptr, Connected);
        delete SetupFrm;
    }
}

TEST_F(SetupWindowTest, RefusedConnectionEndsTheInstallerWith255)
{
    TSetupFrm& Setup = Create();
    user.Answer("Confirm", "", mrNo);
    // Refusing throws EAIUserAbort out of the login event and records a halt with 255.
    EXPECT_THROW(Setup.NetLocationBeforeLogin(Setup.NetLocation), EAIUserAbort);
    EXPECT_EQ(Halts, std::vector<int32_t>{255});
}

TEST_F(SetupWindowTest, ConfirmedConnectionIsAskedOncePerRun)
{
    TSetupFrm& Setup = Create();
    user.Answer("Confirm", "", mrYes);
    // Only one Yes is queued. The second call asks nothing, and nothing halts.
    Setup.NetLocationBeforeLogin(Setup.NetLocation);
    Setup.NetLocationBeforeLogin(Setup.NetLocation);
    EXPECT_TRUE(Halts.empty());
}

TEST_F(SetupWindowTest, DownloadWindowFollowsTheDownload)
{
    TSetupFrm& Setup = Create();
    // The first data received creates and shows the download window. Its progress and maximum
    // follow the fourth and fifth arguments.
    Setup.NetLocationDataReceived(Setup.NetLocation, "Support.1", 8192, 8192, 20000, nullptr);
    TInternetDLFrm* Window = Setup.DownloadWindow();
    ASSERT_NE(Window, nullptr);
    EXPECT_TRUE(Window->Visible());
    EXPECT_EQ(Window->FileNameLabel->Caption(), "Internet Dowload of Support.1 is in Progress...");
    EXPECT_EQ(Window->DLProgress->Progress(), 8192);
    EXPECT_EQ(Window->DLProgress->MaxValue(), 20000);
    // For the COMCTL32 update the label uses the library's name. Because no total is given, the
    // maximum becomes 435310.
    Setup.NetLocationDataReceived(Setup.NetLocation, "COMCTL32update.1", 100, 100, 0, nullptr);
    EXPECT_EQ(Window->FileNameLabel->Caption(), "Internet Dowload of COMCTL32.DLL update is in Progress...");
    EXPECT_EQ(Window->DLProgress->MaxValue(), 435310);
    EXPECT_TRUE(Window->Visible());
    // Reaching that maximum hides the window.
    Setup.NetLocationDataReceived(Setup.NetLocation, "COMCTL32update.1", 100, 435310, 0, nullptr);
    EXPECT_FALSE(Window->Visible());
    Setup.NetLocationDataReceived(Setup.NetLocation, "Support.1", 10, 10, 20, nullptr);
    bool QuitOut = true;
    // A user abort hides the window, leaves QuitOut true and marks the install as bad.
    Setup.Install1UserAbort(Setup.Install1, QuitOut);
    EXPECT_FALSE(Window->Visible());
    EXPECT_TRUE(QuitOut);
    EXPECT_TRUE(Setup.InstallWentBad());
}

// After a good install: the player's settings, and the player as the Audio
// CD player with the replaced values kept from before the first takeover.
TEST_F(SetupWindowTest, GoodInstallLeavesWhatThePlayerReads)
{
    Put(std::string(kProgramFolder) + "Velmorin32.exe");
    Put(std::string(kProgramFolder) + "uninstall.exe");
    SetRegistryValue(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings",
                     "ProxyServer", "http=proxy.example:8080;ftp=ftp.example:21");
    SetRegistryValue(HKEY_CLASSES_ROOT, "cdafile\\DefaultIcon", "", "cdplayer.exe,1");
    SetRegistryValue(HKEY_CLASSES_ROOT, "cdafile\\shell\\play\\command", "", "cdplayer.exe /play %1");
    SetRegistryValue(HKEY_CLASSES_ROOT, "AudioCD\\shell", "", "play"); // a command that did not exist
    const std::string Program = std::string(kProgramFolder) + "Velmorin32.exe";
    // The install runs twice. The second takeover must not overwrite the saved originals with the
    // player's own values, so they still hold the earlier player's.
    for (int Install = 0; Install < 2; ++Install) {
        TSetupFrm& Setup = Create();
        user.Answer("Confirm", "", mrYes);
        // A Yes to the Confirm question lets the install take over the CD associations.
        Setup.Install1BeforeNotifyGoodInstall(Setup.Install1);
        EXPECT_EQ(IniValue("UnInstallFileName"), std::string(kProgramFolder) + "UNInstall.EXE");
        EXPECT_EQ(IniValue("Proxy"), "proxy.example:8080");
        EXPECT_EQ(RegistryValue(HKEY_CLASSES_ROOT, "cdafile\\DefaultIcon", ""), Program + ",0");
        EXPECT_EQ(RegistryValue(HKEY_CLASSES_ROOT, "cdafile\\shell\\play\\command", ""), Program + " -play %1");
        EXPECT_EQ(RegistryValue(HKEY_CLASSES_ROOT, "AudioCD\\shell\\play\\command", ""), Program + " /play %1");
        EXPECT_EQ(RegistryValue(HKEY_CLASSES_ROOT, "cdafile\\DefaultIcon\\OrginalIcon", ""), "cdplayer.exe,1");
        EXPECT_EQ(RegistryValue(HKEY_CLASSES_ROOT, "cdafile\\shell\\play\\command\\OrginalCommand", ""),
                  "cdplayer.exe /play %1");
        ASSERT_FALSE(Application->HelpRequests().empty());
        EXPECT_EQ(Application->HelpRequests().back().HelpFile, std::string(kProgramFolder) + "Velmorin.HLP");
        EXPECT_EQ(Application->HelpRequests().back().Data, 450);
        delete SetupFrm;
    }
    // Undo restores the saved values and removes values that did not exist before the first
    // takeover, together with their saved copies.
    AudioCDPlayer::Undo();
    EXPECT_EQ(RegistryValue(HKEY_CLASSES_ROOT, "cdafile\\DefaultIcon", ""), "cdplayer.exe,1");
    EXPECT_EQ(RegistryValue(HKEY_CLASSES_ROOT, "cdafile\\shell\\play\\command", ""), "cdplayer.exe /play %1");
    EXPECT_FALSE(RegistryHas(HKEY_CLASSES_ROOT, "AudioCD\\shell\\play\\command", ""))
        << "a value that was absent is absent again";
    EXPECT_FALSE(RegistryHas(HKEY_CLASSES_ROOT, "cdafile\\DefaultIcon\\OrginalIcon", ""));
}

// A command longer than the old 254-character buffers comes back whole.
TEST_F(SetupWindowTest, LongAudioCDCommandIsPutBackWhole)
{
    const std::string Long = "C:\\Players\\" + std::string(300, 'p') + ".exe /play %1";
    SetRegistryValue(HKEY_CLASSES_ROOT, "AudioCD\\shell\\play\\command", "", Long);
    AudioCDPlayer::Take("C:\\V\\Velmorin32.exe");
    AudioCDPlayer::Undo();
    EXPECT_EQ(RegistryValue(HKEY_CLASSES_ROOT, "AudioCD\\shell\\play\\command", ""), Long);
}

TEST_F(SetupWindowTest, ProxyWithAHostIsKept)
{
    Put(std::string(kProgramFolder) + "Velmorin32.exe");
    Put(std::string(kProgramFolder) + "uninstall.exe");
    // An existing settings proxy is kept over the registry's. Answering No to the Confirm question
    // leaves the CD associations untouched.
    TIniFile(kVelmorinIni).WriteString("Global", "Proxy", "mine.example:81");
    SetRegistryValue(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings",
                     "ProxyServer", "other.example:80");
    TSetupFrm& Setup = Create();
    user.Answer("Confirm", "", mrNo);
    Setup.Install1BeforeNotifyGoodInstall(Setup.Install1);
    EXPECT_EQ(IniValue("Proxy"), "mine.example:81");
    EXPECT_FALSE(RegistryHas(HKEY_CLASSES_ROOT, "cdafile\\DefaultIcon", ""));
}

TEST_F(SetupWindowTest, MissingProgramIsLocatedByTheUserOrNothingIsWritten)
{
    TSetupFrm& Setup = Create();
    // There is no program in the install folder. After an information note the user is asked to
    // locate it and cancels, so no settings are written and no help is opened.
    user.Answer("Information", "", mrOk).Answer("Please locate Velmorin.EXE for me,,,", "", mrCancel);
    Setup.Install1BeforeNotifyGoodInstall(Setup.Install1);
    EXPECT_EQ(IniValue("UnInstallFileName"), "<none>");
    EXPECT_TRUE(Application->HelpRequests().empty());
}

TEST_F(SetupWindowTest, BadInstallSkipsTheAfterInstallSteps)
{
    Put(std::string(kProgramFolder) + "Velmorin32.exe");
    Put(std::string(kProgramFolder) + "uninstall.exe");
    TSetupFrm& Setup = Create();
    // A bad-install notification made first causes the later good-install notification to do
    // nothing.
    Setup.Install1BeforeNotifyBadInstall(Setup.Install1);
    Setup.Install1BeforeNotifyGoodInstall(Setup.Install1);
    EXPECT_EQ(IniValue("UnInstallFileName"), "<none>");
}

TEST_F(SetupWindowTest, ExitCodes)
{
    // The exit button sets code 1 and halts with it. A good install's after-notification sets 0
    // without halting. Closing the window any other way halts with the initial 255.
    TSetupFrm& Setup = Create();
    Setup.ExitBtnClick(Setup.ExitBtn);
    EXPECT_EQ(Setup.ExitCode(), 1);
    EXPECT_EQ(Halts, std::vector<int32_t>{1});
    delete SetupFrm;
    // Cleared so that the next window's halts are checked on their own.
    Halts.clear();

    TSetupFrm& Good = Create();
    Good.Install1AfterNotifyGoodInstall(Good.Install1);
    EXPECT_EQ(Good.ExitCode(), 0);
    EXPECT_TRUE(Halts.empty());
    delete SetupFrm;

    TSetupFrm& Left = Create();
    Left.Close();
    EXPECT_EQ(Halts, std::vector<int32_t>{255});
}

// The uninstaller is installed from the archive, not fetched as a net file.
TEST_F(SetupWindowTest, UninstallerComesFromTheArchive)
{
    EXPECT_FALSE(Create().UninstallEXE->Net());
}

// A busy uninstaller is the install file's to replace at the next start;
// the window queues no second move of its own.
TEST_F(SetupWindowTest, ReplacedUninstallerQueuesNoMoveOfItsOwn)
{
    Put(std::string(kProgramFolder) + "uninstall.exe");
    TSetupFrm& Setup = Create();
    // An uninstaller already in the program folder goes through the before-copy and after-copy
    // handlers.
    Setup.UninstallEXEBeforeCopy(Setup.UninstallEXE);
    Setup.UninstallEXEAfterCopy(Setup.UninstallEXE);
    EXPECT_FALSE(RegistryHas(HKEY_LOCAL_MACHINE, kRunOnce, "FixInstall"));
    EXPECT_FALSE(FileExists(std::string(kProgramFolder) + "newUnInstall.exe"));
}

// The landing screen laid out on the shown, maximized window: the setup
// button in the lower right corner, the exit button in the lower left, the
// uninstall button centred between them, the maker's logo top right and
// every framed label as wide as the widest.
TEST_F(SetupWindowTest, LandingScreenIsLaidOutOnItsWindow)
{
    TSetupFrm& Setup = Create();
    Setup.Show();
    Pump();
    // The margins are 35 pixels from the client's edges. For example, with a client 800 wide the
    // setup button ends at 765. The uninstall button's left is the exit button's right, plus half
    // the gap, minus half its own width.
    const int32_t Width = Setup.ClientWidth();
    const int32_t Height = Setup.ClientHeight();
    const TButton& SetupBtn = *Setup.SetupBtn;
    EXPECT_EQ(SetupBtn.Left() + SetupBtn.Width(), Width - 35);
    EXPECT_EQ(SetupBtn.Top() + SetupBtn.Height(), Height - 35);
    EXPECT_EQ(Setup.ExitBtn->Left(), 35);
    EXPECT_EQ(Setup.ExitBtn->Top(), SetupBtn.Top());
    const int32_t ExitRight = Setup.ExitBtn->Left() + Setup.ExitBtn->Width();
    const int32_t Gap = SetupBtn.Left() - ExitRight;
    const TButton& Uninstall = *Setup.UnInstallBtn;
    EXPECT_EQ(Uninstall.Left(), ExitRight + Gap / 2 - Uninstall.Width() / 2);
    EXPECT_EQ(Uninstall.Top(), SetupBtn.Top());
    // The maker's logo ends 2 pixels from the right, and the application logo starts 2 pixels
    // below it. The legal line lies between the buttons and the bottom edge.
    EXPECT_EQ(Setup.QuenmarkLogo->Left() + Setup.QuenmarkLogo->Width(), Width - 2);
    EXPECT_EQ(Setup.AppLogo->Top(), Setup.QuenmarkLogo->Top() + Setup.QuenmarkLogo->Height() + 2);
    EXPECT_GT(Setup.legal1Lbl->Top(), SetupBtn.Top() + SetupBtn.Height());
    EXPECT_LT(Setup.legal1Lbl->Top() + Setup.legal1Lbl->Height(), Height);
    // Feature1 sets the width that every framed label must match.
    const int32_t Widest = Setup.Feature1->Width();
    for (const char* Name : {"Feature2", "rhFramedLabel3D1", "rhFramedLabel3D2", "rhFramedLabel3D3", "rhFramedLabel3D4"})
        EXPECT_EQ(StoredComponent<TrhFramedLabel3D>(Setup, Name)->Width(), Widest) << Name;

    // Laid out again, nothing grows (the shortest line included).
    auto* Shortest = StoredComponent<TrhFramedLabel3D>(Setup, "rhFramedLabel3D3");
    const RECT Feature = Shortest->BoundsRect();
    // The layout runs twice, so a layout that widened labels on each pass would show up. The title
    // must not move either.
    Setup.FormResize(&Setup);
    Setup.FormResize(&Setup);
    EXPECT_EQ(Shortest->BoundsRect(), Feature);
    EXPECT_EQ(Setup.Feature1->Width(), Widest);
    const RECT TitleBounds = Setup.Title->BoundsRect();
    Setup.FormResize(&Setup);
    EXPECT_EQ(Setup.Title->BoundsRect(), TitleBounds);
}

// On a window too low for the web address below the pictures, the address
// moves just above the exit button; on one narrower than the maker's logo
// the layout stops before the pictures.
TEST_F(SetupWindowTest, SmallWindowsMoveTheWebAddressOrStopTheLayout)
{
    TSetupFrm& Setup = Create();
    Setup.SetWindowState(wsNormal);
    Setup.Show();
    Setup.SetBounds(0, 0, 640, 200);
    Pump();
    const TBitBtn& Exit = *Setup.ExitBtn;
    EXPECT_EQ(Setup.WWWLbl->Left(), Exit.Left());
    // The address takes the exit button's left and ends 5 pixels above it.
    EXPECT_EQ(Setup.WWWLbl->Top() + Setup.WWWLbl->Height(), Exit.Top() - 5);

    const RECT Logo = Setup.QuenmarkLogo->BoundsRect();
    const RECT Button = Setup.SetupBtn->BoundsRect();
    // The window is made half the logo's width, so the client is narrower than the logo less 2
    // pixels. The layout then stops, and the logo and setup button keep their earlier bounds.
    Setup.SetBounds(0, 0, Setup.QuenmarkLogo->Width() / 2, 200);
    Pump();
    ASSERT_LT(Setup.ClientWidth(), Setup.QuenmarkLogo->Width() - 2);
    EXPECT_EQ(Setup.QuenmarkLogo->BoundsRect(), Logo);
    EXPECT_EQ(Setup.SetupBtn->BoundsRect(), Button);
}

// A DLL's version: the system folder's copy first, else the first copy along
// the Windows folders; the name's folder part does not count.
TEST_F(SetupWindowTest, DllVersionIsSearchedInTheSystemFolderThenAlongTheWindowsFolders)
{
    // Versions read as major * 100 + minor, so 4.72 gives 472 and 4.00 gives 400. With no copy
    // found, the result is 0.
    EXPECT_EQ(DLLVersionNumber("COMCTL32.DLL"), 0);
    PutVersioned("C:\\WINDOWS\\COMCTL32.DLL", "4.72");
    // Only the file name counts: the D: folder is ignored and the copy in the Windows folder is
    // found.
    EXPECT_EQ(DLLVersionNumber("D:\\ELSEWHERE\\comctl32.dll"), 472);
    PutVersioned(kSystemComctl, "4.00");
    // Once the system folder holds a copy, its version wins over the Windows folder's.
    EXPECT_EQ(DLLVersionNumber("COMCTL32.DLL"), 400);
}

TEST_F(SetupWindowTest, WebAddressOpensWithTheShell)
{
    TSetupFrm& Setup = Create();
    // Requests are read back from TShellRecorder. The click must make exactly one, an Open of the
    // web address.
    TShellRecorder Shell;
    Setup.WWWLblClick(Setup.WWWLbl);
    ASSERT_EQ(Shell.Requests().size(), 1u);
    EXPECT_EQ(Shell.Requests()[0].File, "http://www.quenmark.example/");
    EXPECT_EQ(Shell.Requests()[0].Operation, "Open");
}

// The uninstall button goes out when the uninstaller is gone (the LED
// chase checks it) and, without an uninstaller, still takes the Audio CD
// player back.
TEST_F(SetupWindowTest, UninstallButtonFollowsTheUninstallersFile)
{
    const std::string Uninstaller = std::string(kProgramFolder) + "uninstall.exe";
    Put(Uninstaller);
    TIniFile(kVelmorinIni).WriteString("Global", "UnInstallFileName", Uninstaller);
    TSetupFrm& Setup = Create();
    ASSERT_TRUE(Setup.UnInstallBtn->Enabled());
    // A timer tick rechecks the uninstaller's file. While the file is present the button stays on,
    // and after it is deleted the next tick turns the button off.
    Setup.FlashLEDTimer(Setup.FlashLED);
    EXPECT_TRUE(Setup.UnInstallBtn->Enabled());
    DeleteFile(Uninstaller);
    Setup.FlashLEDTimer(Setup.FlashLED);
    EXPECT_FALSE(Setup.UnInstallBtn->Enabled());

    SetRegistryValue(HKEY_CLASSES_ROOT, "AudioCD\\shell\\play\\command", "", "cdplayer.exe /play %1");
    AudioCDPlayer::Take("C:\\V\\Velmorin32.exe");
    // With the button off and no uninstaller, the click handler still restores the Audio CD play
    // command.
    Setup.UnInstallBtnClick(Setup.UnInstallBtn);
    EXPECT_EQ(RegistryValue(HKEY_CLASSES_ROOT, "AudioCD\\shell\\play\\command", ""), "cdplayer.exe /play %1");
}

TEST_F(SetupWindowTest, FormerVersionIsLeftWhenTheUserDeclines)
{
    const std::string Marker = "C:\\ran.txt";
    PutProgram("C:\\Quenmark\\Velmorin\\UNINST~1.EXE", Marker);
    // A No to the must-uninstall question means the uninstaller is never started.
    user.Answer("Must UnInstall", "", mrNo);
    Create();
    EXPECT_FALSE(FileExists(Marker)) << "the uninstaller would have been waited for";
}
