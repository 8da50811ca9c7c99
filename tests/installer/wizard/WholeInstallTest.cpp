// The whole declared installation of the main window, built into a
// distribution and installed on the same machine through every page, the
// scripted user answering; then removed by the uninstaller, which leaves
// the machine as it was.
#include "installer/engine/DistributionBuild.h"
#include "installer/engine/routines_Registry.h"
#include "installer/uninstaller/Uninstaller.h"
#include "installer/wizard/ordlg_CopyFile.h"
#include "platform/classes/Buttons.h"
#include "platform/classes/IniFiles.h"
#include "platform/classes/Screen.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/kernel/FileHandles.h"
#include "tests/installer/wizard/SetupSources.h"
#include "tests/installer/wizard/SetupWindowFixture.h"
#include "tests/installer/wizard/WizardFixture.h"

#include <filesystem>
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

class WholeInstallTest : public SetupWindowTest {
protected:
    // A fresh machine's system folders, the sources, the library and a new
    // enough common-controls library (the machine's files then are Before):
    // the setup's distribution in C:\\DIST. An uninstaller of
    // UninstallerSize bytes takes that many to extract.
    TSetupFrm& Prepare(size_t UninstallerSize = 0)
    {
        PutSetupSources();
        if (UninstallerSize > 0)
            PutMachineFile("C:\\Fendrel32\\Source\\uninstall.exe", std::string(UninstallerSize, 'x'));
        PutInstallerLibrary();
        PutVersioned("C:\\WINDOWS\\SYSTEM\\COMCTL32.DLL", "4.71");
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
    const std::string Key = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velmorin";
    const std::string Command = RegReadString(4, Key, "UninstallString", "");
    EXPECT_EQ(Command, std::string(kProgramFolder) + "uninstall.exe Velmorin");

    std::filesystem::remove_all(HostPathOf("C:\\DIST"));
    user.Answer("Confirm", "Are you sure you want to completely remove Velmorin and all of its components?", mrYes);
    EXPECT_EQ(RunUninstaller(Command, "uninstall.exe"), kUninstallDone);
    EXPECT_EQ(MachineFiles(), Before);
    EXPECT_EQ(RegReadString(4, Key, "UninstallString", "<none>"), "<none>");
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
    EXPECT_EQ(RegReadString(4, "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce", "FixInstall", "<none>"),
              "<none>");
    EXPECT_FALSE(FileExists(std::string(kProgramFolder) + "newUnInstall.exe"));
}

// Runs out while the uninstaller is extracted, the copy window open: the
// user's Cancel there (one Enter does it) and a failure. The run ends bad
// through the application's handler as in the message loop, and no copy
// window is left on the screen (the program ends with 255).
TEST_F(WholeInstallTest, RunEndedInTheCopyLeavesNoCopyWindow)
{
    for (const bool Cancelled : {true, false}) {
        TSetupFrm& Setup = Prepare(65536);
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
