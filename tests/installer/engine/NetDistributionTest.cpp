/*
 * Tests the building and running of net distributions under each distribution type. TNetBuildRig
 * sets up four files, a net location and the installer library search path, and Build compresses
 * them into the build folder. InstallThroughServer then points the location at a scripted HTTP
 * server that replays the built list and archives, one per connection in the order given, and runs
 * the install from the build folder. The tests check what each archive and the file list hold, the
 * order and count of requests, and which settings are put back after a failed build. They also
 * check what a failed or cancelled download leaves behind, and how a download an earlier run
 * recorded in the registry is reused or fetched again.
 */
#include "InstallRig.h"

#include "installer/engine/DistributionBuild.h"
#include "installer/engine/NetFileList.h"
#include "installer/engine/cmp_THrvcCompress.h"
#include "installer/engine/cmp_TNetInstallLocation.h"
#include "installer/engine/cmp_TPathSpecifier.h"
#include "installer/engine/routines_Registry.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/kernel/FileHandles.h"
#include "platform/win/kernel/SystemInfo.h"
#include "tests/support/InstallerRegistry.h"
#include "tools/HttpTestServer/ScriptedServer.h"

#include <gtest/gtest.h>

namespace {

// The build folder, used both as BuildDistribution's output and as the -s switch that makes the
// install run from it.
const std::string kBuild = "C:\\OUT";
// The net folder of the build: the location's host and directory.
const std::string kNetFolder = "C:\\OUT\\files.example\\dist";
// At 41 characters this runs past the 39 the file list keeps, which the tests check through
// substr(0, 39).
const std::string kLongName = "ComponentWithANameOfFortyOrMoreCharacters";

// Opens the archive with THrvcCompress and returns the stored names in index order, so a
// comparison checks both which files went in and their order.
std::vector<std::string> Stored(const std::string& Archive)
{
    THrvcCompress archive(nullptr);
    archive.SetCompressedFile(Archive);
    std::vector<std::string> names;
    for (int32_t i = 0; i < archive.FileCount(); ++i)
        names.push_back(archive.GetFileStats(i).FileName);
    return names;
}

// The distribution type is chosen while the install is being designed.
void DesignDistributeType(TInstall& Install, TDistributeType Type)
{
    // SetDistributeType is accepted only while the form is designing; the guard turns designing
    // off again even if the setter throws, so the rest of the test runs as at run time.
    TComponent* form = Install.Owner();
    form->SetDesigning(true);
    ScopeGuard running([form] { form->SetDesigning(false); });
    Install.SetDistributeType(Type);
}

// The Content-Length and Connection: close headers let the client find the end of the body; every
// reply built here carries status 200.
std::string Reply(const std::string& Body)
{
    return "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " + std::to_string(Body.size()) + "\r\n\r\n" + Body;
}

// An install of four files in one group: a plain file, a net file in the
// group's net archive, a net file of its own archive (a date rule) and a
// plain file whose component name is longer than the list keeps; its net
// location names "files.example" until the install runs against the test
// server.
class TNetBuildRig {
public:
    // Each test gets a fresh rig, so archives, registry values and the location's host start the
    // same every time.
    explicit TNetBuildRig(TDistributeType Type)
    {
        // These sizes are checked later: 30000 is File1's size in the list, 5000 is Data's
        // ArchiveSize, and long.txt's 4 bytes are Long's ArchiveSize.
        rig.Write("C:\\SRC\\app.exe", std::string(30000, 'a'));
        rig.Write("C:\\SRC\\readme.txt", "read me");
        rig.Write("C:\\SRC\\data.dat", std::string(5000, 'd'));
        rig.Write("C:\\SRC\\long.txt", "long");
        // The numbers 1 to 4 give the components File1 to File4; Data's own archive is therefore
        // named File3.1.
        App = rig.AddFile("app.exe", 1);
        Readme = rig.AddFile("readme.txt", 2);
        Readme->SetNet(true);
        Data = rig.AddFile("data.dat", 3);
        Data->SetNet(true);
        // The date rule is what puts Data in an archive of its own and lets a later run skip
        // fetching it when the installed copy is kept.
        Data->SetOverwriteMode(owDate);
        Long = rig.AddFile("long.txt", 4);
        Long->SetName(kLongName);
        Location = new TNetInstallLocation(rig.Form());
        Location->SetName("NetLocation");
        // Hostname and directory together give kNetFolder inside the build folder, and the path
        // /dist/ in each request.
        Location->LoginInformation()->SetHostname("files.example");
        Location->LoginInformation()->SetDirectory("dist");
        rig.Install()->SetNetLocation(Location);
        DesignDistributeType(*rig.Install(), Type);
        // Writes the installer program passed to Build and files into C:\LIB, whose path is stored
        // as the installer library's SearchPath in the registry.
        rig.Write("C:\\TOOLS\\Fendrel32.exe", "INSTALLER");
        rig.Write("C:\\LIB\\H32V35.TXT", "");
        rig.Write("C:\\LIB\\HarvicorLoadProgram.exe", "LOADER");
        RegWriteString(kHKLM, kInstallerLibrary, "SearchPath", "C:\\LIB");
        // DownloadAborted is a shared flag; clearing it keeps a Cancel set in an earlier test from
        // ending this one's downloads.
        DownloadAborted() = false;
    }

    void Build() { BuildDistribution(*rig.Install(), "C:\\TOOLS\\Fendrel32.exe", kBuild, true); }

    // Runs the install from the build folder, the net files served in the
    // order the install asks for them.
    std::vector<std::string> InstallThroughServer(const std::vector<std::string>& Served)
    {
        // Each served path is read from the build output as it is now, so the server replays
        // exactly what Build wrote.
        std::vector<ScriptedServer::Reply> replies;
        for (const std::string& path : Served)
            replies.push_back({Reply(rig.Read(path))});
        ScriptedServer server(replies);
        // Drops the connection of any earlier run so the new hostname and port are the ones used.
        Location->Disconnect();
        Location->LoginInformation()->SetHostname("127.0.0.1:" + std::to_string(server.Port()));
        rig.Install()->SetCommandLine({"-s" + kBuild});
        rig.Install()->Execute();
        // The recorded request texts, one per connection, in the order the server accepted them.
        return server.Requests();
    }

    void ExpectInstalled() const
    {
        // Compares each installed file with its source byte for byte.
        for (const char* name : {"app.exe", "readme.txt", "data.dat", "long.txt"})
            EXPECT_EQ(rig.Read(TInstallRig::Destination(name)), rig.Read(std::string("C:\\SRC\\") + name)) << name;
    }

    TInstallRig rig;
    TInstallFile *App, *Readme, *Data, *Long;
    TNetInstallLocation* Location;
};

// The trailing space stops a longer path from matching: "GET /dist/File3.1 HTTP/1.1" matches
// "/dist/File3.1", but a request for "/dist/File3.10" does not. An Index past the end gives false
// rather than reading out of range.
bool Asked(const std::vector<std::string>& Requests, size_t Index, const std::string& Object)
{
    return Index < Requests.size() && Requests[Index].rfind("GET " + Object + " ", 0) == 0;
}

// With no net distribution every file, net or not, goes into files.1 in the order the files were
// added, and no net folder is made.
TEST(NetDistribution, TraditionalBuildPutsEveryFileInTheMainArchiveAndWritesNoList)
{
    TNetBuildRig build(dtTraditional);
    build.Build();
    EXPECT_EQ(Stored("C:\\OUT\\files.1"),
              (std::vector<std::string>{"C:\\SRC\\app.exe", "C:\\SRC\\readme.txt", "C:\\SRC\\data.dat",
                                        "C:\\SRC\\long.txt"}));
    EXPECT_FALSE(DirectoryExists("C:\\OUT\\files.example"));
    build.rig.Install()->SetCommandLine({"-s" + kBuild});
    build.rig.Install()->Execute();
    build.ExpectInstalled();
}

// Under traditional-net only the two plain files stay in files.1; Readme goes to the group's
// MainGroup.1 and Data, by its date rule, to File3.1.
TEST(NetDistribution, TraditionalNetBuildSplitsNetFilesAndInstallsThemFromTheServer)
{
    TNetBuildRig build(dtTraditionalNet);
    build.Build();
    EXPECT_EQ(Stored("C:\\OUT\\files.1"), (std::vector<std::string>{"C:\\SRC\\app.exe", "C:\\SRC\\long.txt"}));
    EXPECT_EQ(Stored(kNetFolder + "\\MainGroup.1"), (std::vector<std::string>{"C:\\SRC\\readme.txt"}));
    EXPECT_EQ(Stored(kNetFolder + "\\File3.1"), (std::vector<std::string>{"C:\\SRC\\data.dat"}));

    const std::vector<TNetFileRecord> list = ParseNetFileList(build.rig.Read(kNetFolder + "\\filelist.lst"),
                                                              "filelist.lst");
    ASSERT_EQ(list.size(), 4u) << "every file compressed in the build";
    EXPECT_EQ(list[0].Name, "File1");
    EXPECT_EQ(list[0].Size, 30000);
    EXPECT_EQ(list[0].Date, TInstallRig::Noon());
    // The fourth record carries Long's name cut to 39 characters.
    EXPECT_EQ(list[3].Name, kLongName.substr(0, 39));

    // The recorder belongs to the form and, placed in the install, collects the notification codes
    // that reach it during the run.
    auto* recorder = new TCodeRecorder(build.rig.Form());
    recorder->SetContainer(build.rig.Install());
    // Served in the order list, group archive, own archive, which the three Asked checks confirm
    // the install follows.
    const std::vector<std::string> requests = build.InstallThroughServer(
        {kNetFolder + "\\filelist.lst", kNetFolder + "\\MainGroup.1", kNetFolder + "\\File3.1"});
    EXPECT_NE(std::find(recorder->Codes.begin(), recorder->Codes.end(), ncDownloadStatus), recorder->Codes.end())
        << "the downloads' progress climbs to the root";
    EXPECT_TRUE(Asked(requests, 0, "/dist/filelist.lst"));
    EXPECT_TRUE(Asked(requests, 1, "/dist/MainGroup.1"));
    EXPECT_TRUE(Asked(requests, 2, "/dist/File3.1"));
    build.ExpectInstalled();
    EXPECT_EQ(build.Data->ArchiveSize(), 5000) << "a net file's information comes from the list";
    // The group's downloaded archive is removed when the run ends.
    EXPECT_FALSE(FileExists(build.rig.Group()->LocalArchivePath())) << "the downloaded archives go with the run record";
}

// Under web distribution no files.1 is written, the self-extract trailer records no files, and
// every file, plain or net, is placed in a net archive.
TEST(NetDistribution, WebBuildPutsEveryFileOnTheServer)
{
    TNetBuildRig build(dtWeb);
    build.Build();
    EXPECT_FALSE(FileExists("C:\\OUT\\files.1"));
    EXPECT_EQ(ReadSelfExtractTrailer("C:\\OUT\\setup.exe").FilesFirst, 0);
    EXPECT_EQ(Stored(kNetFolder + "\\MainGroup.1"),
              (std::vector<std::string>{"C:\\SRC\\app.exe", "C:\\SRC\\readme.txt", "C:\\SRC\\long.txt"}));
    EXPECT_EQ(Stored(kNetFolder + "\\File3.1"), (std::vector<std::string>{"C:\\SRC\\data.dat"}));
    EXPECT_TRUE(build.App->NetFile());
    EXPECT_EQ(build.App->BuildState(), 2);

    // Clearing what the build set means Long's size checked below can only come from the list,
    // matched on the first 39 characters of its name.
    build.Long->TakeRemoteInfo(0, 0, ""); // the installer on the user's machine knows only the list
    const std::vector<std::string> requests = build.InstallThroughServer(
        {kNetFolder + "\\filelist.lst", kNetFolder + "\\MainGroup.1", kNetFolder + "\\File3.1"});
    // Three requests: the list, MainGroup.1 once for its three files, and File3.1.
    EXPECT_EQ(requests.size(), 3u) << "the group's archive is fetched once";
    build.ExpectInstalled();
    EXPECT_EQ(build.Long->ArchiveSize(), 4) << "a long name is known by its first 39 characters";
}

// The list arrives but the group's archive is answered with 404, so the install stops before
// anything is installed.
TEST(NetDistribution, ANetArchiveMissingOnTheServerEndsTheInstallAndLeavesNoDownload)
{
    TNetBuildRig build(dtWeb);
    build.Build();
    std::vector<ScriptedServer::Reply> replies{
        {Reply(build.rig.Read(kNetFolder + "\\filelist.lst"))},
        {"HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Length: 0\r\n\r\n"}};
    ScriptedServer server(replies);
    build.Location->LoginInformation()->SetHostname("127.0.0.1:" + std::to_string(server.Port()));
    build.rig.Install()->SetCommandLine({"-s" + kBuild});
    try {
        build.rig.Install()->Execute();
        FAIL() << "no exception";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message().rfind("Could not find the file MainGroup.1 on the server", 0), 0u) << E.Message();
    }
    EXPECT_FALSE(build.rig.Group()->HasLocalCopy());
    EXPECT_FALSE(FileExists(TInstallRig::Destination("app.exe")));
    std::vector<std::string> left;
    // Lists the real folder behind the rig's C:\WINDOWS\TEMP; it must be empty after the failure.
    for (const auto& entry : std::filesystem::directory_iterator(build.rig.Host("C:\\WINDOWS\\TEMP")))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{}) << "no temporary archive is left";
}

// Only a 404 is scripted, so the install's first request, for the list, fails.
TEST(NetDistribution, AListTheServerCannotGiveEndsTheRunWithItsStatusTakenDown)
{
    TNetBuildRig build(dtWeb);
    build.Build();
    auto* recorder = new TCodeRecorder(build.rig.Form());
    recorder->SetContainer(build.rig.Install());
    ScriptedServer server({{"HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Length: 0\r\n\r\n"}});
    build.Location->LoginInformation()->SetHostname("127.0.0.1:" + std::to_string(server.Port()));
    build.rig.Install()->SetCommandLine({"-s" + kBuild});
    EXPECT_THROW(build.rig.Install()->Execute(), ENIL_FileNotFound);
    const auto count = [recorder](int32_t Code) {
        return std::count(recorder->Codes.begin(), recorder->Codes.end(), Code);
    };
    // One push and one pop: the status shown while reading the list is taken down even though the
    // read threw.
    EXPECT_EQ(count(ncPushStatus), 1);
    EXPECT_EQ(count(ncPopStatus), 1) << "\"Reading file information...\" is not left over the failure";
}

// Between the runs only app.exe is deleted, so the second run needs the group's archive again,
// while data.dat, already in place, is kept by its date rule.
TEST(NetDistribution, ASecondRunFetchesTheArchivesAgain)
{
    TNetBuildRig build(dtWeb);
    build.Build();
    const std::vector<std::string> served{kNetFolder + "\\filelist.lst", kNetFolder + "\\MainGroup.1",
                                          kNetFolder + "\\File3.1"};
    build.InstallThroughServer(served);
    DeleteFile(TInstallRig::Destination("app.exe"));
    const std::vector<std::string> requests = build.InstallThroughServer(served);
    EXPECT_TRUE(Asked(requests, 1, "/dist/MainGroup.1")) << "the first run's downloads went with its clean-up";
    // Two requests: the list and MainGroup.1; File3.1 is not asked for.
    EXPECT_EQ(requests.size(), 2u) << "the file its date rule keeps is not fetched";
    build.ExpectInstalled();
}

// The user's Cancel during a download ends that run only: a run started
// again in the same program downloads everything.
TEST(NetDistribution, ARunAfterACancelledDownloadDownloadsAgain)
{
    TNetBuildRig build(dtWeb);
    build.Build();
    const std::vector<std::string> served{kNetFolder + "\\filelist.lst", kNetFolder + "\\MainGroup.1",
                                          kNetFolder + "\\File3.1"};
    // Setting DownloadAborted as data for MainGroup.1 arrives cancels the first run part way
    // through that archive.
    build.Location->OnDataReceived = [](TObject*, const std::string& File, int32_t, int32_t, int32_t, const char*) {
        if (File == "MainGroup.1")
            DownloadAborted() = true; // as the copy page's Cancel does
    };
    EXPECT_THROW(build.InstallThroughServer(served), EAIUserAbort);
    // DownloadAborted is not cleared here; with the handler removed, the test expects the second
    // run to make all three requests anyway.
    build.Location->OnDataReceived = nullptr;
    EXPECT_EQ(build.InstallThroughServer(served).size(), 3u);
    build.ExpectInstalled();
}

// Building twice into the same folder must leave a single entry in each net archive, not the first
// build's entry alongside the second's.
TEST(NetDistribution, ARebuildReplacesTheNetArchives)
{
    TNetBuildRig build(dtTraditionalNet);
    build.Build();
    build.rig.Write("C:\\SRC\\data.dat", "new data");
    build.Build();
    EXPECT_EQ(Stored(kNetFolder + "\\MainGroup.1").size(), 1u);
    EXPECT_EQ(Stored(kNetFolder + "\\File3.1").size(), 1u) << "no copy of the earlier build is kept";
}

TEST(NetDistribution, AFailedBuildPutsEveryFilesSettingsBack)
{
    TNetBuildRig build(dtTraditionalNet);
    // Long is excluded and then its source is deleted before the build, which is expected to
    // throw.
    build.Long->SetInclude(false);
    // Readme's archive type before the build; every file is expected to be back on this type
    // afterwards.
    TCustomPathSpecifier* containerArchive = build.Readme->ArchiveFileType();
    DeleteFile("C:\\SRC\\long.txt");
    EXPECT_THROW(build.Build(), Exception);
    for (TInstallFile* file : {build.App, build.Readme, build.Data, build.Long}) {
        SCOPED_TRACE(file->Name());
        EXPECT_EQ(file->ArchiveFileType(), containerArchive);
        EXPECT_EQ(file->ArchiveFile(), "");
        EXPECT_EQ(file->AddToArchive(), lzcOverwrite);
    }
    // Long's exclusion survives the failed build as well.
    EXPECT_FALSE(build.Long->Include());
    EXPECT_EQ(build.rig.Group()->AddToArchive(), lzcOverwrite);
    EXPECT_NE(build.rig.Install()->ArchiveFileType(), nullptr);
}

// For each archive in turn, a held copy must stop a rebuild with a message naming the component
// that owns the archive: Install for files.1, MainGroup for its net archive.
TEST(NetDistribution, AnArchiveInUseStopsTheBuildWithItsName)
{
    const struct {
        const char* Archive;
        const char* Message;
    } cases[] = {
        {"C:\\OUT\\files.1", "Install cannot delete the archive file C:\\OUT\\files.1"},
        {"C:\\OUT\\files.example\\dist\\MainGroup.1",
         "MainGroup cannot delete the archive file C:\\OUT\\files.example\\dist\\MainGroup.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Archive);
        TNetBuildRig build(dtTraditionalNet);
        build.Build();
        // Sharing only reads means Windows refuses to delete the file while this handle is open,
        // which is what the rebuild runs into.
        HANDLE held = CreateFileA(c.Archive, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        try {
            build.Build();
            ADD_FAILURE() << "no exception";
        } catch (const IEFileContainer& E) {
            EXPECT_EQ(E.Message(), c.Message);
        }
        // Released before the next case builds into the same folder.
        CloseHandle(held);
        // After the failed rebuild, Readme's archive file, the group's AddToArchive and its busy
        // state are back to what they were before.
        EXPECT_EQ(build.Readme->ArchiveFile(), "");
        EXPECT_EQ(build.rig.Group()->AddToArchive(), lzcOverwrite);
        EXPECT_EQ(build.rig.Group()->BusyState(), 0);
    }
}

// Both option checks throw before any work, and BusyState 0 shows neither left the install marked
// busy.
TEST(NetDistribution, CompressRefusesBothForceOptionsAndNeedsALocationForNetFiles)
{
    TNetBuildRig build(dtTraditionalNet);
    try {
        build.rig.Install()->Compress(coForceNetFilesLocal | coForceFilesNet);
        FAIL() << "no exception";
    } catch (const IEFileContainer& E) {
        EXPECT_EQ(E.Message(), "Cannot pass both coForceNetFilesLocal and coForceFilesNet to Compress");
    }
    // Without a location, forcing files onto the net has nowhere to put them and must fail.
    build.rig.Install()->SetNetLocation(nullptr);
    try {
        build.rig.Install()->Compress(coForceFilesNet);
        FAIL() << "no exception";
    } catch (const IEFileRelated& E) {
        EXPECT_EQ(E.Message(), "Could not find a net install location for Install");
    }
    EXPECT_EQ(build.rig.Install()->BusyState(), 0);
}

TEST(NetDistribution, AnExcludedGroupIsBuiltOnlyWhenEverythingIs)
{
    TNetBuildRig build(dtTraditional);
    // A second, excluded group that takes Long, renamed to extra.txt, so it is the only file left
    // out of an ordinary compress.
    auto* extra = new TInstallFileGroup(build.rig.Form());
    extra->SetName("Extras");
    extra->SetContainer(build.rig.Install());
    extra->SetArchiveFileType(PathSpecifiers().SpecifierOfClass(TpsContainerArchiveFile::StaticClass()));
    extra->SetInclude(false);
    build.rig.Write("C:\\SRC\\extra.txt", "extra");
    build.Long->SetContainer(extra);
    build.Long->SetFileName("extra.txt");
    auto* recorder = new TCodeRecorder(build.rig.Form());
    recorder->SetContainer(build.rig.Install());

    // The install's archive is given as a plain path with no path specifier, so the tests can read
    // C:\PLAIN\files.1 directly.
    build.rig.Install()->SetArchiveFileType(nullptr);
    build.rig.Install()->SetArchiveFile("C:\\PLAIN\\files.1");
    build.rig.Install()->Compress(coForceNetFilesLocal);
    // Three files: Long's group is skipped because it is excluded.
    EXPECT_EQ(Stored("C:\\PLAIN\\files.1").size(), 3u) << "the excluded group is left out";
    EXPECT_EQ(std::count(recorder->Codes.begin(), recorder->Codes.end(), ncCloseCopyPages), 1)
        << "the root closes its copy pages";
    EXPECT_NE(std::find(recorder->Codes.begin(), recorder->Codes.end(), ncFileStatus), recorder->Codes.end());

    // coIncludeAll builds the excluded group too, its file stored last, and the group's Include is
    // false again afterwards.
    build.rig.Install()->Compress(coForceNetFilesLocal | coIncludeAll);
    EXPECT_EQ(Stored("C:\\PLAIN\\files.1").back(), "C:\\SRC\\extra.txt");
    EXPECT_FALSE(extra->Include()) << "the group's Include comes back";
}

// A file's own archive lands in the build folder: D:\MEDIA\data.1 keeps its folders below the
// build folder, and an install-source path \extra.1 sits directly in it.
TEST(NetDistribution, OwnArchivesMoveIntoTheBuildFolder)
{
    TNetBuildRig build(dtTraditional);
    build.Data->SetArchiveFileType(nullptr);
    build.Data->SetArchiveFile("D:\\MEDIA\\data.1");
    build.Long->SetArchiveFileType(PathSpecifiers().SpecifierOfClass(TpsInstallSource::StaticClass()));
    build.Long->SetArchiveFile("\\extra.1");
    build.Build();
    EXPECT_EQ(Stored("C:\\OUT\\MEDIA\\data.1"), (std::vector<std::string>{"C:\\SRC\\data.dat"}));
    EXPECT_EQ(Stored("C:\\OUT\\extra.1"), (std::vector<std::string>{"C:\\SRC\\long.txt"}));
    EXPECT_EQ(Stored("C:\\OUT\\files.1").size(), 2u);
    // The build writes to the moved path but leaves Data's setting as it was.
    EXPECT_EQ(build.Data->ArchiveFile(), "D:\\MEDIA\\data.1");

    // The medium the archive was meant for holds the build folder.
    build.Data->SetArchiveFile("C:\\OUT\\MEDIA\\data.1");
    build.rig.Install()->SetCommandLine({"-s" + kBuild});
    build.rig.Install()->Execute();
    build.ExpectInstalled();
}

// With coOnlyAdd every file goes into its container's archive, even Data, which names an archive
// of its own; that archive is not written and Data's settings are unchanged.
TEST(NetDistribution, OnlyAddPutsEveryFileIntoItsContainersArchive)
{
    TNetBuildRig build(dtTraditional);
    build.Data->SetArchiveFileType(nullptr);
    build.Data->SetArchiveFile("C:\\MEDIA\\data.1");
    build.rig.Install()->SetArchiveFileType(nullptr);
    build.rig.Install()->SetArchiveFile("C:\\PLAIN\\files.1");
    build.rig.Install()->Compress(coOnlyAdd | coForceNetFilesLocal);
    EXPECT_EQ(Stored("C:\\PLAIN\\files.1").size(), 4u);
    EXPECT_FALSE(FileExists("C:\\MEDIA\\data.1"));
    EXPECT_EQ(build.Data->ArchiveFile(), "C:\\MEDIA\\data.1");
    EXPECT_EQ(build.Data->ArchiveFileType(), nullptr);
}

} // namespace

namespace {

// Each row gives whether the form is designing, whether a location exists, the value tried, the
// message expected ("" for none) and the type that should remain.
TEST(NetDistribution, DistributeTypeIsChosenAtDesignTimeAndNeedsALocation)
{
    struct TCase {
        const char* What;
        bool Designing;
        bool WithLocation;
        TDistributeType Value;
        const char* Error; // "" for none
        TDistributeType After;
    };
    const TCase cases[] = {
        {"not while running", false, true, dtWeb, "DistributeType can only be set at design-time", dtTraditional},
        {"a net type needs a location", true, false, dtWeb,
         "Must assign a net location via the NetLocation property before you can set the distribute type",
         dtTraditional},
        {"traditional needs none", true, false, dtTraditional, "", dtTraditional},
        {"a net type with a location", true, true, dtTraditionalNet, "", dtTraditionalNet},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TInstallRig rig;
        TInstall& install = *rig.Install();
        if (c.WithLocation)
            install.SetNetLocation(new TNetInstallLocation(rig.Form()));
        rig.Form()->SetDesigning(c.Designing);
        std::string raised;
        try {
            install.SetDistributeType(c.Value);
        } catch (const IEInstall& E) {
            raised = E.Message();
            // The error is of class IEInstallNetLocNil exactly in the cases without a location.
            EXPECT_EQ(dynamic_cast<const IEInstallNetLocNil*>(&E) != nullptr, !c.WithLocation);
        }
        // Designing is turned off before the checks so the next row starts as at run time.
        rig.Form()->SetDesigning(false);
        EXPECT_EQ(raised, c.Error);
        EXPECT_EQ(install.DistributeType(), c.After);
    }
}

// Both clearing the property and deleting the location leave the install with no location and a
// traditional type.
TEST(NetDistribution, LosingTheLocationMakesTheDistributionTraditional)
{
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "the location is destroyed" : "the property is cleared");
        TInstallRig rig;
        auto* location = new TNetInstallLocation(rig.Form());
        rig.Install()->SetNetLocation(location);
        DesignDistributeType(*rig.Install(), dtWeb);
        if (destroyed)
            delete location;
        else
            rig.Install()->SetNetLocation(nullptr);
        EXPECT_EQ(rig.Install()->NetLocation(), nullptr);
        EXPECT_EQ(rig.Install()->DistributeType(), dtTraditional);
    }
}

// What is left of an archive an earlier run downloaded.
enum class TEarlierCopy { Whole, Gone, CutShort };

// An archive an earlier run of this install downloaded, recorded as that run
// records it: a temporary copy named under the run key.
void RecordEarlierDownload(const TNetBuildRig& Build, const std::string& Component, TEarlierCopy Copy)
{
    char program[MAX_PATH + 1] = {};
    GetModuleFileNameA(0, program, sizeof program);
    const std::string key = FindRunRecord(program, true, "");
    ASSERT_FALSE(key.empty());
    const std::string local = "C:\\WINDOWS\\TEMP\\" + Component + "-earlier.1";
    const std::string archive = Build.rig.Read(kNetFolder + "\\" + Component + ".1");
    if (Copy != TEarlierCopy::Gone)
        Build.rig.Write(local, Copy == TEarlierCopy::Whole ? archive : archive.substr(0, archive.size() - 1));
    // The registry record is what names the earlier copy: LocalFile under the run key's subkey for
    // the component.
    RegWriteString(kHKLM, key + "\\" + Component, "LocalFile", local);
}

// Fetched lists the archives requested after the list; a whole earlier copy removes its archive
// from that list, while a gone or cut-short copy is fetched again.
TEST(NetDistribution, AnArchiveAnEarlierRunDownloadedIsNotFetchedAgain)
{
    struct TCase {
        const char* What;
        const char* Component;
        TEarlierCopy Copy;
        std::vector<std::string> Fetched; // after the list
    };
    const TCase cases[] = {
        {"the group's archive", "MainGroup", TEarlierCopy::Whole, {"File3"}},
        {"a file's own archive", "File3", TEarlierCopy::Whole, {"MainGroup"}},
        {"a recorded archive that is gone", "MainGroup", TEarlierCopy::Gone, {"MainGroup", "File3"}},
        {"a recorded archive cut short", "MainGroup", TEarlierCopy::CutShort, {"MainGroup", "File3"}},
        {"a file's own archive cut short", "File3", TEarlierCopy::CutShort, {"MainGroup", "File3"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        TNetBuildRig build(dtTraditionalNet);
        build.Build();
        RecordEarlierDownload(build, c.Component, c.Copy);
        std::vector<std::string> served{kNetFolder + "\\filelist.lst"};
        for (const std::string& name : c.Fetched)
            served.push_back(kNetFolder + "\\" + name + ".1");
        const std::vector<std::string> requests = build.InstallThroughServer(served);
        // One request per served reply, so no archive beyond those listed was asked for.
        ASSERT_EQ(requests.size(), served.size());
        for (size_t i = 0; i < c.Fetched.size(); ++i)
            EXPECT_TRUE(Asked(requests, i + 1, "/dist/" + c.Fetched[i] + ".1")) << requests[i + 1];
        build.ExpectInstalled();
        // The earlier copy is removed with the run record once the install finishes.
        EXPECT_FALSE(FileExists("C:\\WINDOWS\\TEMP\\" + std::string(c.Component) + "-earlier.1"))
            << "the earlier download goes with the run record";
    }
}

// Both bad downloads of MainGroup.1 must raise the damaged-archive error, leave no local copy and
// install nothing; a third, good run must then ask for MainGroup.1 again.
TEST(NetDistribution, ADamagedDownloadIsNeverRecordedSoALaterStartInstalls)
{
    TNetBuildRig build(dtWeb);
    build.Build();
    const std::string list = build.rig.Read(kNetFolder + "\\filelist.lst");
    const std::string group = build.rig.Read(kNetFolder + "\\MainGroup.1");
    struct TStart {
        const char* What;
        std::string Body; // the group's archive as the server sends it
        bool Announced;   // with a Content-Length
    };
    const TStart starts[] = {
        {"a 200 reply with garbage", std::string(group.size(), 'x'), true},
        {"a body cut short without a length", group.substr(0, group.size() / 2), false},
    };
    for (const TStart& start : starts) {
        SCOPED_TRACE(start.What);
        const std::string reply = start.Announced ? Reply(start.Body)
                                                  : "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + start.Body;
        ScriptedServer server({{Reply(list)}, {reply}});
        build.Location->Disconnect();
        build.Location->LoginInformation()->SetHostname("127.0.0.1:" + std::to_string(server.Port()));
        build.rig.Install()->SetCommandLine({"-s" + kBuild});
        try {
            build.rig.Install()->Execute();
            ADD_FAILURE() << "no exception";
        } catch (const IEFileRelated& E) {
            EXPECT_EQ(E.Message(), "The archive MainGroup.1 downloaded for MainGroup is incomplete or damaged");
        }
        EXPECT_FALSE(build.rig.Group()->HasLocalCopy());
        EXPECT_FALSE(FileExists(TInstallRig::Destination("app.exe")));
    }
    const std::vector<std::string> requests = build.InstallThroughServer(
        {kNetFolder + "\\filelist.lst", kNetFolder + "\\MainGroup.1", kNetFolder + "\\File3.1"});
    EXPECT_TRUE(Asked(requests, 1, "/dist/MainGroup.1")) << "a good server is asked again";
    build.ExpectInstalled();
}

} // namespace
