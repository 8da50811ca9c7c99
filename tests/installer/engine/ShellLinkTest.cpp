/*
 * Tests the installer's shell link components: how a link names itself from a link name, a
 * location or a linked object; how main and sub link groups must be placed; and what an install
 * writes. Installed .lnk files are inspected with the external lnkinfo tool through LnkInfo and
 * LnkField, plus a direct read of two header bytes, and .url files are read as profile files. Each
 * install also records its files in the product's uninstall log under kVelmorinUninstall. Several
 * tests check the Files, Entries and numbered FilesN keys there, including how a link passes over
 * logs whose count cannot be used. The last tests cover the uninstaller file component.
 */
#include "InstallRig.h"

#include "installer/engine/cmp_TInstallShellLink.h"
#include "installer/engine/cmp_TUninstallEXE.h"
#include "installer/engine/routines_Registry.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/win/kernel/ProfileApi.h"
#include "tests/support/InstallerRegistry.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>

namespace {

// The same Programs folder the installer's Programs menu kind resolves to in these machines.
const std::string kPrograms = "C:\\WINDOWS\\Start Menu\\Programs";

// What lnkinfo prints for a link file.
std::string LnkInfo(const std::filesystem::path& Link)
{
    // The path is wrapped in single quotes for the shell, and stderr is merged so tool errors show
    // up in failure messages.
    const std::string command = "lnkinfo '" + Link.string() + "' 2>&1";
    // pclose is the deleter, so the pipe is closed on return. A failed popen leaves a null pipe
    // and an empty result.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    std::array<char, 4096> buffer{};
    // Reads at most 4095 characters per call until the output ends, appending each chunk.
    while (pipe && fgets(buffer.data(), buffer.size(), pipe.get()))
        output += buffer.data();
    return output;
}

// The value lnkinfo gives for Field ("Local path", "Working directory" ...).
std::string LnkField(const std::string& Info, const std::string& Field)
{
    // The field name must follow a tab. A missing field gives a "<missing ...>" marker, so
    // comparisons against it fail visibly.
    const size_t at = Info.find("\t" + Field);
    if (at == std::string::npos)
        return "<missing " + Field + ">";
    const size_t colon = Info.find(": ", at);
    const size_t end = Info.find('\n', colon);
    // The value runs from after ": " to the line end, so "\tLocal path : C:\x\n" gives "C:\x".
    return Info.substr(colon + 2, end - colon - 2);
}

class ShellLinkTest : public ::testing::Test {
protected:
    ShellLinkTest()
    {
        // Every test's archive holds the same three files.
        rig.BuildArchive({{"app.exe", "program"}, {"readme.txt", "text"}, {"uninstall.exe", "remover"}});
    }

    // Creates the main group only on the first call, since a second TMainLinkGroup on the form is
    // refused, and attaches it to the install on every call.
    TMainLinkGroup* MainGroup()
    {
        if (!main_)
            main_ = new TMainLinkGroup(rig.Form());
        main_->SetContainer(rig.Install());
        return main_;
    }

    TInstallRig rig;

private:
    // Owned by the form; kept only so the same main group is reused.
    TMainLinkGroup* main_ = nullptr;
};

TEST_F(ShellLinkTest, LinkNameKeepsOrTakesItsExtension)
{
    struct TCase {
        const char* Previous;
        const char* Given;
        const char* Result;
    };
    // A given .lnk or .url extension is kept in its own case. Any other extension, or none,
    // becomes .URL when the previous name was a URL link and .LNK otherwise.
    const TCase cases[] = {
        {"old.LNK", "new.txt", "new.LNK"},
        {"", "new.txt", "new.LNK"},
        {"", "plain", "plain.LNK"},
        {"old.url", "site.doc", "site.URL"},
        {"old.url", "other.lnk", "other.lnk"},
        {"old.LNK", "site.Url", "site.Url"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Previous) + " -> " + c.Given);
        auto* link = new TInstallShellLink(rig.Form());
        link->SetLinkName(c.Previous);
        link->SetLinkName(c.Given);
        EXPECT_EQ(link->LinkName(), c.Result);
        // Deleted at once so each case starts from a fresh link.
        delete link;
    }
}

TEST_F(ShellLinkTest, LocationsNameTheLinkWhenItHasNoName)
{
    struct TCase {
        const char* Location;
        const char* Name;
    };
    // A URL location names the link from its host and path: the scheme is dropped, "/" becomes
    // "-", "?" is dropped, and .URL is appended. A URL found after other text is used as well, and
    // a file path gives its base name plus .LNK.
    const TCase cases[] = {
        {"http://www.example.com/index.html?x=1", "www.example.com-index.htmlx=1.URL"},
        {"See FTP://ftp.example.com/pub", "ftp.example.com-pub.URL"},
        {"C:\\Tools\\app.exe", "app.LNK"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Location);
        auto* link = new TInstallShellLink(rig.Form());
        link->SetObjectLocation(c.Location);
        EXPECT_EQ(link->LinkName(), c.Name);
        EXPECT_EQ(link->ObjectLocation(), c.Location);
        // Once a link has a name, a later location leaves that name alone.
        link->SetObjectLocation("http://else.example.com");
        EXPECT_EQ(link->LinkName(), c.Name) << "a named link keeps its name";
        delete link;
    }
}

TEST_F(ShellLinkTest, ObjectLinkNamesTheLinkAndTakesItsPathKind)
{
    TInstallFile* app = rig.AddFile("app.exe", 1);
    auto* link = new TInstallShellLink(rig.Form());
    link->SetObjectLocation("C:\\elsewhere.exe");
    // Linking to an object replaces the location. The name becomes the object's base name plus
    // .lnk, the location is cleared, and the path kind becomes psObjectLink.
    link->SetObjectLink(app);
    EXPECT_EQ(link->LinkName(), "app.lnk");
    EXPECT_EQ(link->ObjectLocation(), "");
    ASSERT_NE(link->ObjectLocationType(), nullptr);
    EXPECT_EQ(link->ObjectLocationType()->KindName(), "psObjectLink");
    EXPECT_EQ(link->Container(), app) << "a link without a container hangs below its object";
    EXPECT_EQ(link->GetTargetPath(), TInstallRig::Destination("app.exe"));

    auto* groupLink = new TInstallShellLink(rig.Form());
    // With a group as the object, the link is named after the group and targets the group's
    // folder.
    groupLink->SetObjectLink(rig.Group());
    EXPECT_EQ(groupLink->LinkName(), rig.Group()->GroupName() + ".lnk");
    EXPECT_EQ(groupLink->GetTargetPath(), "C:\\Program Files\\Velmorin");

    // A .url name detaches the object link and clears its path kind.
    link->SetLinkName("web.url");
    EXPECT_EQ(link->ObjectLink(), nullptr);
    EXPECT_EQ(link->ObjectLocationType(), nullptr);
}

TEST_F(ShellLinkTest, LinksGoWhenTheirObjectGoes)
{
    TInstallFile* app = rig.AddFile("app.exe", 1);
    auto* link = new TInstallShellLink(rig.Form());
    link->SetName("AppLink");
    link->SetObjectLink(app);
    // Deleting the linked file also destroys the link, so the form no longer finds it by name.
    delete app;
    EXPECT_EQ(rig.Form()->FindComponent("AppLink"), nullptr);
}

TEST_F(ShellLinkTest, GroupsAndLinksNeedTheirGroups)
{
    // Main links and sub groups need a main group first. Once one exists, a second main group is
    // refused, and sub links still need a sub group.
    EXPECT_THROW(new TInstallMainLink(rig.Form()), IEShellLinkGroup);
    EXPECT_THROW(new TSubLinkGroup(rig.Form()), IEShellLinkGroup);
    TMainLinkGroup* main = MainGroup();
    EXPECT_EQ(main->DestinationDirectory(), kPrograms + "\\Velmorin");
    EXPECT_THROW(new TMainLinkGroup(rig.Form()), IEShellLinkGroup);
    EXPECT_THROW(new TInstallSubLink(rig.Form()), IEShellLinkGroup);

    // New sub groups and links attach to the existing group of their level, and a sub group's
    // folder lies under the main group's folder.
    auto* sub = new TSubLinkGroup(rig.Form());
    EXPECT_EQ(sub->Container(), main);
    EXPECT_EQ(sub->DestinationDirectory(), kPrograms + "\\Velmorin\\ASubGroup");
    auto* subLink = new TInstallSubLink(rig.Form());
    EXPECT_EQ(subLink->Container(), sub);
    auto* mainLink = new TInstallMainLink(rig.Form());
    EXPECT_EQ(mainLink->Container(), main);

    // Moving any of them under a container of the wrong level raises an exception.
    EXPECT_THROW(sub->SetContainer(rig.Group()), IEShellLinkGroup);
    EXPECT_THROW(mainLink->SetContainer(sub), IEInstallShellLink);
    EXPECT_THROW(subLink->SetContainer(main), IEInstallShellLink);
}

TEST_F(ShellLinkTest, InstalledLinkIsAShellLinkOfItsTarget)
{
    TInstallFile* app = rig.AddFile("app.exe", 1);
    MainGroup();
    auto* link = new TInstallMainLink(rig.Form());
    link->SetObjectLink(app);
    // "%a" is expected to expand to the link's folder and "%%" to a single "%", giving "-play
    // <Programs>\Velmorin\x.cda 100%".
    link->SetParameters("-play %a\\x.cda 100%%");
    link->SetHotKey(0x0641); // Ctrl+Shift+A
    rig.Install()->Execute();

    const std::string linkPath = kPrograms + "\\Velmorin\\app.lnk";
    ASSERT_TRUE(FileExists(linkPath));
    const std::string info = LnkInfo(rig.Host(linkPath));
    // The link target is the installed file, and its working directory is that file's folder. The
    // file size is the 7 bytes of "program".
    EXPECT_EQ(LnkField(info, "Local path"), TInstallRig::Destination("app.exe")) << info;
    EXPECT_EQ(LnkField(info, "Working directory"), "C:\\Program Files\\Velmorin") << info;
    EXPECT_EQ(LnkField(info, "Command line arguments"), "-play " + kPrograms + "\\Velmorin\\x.cda 100%") << info;
    EXPECT_EQ(LnkField(info, "File size"), "7 bytes") << info;
    // This lnkinfo prints the file size as the show command and the hot key,
    // so those two are read from the header itself.
    const std::string bytes = rig.Read(linkPath);
    // The header must reach offset 0x41 so the two-byte hot key can be read.
    ASSERT_GE(bytes.size(), 0x42u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[0x3C]), 1) << "SW_SHOWNORMAL";
    // The hot key is stored low byte first.
    EXPECT_EQ(static_cast<uint8_t>(bytes[0x40]) | static_cast<uint8_t>(bytes[0x41]) << 8, 0x0641);
    // The link is logged after the installed file.
    EXPECT_EQ(TInstallRig::Value(kVelmorinUninstall + "\\Files", "File2"), linkPath);
}

TEST_F(ShellLinkTest, NoLinkForAnObjectThatWasNotInstalled)
{
    TInstallFile* app = rig.AddFile("app.exe", 1);
    // An excluded object is not installed, so its link is skipped and nothing is logged, though
    // the group folder is still made.
    app->SetInclude(false);
    MainGroup();
    auto* link = new TInstallMainLink(rig.Form());
    link->SetObjectLink(app);
    rig.Install()->Execute();
    EXPECT_TRUE(DirectoryExists(kPrograms + "\\Velmorin"));
    EXPECT_FALSE(FileExists(kPrograms + "\\Velmorin\\app.lnk"));
    EXPECT_EQ(TInstallRig::Value(kVelmorinUninstall + "\\Files", "Entries"), "");
}

TEST_F(ShellLinkTest, UrlLinksAreInternetShortcutsWhateverTheMethod)
{
    MainGroup();
    auto* link = new TInstallMainLink(rig.Form());
    link->SetLinkName("home.url");
    link->SetObjectLocation("http://www.example.com/");
    // A .url name gives an internet shortcut even with the Program Manager method.
    link->SetMethod(mtProgramManager);
    rig.Install()->Execute();
    const std::string path = kPrograms + "\\Velmorin\\home.url";
    char url[256] = {};
    // The shortcut is a profile file whose InternetShortcut section holds the location under URL.
    GetPrivateProfileStringA("InternetShortcut", "URL", "", url, sizeof url, path.c_str());
    EXPECT_STREQ(url, "http://www.example.com/");
    // With no installed files, the shortcut is the log's first entry.
    EXPECT_EQ(TInstallRig::Value(kVelmorinUninstall + "\\Files", "File1"), path);
}

TEST(ShellLinkKinds, AutoDetectMakesShellLinksOnBothMachineKinds)
{
    for (const char* platform : {"Windows 95", "Windows NT"}) {
        SCOPED_TRACE(platform);
        // Each platform gets a fresh rig, and the link's method is left unset.
        TInstallRig rig(platform);
        rig.BuildArchive({{"app.exe", "program"}});
        TInstallFile* app = rig.AddFile("app.exe", 1);
        auto* link = new TInstallShellLink(rig.Form());
        link->SetObjectLink(app);
        link->SetDestDirType(StandardPathSpecifiers().SpecifierOfClass(TpsProgramMenu::StaticClass()));
        link->SetDestDir("\\Tools");
        rig.Install()->Execute();
        const std::string path = kPrograms + "\\Tools\\app.lnk";
        ASSERT_TRUE(FileExists(path));
        EXPECT_EQ(LnkField(LnkInfo(rig.Host(path)), "Local path"), TInstallRig::Destination("app.exe"));
    }
}

TEST_F(ShellLinkTest, LinkLogTriesTheNumberedKeysAndThenRaises)
{
    MainGroup();
    auto* link = new TInstallMainLink(rig.Form());
    link->SetLinkName("home.url");
    link->SetObjectLocation("http://www.example.com/");
    // Damaged logs: every "Entries" up to "Files15" is no number.
    for (int32_t attempt = 0; attempt < 16; ++attempt)
        RegWriteString(kHKLM, kVelmorinUninstall + "\\Files" + (attempt ? std::to_string(attempt) : ""), "Entries", "x");
    // Run on its own, without Execute, logs into the first key whose count can be used: Files16.
    link->Run();
    EXPECT_EQ(TInstallRig::Value(kVelmorinUninstall + "\\Files16", "File1"), kPrograms + "\\Velmorin\\home.url");
    RegWriteString(kHKLM, kVelmorinUninstall + "\\Files16", "Entries", "x");
    // Once Files16 is damaged too, Run finds no key to log into and raises.
    EXPECT_THROW(link->Run(), IEInstallShellLink);
}

// Counts the uninstaller would not read to their end (it reads at most
// 100,000 entries) send the entry on to the next log, as a count that is no
// number does.
TEST_F(ShellLinkTest, LinkLogPassesOverCountsTheUninstallerDoesNotRead)
{
    MainGroup();
    auto* link = new TInstallMainLink(rig.Form());
    link->SetLinkName("home.url");
    link->SetObjectLocation("http://www.example.com/");
    // Each count stays untouched and the entry goes to Files1. Files1 is cleared before each run,
    // so File1 is always the new entry.
    for (const char* entries : {"2147483647", "100000", "-1"}) {
        SCOPED_TRACE(entries);
        RegDeleteKeyTree(kHKLM, kVelmorinUninstall + "\\Files1");
        RegWriteString(kHKLM, kVelmorinUninstall + "\\Files", "Entries", entries);
        link->Run();
        EXPECT_EQ(TInstallRig::Value(kVelmorinUninstall + "\\Files", "Entries"), entries);
        EXPECT_EQ(TInstallRig::Value(kVelmorinUninstall + "\\Files1", "File1"), kPrograms + "\\Velmorin\\home.url");
    }
    RegDeleteKeyTree(kHKLM, kVelmorinUninstall + "\\Files1");
    // 99999 is the largest count still used, so the entry becomes File100000 in Files itself.
    RegWriteString(kHKLM, kVelmorinUninstall + "\\Files", "Entries", "99999");
    link->Run();
    EXPECT_EQ(TInstallRig::Value(kVelmorinUninstall + "\\Files", "File100000"), kPrograms + "\\Velmorin\\home.url");
}

TEST_F(ShellLinkTest, BlankLinkNameIsRefused)
{
    MainGroup();
    auto* link = new TInstallMainLink(rig.Form());
    // The component's name appears in the message that reports the blank link name.
    link->SetName("Nameless");
    try {
        link->Run();
        FAIL() << "no exception";
    } catch (const IEInstallShellLink& E) {
        EXPECT_EQ(E.Message(), "The LinkName is blank for Nameless and therefore could not be installed");
    }
}

TEST_F(ShellLinkTest, UninstallerIsListedAndItsLinkNamesTheProduct)
{
    auto* remover = new TUninstallEXE(rig.Form());
    remover->SetUniqueID(3);
    remover->SetContainer(rig.Group());
    remover->SetArchiveFileType(StandardPathSpecifiers().SpecifierOfClass(TpsContainerArchiveFile::StaticClass()));
    remover->SetIncludeFromDir("C:\\SRC");
    remover->SetFileName("uninstall.exe");
    // Turned off here, although a new uninstaller starts as a net file.
    remover->SetNet(false);
    MainGroup();
    auto* link = new TInstallMainLink(rig.Form());
    link->SetObjectLink(remover);
    rig.Install()->Execute();

    // Installing the uninstaller registers the product's display name and an uninstall command
    // made of its path followed by the product name.
    EXPECT_EQ(TInstallRig::Value(kVelmorinUninstall, "DisplayName"), "Velmorin");
    EXPECT_EQ(TInstallRig::Value(kVelmorinUninstall, "UninstallString"),
              "C:\\Program Files\\Velmorin\\uninstall.exe Velmorin");
    EXPECT_EQ(TInstallRig::Value(kVelmorinUninstall + "\\Files", "File1"), TInstallRig::Destination("uninstall.exe"));
    // A link to the uninstaller takes the product name as its parameters, and those reach the .lnk
    // file's arguments.
    EXPECT_EQ(link->Parameters(), "Velmorin");
    const std::string info = LnkInfo(rig.Host(kPrograms + "\\Velmorin\\uninstall.lnk"));
    EXPECT_EQ(LnkField(info, "Command line arguments"), "Velmorin") << info;
}

// A new uninstaller is a net file, and a new product carries the names it is
// declared with; neither writes its values into a stored form unless they
// changed.
TEST(UninstallerFile, NewUninstallerAndProductTakeTheirFirstValues)
{
    TInstallRig rig;
    auto* remover = new TUninstallEXE(rig.Form());
    EXPECT_TRUE(remover->Net());
    const TPropInfo* net = TUninstallEXE::StaticClass().FindProperty("Net");
    ASSERT_NE(net, nullptr);
    // The Net property's declared default is 1, matching a new uninstaller, while a plain install
    // file starts false.
    EXPECT_EQ(net->Default.value_or(0), 1);
    EXPECT_FALSE(TInstallFile(nullptr).Net());
    const TInstallInformation information;
    EXPECT_EQ(information.CompanyName(), "My Company");
    EXPECT_EQ(information.ProductName(), "My product");
    EXPECT_EQ(information.Version(), "1.0");
}

// Placed on a form being designed, the uninstaller takes the installer
// library's own "uninstall.exe" when the library has one; elsewhere, or
// without one, it stays blank.
TEST(UninstallerFile, DesignedUninstallerTakesTheLibrarysProgram)
{
    struct TCase {
        const char* Name;
        bool Designing;
        const char* SearchPath;
        bool WithUninstaller;
        const char* IncludeFromDir;
    };
    const TCase cases[] = {
        {"library with the program", true, "C:\\NOWHERE;C:\\LIB\\", true, "C:\\LIB"},
        {"library without it", true, "C:\\LIB", false, ""},
        {"no library", true, "", true, ""},
        {"running, not designing", false, "C:\\LIB", true, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TInstallRig rig;
        rig.Write("C:\\LIB\\H32V35.TXT", "");
        if (c.WithUninstaller)
            rig.Write("C:\\LIB\\uninstall.exe", "remover");
        // Sets the search path the uninstaller scans, which is a ';'-separated list in the first
        // case.
        RegWriteString(kHKLM, kInstallerLibrary, "SearchPath", c.SearchPath);
        rig.Form()->SetDesigning(c.Designing);
        auto* remover = new TUninstallEXE(rig.Form());
        EXPECT_EQ(remover->IncludeFromDir(), c.IncludeFromDir);
        // The file and destination names follow the folder: uninstall.exe when a folder was found,
        // otherwise empty.
        const std::string name = *c.IncludeFromDir ? "uninstall.exe" : "";
        EXPECT_EQ(remover->FileName(), name);
        EXPECT_EQ(remover->DestName(), name);
        rig.Form()->SetDesigning(false);
    }
}

} // namespace
