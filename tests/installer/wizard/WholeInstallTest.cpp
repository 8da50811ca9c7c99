// The whole declared installation of the main window, built into a
// distribution and installed on the same machine through every page, the
// scripted user answering; then removed by the uninstaller, which leaves
// the machine as it was.
#include "installer/engine/DistributionBuild.h"
#include "installer/engine/routines_Registry.h"
#include "installer/uninstaller/Uninstaller.h"
#include "installer/wizard/ordlg_CopyFile.h"
#include "platform/classes/controls/Buttons.h"
#include "platform/classes/controls/Screen.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/FileHandles.h"
#include "tests/installer/wizard/SetupSources.h"
#include "tests/installer/wizard/SetupWindowFixture.h"
#include "tests/installer/wizard/WizardFixture.h"
#include "tests/support/InstallerRegistry.h"
#include "tools/HttpTestServer/ScriptedServer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

namespace {

constexpr char kProgramFolder[] = "C:\\Program Files\\Quenmark\\Velmorin32\\";

// The names of the shortcuts on drive C.
std::multiset<std::string> Shortcuts()
{
    std::multiset<std::string> Names;
    for (const auto& Entry : std::filesystem::recursive_directory_iterator(HostPathOf("C:\\")))
        if (Entry.path().extension() == ".lnk")
            Names.insert(Entry.path().parent_path().filename().string() + "/" + Entry.path().filename().string());
    return Names;
}

// Every file and folder of the machine's drive C but the player's settings,
// which the install writes and the player keeps.
std::set<std::string> MachineFiles()
{
    std::set<std::string> Entries;
    for (const auto& Entry : std::filesystem::recursive_directory_iterator(HostPathOf("C:\\")))
        if (Entry.path().filename().string().find("Velmorin.ini") == std::string::npos)
            Entries.insert(Entry.path().string());
    return Entries;
}

// The keys of a section of an INI file of the machine, in file order.
std::vector<std::string> IniKeys(const std::string& File, const std::string& Section)
{
    TIniFile Ini(File);
    TStringList Keys;
    Ini.ReadSection(Section, &Keys);
    std::vector<std::string> Names;
    for (int32_t I = 0; I < Keys.Count(); ++I)
        Names.push_back(Keys.Strings(I));
    return Names;
}

// The copy windows on the screen.
std::vector<TCopyFileForm*> CopyWindows()
{
    std::vector<TCopyFileForm*> Windows;
    for (int32_t I = 0; I < Screen->FormCount(); ++I)
        if (auto* Window = dynamic_cast<TCopyFileForm*>(Screen->Forms(I)))
            Windows.push_back(Window);
    return Windows;
}

} // namespace

// What a test's machine holds besides the setup's sources.
struct TMachineSetup {
    // An uninstaller of this many bytes takes that many to extract.
    size_t UninstallerSize = 0;
    std::string ControlsVersion = "4.71";
    // When given, the common controls update is a program that notes here
    // that it ran.
    std::string UpdateMarker;
};

class WholeInstallTest : public SetupWindowTest {
protected:
    // A fresh machine's system folders, the sources, the library and a
    // common-controls library (the machine's files then are Before): the
    // setup's distribution in C:\\DIST.
    TSetupFrm& Prepare(const TMachineSetup& Machine = {})
    {
        PutSetupSources();
        if (Machine.UninstallerSize > 0)
            PutMachineFile("C:\\Fendrel32\\Source\\uninstall.exe", std::string(Machine.UninstallerSize, 'x'));
        if (!Machine.UpdateMarker.empty())
            PutUpdateProgram(Machine.UpdateMarker);
        PutInstallerLibrary();
        PutVersioned("C:\\WINDOWS\\SYSTEM\\COMCTL32.DLL", Machine.ControlsVersion);
        for (const char* Folder : {"C:\\WINDOWS\\Desktop", "C:\\WINDOWS\\Start Menu\\Programs"})
            std::filesystem::create_directories(HostPathOf(Folder));
        TSetupFrm& Setup = Create();
        Before = MachineFiles();
        BuildDistribution(*Setup.Install1, "C:\\TOOLS\\Fendrel32.exe", "C:\\DIST", false);
        return Setup;
    }
    // The install from C:\\DIST as far as the before-install pages; the
    // test queues what follows.
    void Install(TSetupFrm& Setup)
    {
        Setup.Install1->SetCommandLine({"-d", "-sC:\\DIST"});
        Setup.Show();
        Pump();
        user.Work("TBaseFormContainer", "", [](TCustomForm& Form) {
            TBaseFormContainer& Host = HostOf(Form);
            for (const char* Page : {"Welcome", "Select components to install", "Select folder in start menu"}) {
                EXPECT_EQ(Host.Caption(), Page);
                ClickOnPage(Host, "ProceedBtn");
            }
        });
    }

    std::set<std::string> Before;

private:
    // An update program that notes that it ran, of 64 KB that do not
    // compress (after its end), so that it downloads in several blocks.
    static void PutUpdateProgram(const std::string& Marker)
    {
        const std::string Program = "C:\\Fendrel32\\Source\\40Comupd.exe";
        PutProgram(Program, Marker);
        std::ofstream Tail(HostPathOf(Program), std::ios::binary | std::ios::app);
        Tail << "exit 0\n";
        std::minstd_rand Random(31);
        for (int I = 0; I < 65536; ++I)
            Tail.put(static_cast<char>(Random()));
    }
};

TEST_F(WholeInstallTest, EveryPageAnsweredInstallsTheProduct)
{
    TSetupFrm& Setup = Prepare();
    Install(Setup);
    user.Answer("Confirm", "", mrYes);
    user.Work("TBaseFormContainer", "", [](TCustomForm& Form) { ClickOnPage(HostOf(Form), "ProceedBtn"); });
    Setup.SetupBtnClick(Setup.SetupBtn);
    EXPECT_EQ(user.Pending(), 0u);

    for (const char* Name :
         {"Velmorin32.exe", "uninstall.exe", "WhatsNew.txt", "Copyright.txt", "velrip", "VELRIP.vlnp", "LAME.vlnp"})
        EXPECT_TRUE(FileExists(std::string(kProgramFolder) + Name)) << Name;
    for (const char* Name : {"Nviewlib.dll", "Cpuinf32.dll", "MFCANS32.dll", "oc30.dll", "vcf132.ocx"})
        EXPECT_TRUE(FileExists(std::string("C:\\WINDOWS\\SYSTEM\\") + Name)) << Name;
    EXPECT_TRUE(FileExists("C:\\Program Files\\Quenmark\\Catalog.txt"));
    EXPECT_FALSE(FileExists("C:\\Program Files\\Quenmark\\40Comupd.exe")) << "the update was not needed";
    EXPECT_EQ(IniValue("UnInstallFileName"), std::string(kProgramFolder) + "UNInstall.EXE");
    EXPECT_EQ(Shortcuts(),
              (std::multiset<std::string>{"Desktop/Velmorin32.lnk", "Velmorin32/Copyright Law.lnk",
                                          "Velmorin32/Uninstall Velmorin.lnk", "Velmorin32/Velmorin32.lnk",
                                          "Velmorin32/What's New.lnk"}));
    EXPECT_EQ(Setup.ExitCode(), 0);
    EXPECT_TRUE(Halts.empty());
    const std::string Command = RegReadString(kHKLM, kVelmorinUninstall, "UninstallString", "");
    EXPECT_EQ(Command, std::string(kProgramFolder) + "uninstall.exe Velmorin");

    std::filesystem::remove_all(HostPathOf("C:\\DIST"));
    user.Answer("Confirm", "Are you sure you want to completely remove Velmorin and all of its components?", mrYes);
    EXPECT_EQ(RunUninstaller(Command, "uninstall.exe"), kUninstallDone);
    EXPECT_EQ(MachineFiles(), Before);
    EXPECT_EQ(RegReadString(kHKLM, kVelmorinUninstall, "UninstallString", "<none>"), "<none>");
}

// A second install while the uninstaller runs (its file held open): the
// install file extracts the new one beside it and queues its one rename
// for the restart; the window adds no move of its own.
TEST_F(WholeInstallTest, BusyUninstallerIsReplacedAtTheRestartByOneRename)
{
    TSetupFrm& First = Prepare();
    Install(First);
    user.Answer("Confirm", "", mrNo);
    user.Work("TBaseFormContainer", "", [](TCustomForm& Form) { ClickOnPage(HostOf(Form), "ProceedBtn"); });
    First.SetupBtnClick(First.SetupBtn);
    delete SetupFrm;

    const std::string Uninstaller = std::string(kProgramFolder) + "uninstall.exe";
    HANDLE Running = CreateFileA(Uninstaller.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
    ASSERT_NE(Running, INVALID_HANDLE_VALUE);
    TSetupFrm& Second = Create();
    Install(Second);
    user.Work("TBaseFormContainer", "", [](TCustomForm& Form) { ClickOnPage(HostOf(Form), "FinishBtn"); });
    Second.SetupBtnClick(Second.SetupBtn);
    CloseHandle(Running);
    EXPECT_EQ(user.Pending(), 0u);

    EXPECT_TRUE(FileExists(std::string(kProgramFolder) + "uninstall.1"));
    const std::vector<std::string> Renames = IniKeys("C:\\WINDOWS\\WININIT.INI", "Rename");
    ASSERT_EQ(Renames.size(), 1u);
    EXPECT_NE(UpperCase(Renames[0]).find("\\UNINST"), std::string::npos) << Renames[0];
    EXPECT_EQ(RegReadString(kHKLM, kRunOnce, "FixInstall", "<none>"), "<none>");
    EXPECT_FALSE(FileExists(std::string(kProgramFolder) + "newUnInstall.exe"));
}

// Runs out while the uninstaller is extracted, the copy window open: the
// user's Cancel there (one Enter does it) and a failure. The run ends bad
// through the application's handler as in the message loop, and no copy
// window is left on the screen (the program ends with 255).
TEST_F(WholeInstallTest, RunEndedInTheCopyLeavesNoCopyWindow)
{
    for (const bool Cancelled : {true, false}) {
        TMachineSetup Machine;
        Machine.UninstallerSize = 65536;
        TSetupFrm& Setup = Prepare(Machine);
        Install(Setup);
        Setup.UninstallEXE->OnStatus = [Cancelled](TCustomInstallFile*, int32_t, int32_t) {
            for (TCopyFileForm* Window : CopyWindows()) {
                if (!Cancelled)
                    throw Exception("The disk is full");
                FormControl<TBitBtn>(*Window, "CancelBtn")->Click();
            }
        };
        user.Work("TBaseFormContainer", "", [](TCustomForm& Form) {
            EXPECT_EQ(Form.Caption(), "Setup incomplete");
            ClickOnPage(HostOf(Form), "FinishBtn");
        });
        if (!Cancelled)
            user.Answer("TMessageForm", "The disk is full.", mrOk);
        try {
            Setup.SetupBtnClick(Setup.SetupBtn);
            ADD_FAILURE() << "the run went on";
        } catch (...) {
            Application->HandleException(Setup.SetupBtn);
        }
        EXPECT_EQ(user.Pending(), 0u) << Cancelled;
        EXPECT_TRUE(CopyWindows().empty()) << Cancelled;
        EXPECT_EQ(Setup.ExitCode(), 255);
        delete SetupFrm;
    }
}

// The host path of the one file of that name below a folder of the machine.
std::filesystem::path FoundBelow(const std::string& Folder, const std::string& Name)
{
    for (const auto& Entry : std::filesystem::recursive_directory_iterator(HostPathOf(Folder)))
        if (Entry.path().filename() == Name)
            return Entry.path();
    return {};
}

std::string ServedFile(const std::filesystem::path& File)
{
    std::ifstream Stream(File, std::ios::binary);
    const std::string Body{std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>()};
    return "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " + std::to_string(Body.size()) + "\r\n\r\n" + Body;
}

// What the download window showed after a block had come.
struct TDownloadView {
    std::string Label;
    bool Visible;
    int32_t Progress, Max;
};

// An old common-controls library and both Yes answers: the update stays in
// the install and comes from the net location (the project's HTTP test
// server standing in for the maker's host) after the connection question,
// its progress in the download window; it runs after the install.
TEST_F(WholeInstallTest, TheCommonControlsUpdateIsDownloadedAndRunAfterTheInstall)
{
    TMachineSetup Machine;
    Machine.ControlsVersion = "4.0";
    Machine.UpdateMarker = "C:\\updated.txt";
    TSetupFrm& Setup = Prepare(Machine);
    const std::filesystem::path List = FoundBelow("C:\\DIST", "filelist.lst");
    const std::filesystem::path Update = FoundBelow("C:\\DIST", "COMCTL32update.1");
    ASSERT_FALSE(Update.empty()) << "the update is built into an archive of its own for the maker's host";
    ASSERT_EQ(List.parent_path(), Update.parent_path());
    EXPECT_FALSE(FoundBelow("C:\\DIST", "files.1").empty());

    ScriptedServer Server({{ServedFile(List)}, {ServedFile(Update)}});
    Setup.NetLocation->LoginInformation()->SetHostname("127.0.0.1:" + std::to_string(Server.Port()));
    std::vector<TDownloadView> Views;
    const TDataReceivedEvent Shown = Setup.NetLocation->OnDataReceived;
    Setup.NetLocation->OnDataReceived = [&](TObject* Sender, const std::string& FileName, int32_t Bytes, int32_t Total,
                                            int32_t Size, const char* Buffer) {
        Shown(Sender, FileName, Bytes, Total, Size, Buffer);
        const TInternetDLFrm& Window = *Setup.DownloadWindow();
        Views.push_back({Window.FileNameLabel->Caption(), Window.Visible(), Window.DLProgress->Progress(),
                         Window.DLProgress->MaxValue()});
    };

    user.Answer("Confirm",
                "You currently have version 4 of COMCTL32.DLL, but this program requires 4.70 or better. \nThis "
                "installation program will need to access the Internet to attempt to download the file.\n If "
                "necessary, please connect to the Internet now.\nAre you connected to the Internet now?",
                mrYes);
    user.Answer("Confirm",
                "To continue with this Installation, files must be downloaded from the Internet.\n Are you currently "
                "connected to the Internet?",
                mrYes);
    Install(Setup);
    user.Answer("Confirm", "", mrYes);
    user.Work("TBaseFormContainer", "", [](TCustomForm& Form) { ClickOnPage(HostOf(Form), "ProceedBtn"); });
    Setup.SetupBtnClick(Setup.SetupBtn);
    EXPECT_EQ(user.Pending(), 0u);

    const std::vector<std::string> Requests = Server.Requests();
    ASSERT_EQ(Requests.size(), 2u);
    EXPECT_EQ(Requests[0].rfind("GET /files/filelist.lst ", 0), 0u) << Requests[0];
    EXPECT_EQ(Requests[1].rfind("GET /files/COMCTL32update.1 ", 0), 0u) << Requests[1];
    ASSERT_FALSE(Views.empty());
    EXPECT_EQ(Views.back().Label, "Internet Dowload of COMCTL32.DLL update is in Progress...");
    EXPECT_EQ(Views.back().Max, static_cast<int32_t>(std::filesystem::file_size(Update)));
    EXPECT_EQ(Views.back().Progress, Views.back().Max);
    EXPECT_FALSE(Views.back().Visible) << "hidden once the whole file has come";
    EXPECT_TRUE(std::any_of(Views.begin(), Views.end(), [](const TDownloadView& View) { return View.Visible; }));
    EXPECT_EQ(Setup.ExitCode(), 0);
    EXPECT_TRUE(Eventually([] { return FileExists("C:\\updated.txt"); })) << "the update runs after the install";
    EXPECT_TRUE(FileExists("C:\\Program Files\\Quenmark\\40Comupd.exe"));
}
