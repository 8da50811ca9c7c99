/*
 * Builds an installer's distribution folder. With a loading program it packs the program and its
 * pre-setup files into setup.1 and copies the library's loader in as setup.exe; without one it
 * copies the program itself. CompressTree then points the install at files.1 while every install
 * file is compressed, and restores the install's own archive settings afterwards, even on an
 * exception. After compressing, it checks that each built file sits in its archive and, unless the
 * type is traditional, writes the net file list. A stand-alone build finally joins setup.exe,
 * setup.1 and files.1 into one program.
 */
#include "installer/engine/DistributionBuild.h"

#include "installer/engine/HrvcErrors.h"
#include "installer/engine/NetFileList.h"
#include "installer/engine/SelfExtractProgram.h"
#include "installer/engine/cmp_THrvcCompress.h"
#include "installer/engine/cmp_TInstall.h"
#include "installer/engine/routines_Registry.h"
#include "installer/engine/routines_Strings.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/StringList.h"
#include "platform/win/kernel/AtomicFile.h"
#include "platform/win/kernel/FileOperations.h"

#include <map>
#include <memory>

namespace {

constexpr int32_t kHKLM = 4;
const char* const kLibraryKey = "\\SOFTWARE\\Harvicor\\Library";
const char* const kLoaderName = "HarvicorLoadProgram.exe";

// The one-item list is local, so the archive holds a pointer to it only for the Compress call
// below; BuildSetupArchive passes Append false for the program and true for each pre-setup file,
// so the program comes first in setup.1.
void CompressInto(THrvcCompress& Archive, const std::string& Source, bool Append, int32_t FileId)
{
    TStringList files;
    files.Add(Source);
    Archive.SetFilesToProcess(&files);
    Archive.Compress(Append, FileId);
}

void BuildSetupArchive(TCustomInstall& Install, const std::string& Program, const std::string& Folder)
{
    if (Trim(Program).empty())
        throw IEInstall("Cannot create setup file. Executable is blank");
    if (!FileExists(Program))
        throw CreateFmt<IEInstall>("TInstall: Cannot find the executable file %s", {Program});
    THrvcCompress archive(nullptr);
    archive.SetCompressedFile(AddBackslash(Folder) + "setup.1");
    try {
        CompressInto(archive, Program, false, 0);
        for (int32_t i = 0; i < Install.PresetupFiles()->Count(); ++i)
            CompressInto(archive, Install.PresetupFiles()->Strings(i), true, 0);
    } catch (const EhcDiskFull&) {
        // Only a full or corrupt disk is turned into IEInstall here; any other archive error
        // passes up unchanged.
        throw IEInstall(
            "The disk that you have specified has been determined to be either too full or is corrupt while trying to "
            "copy the SETUP.1 archive file. You should probably clear all files off of the drive. Minimally, you "
            "should leave enough space on the drive for the SETUP.1 archive file.");
    }
}

void CopyLoader(const std::string& Folder)
{
    const std::string loader = AddBackslash(InstallerLibraryFolder()) + kLoaderName;
    if (!FileExists(loader))
        throw CreateFmt<IEInstall>("The loader program %s was not found", {loader});
    const std::string target = AddBackslash(Folder) + "setup.exe";
    // FALSE as the last argument lets CopyFileA overwrite a setup.exe left in the folder by an
    // earlier build.
    if (!CopyFileA(loader.c_str(), target.c_str(), FALSE))
        throw CreateFmt<IEInstall>("Cannot copy the loading program from %s to %s", {loader, target});
}

void CopyInstaller(const std::string& Program, const std::string& Folder)
{
    const std::string target = AddBackslash(Folder) + ExtractFileName(Program);
    // The folder is created first; if that fails, the copy is not attempted and the same error is
    // raised.
    if (!ForceDirectories(Folder) || !CopyFileA(Program.c_str(), target.c_str(), FALSE))
        throw CreateFmt<IEInstall>("Cannot copy the installation application from %s to %s", {Program, target});
}

// dtWeb forces files to the net, while dtTraditional, and any value outside the three cases, falls
// through to forcing net files local.
TCompressOptions BuildOptions(TDistributeType Type)
{
    switch (Type) {
    case dtWeb: return coContainerArchives | coBuild | coForceFilesNet | coIncludeAll;
    case dtTraditionalNet: return coContainerArchives | coBuild | coIncludeAll;
    case dtTraditional: break;
    }
    return coContainerArchives | coBuild | coForceNetFilesLocal | coIncludeAll;
}

// "filelist.lst" in the net folder beside the install's archive: every file
// compressed in this build, in the order of the file list.
void WriteNetFileList(TCustomInstall& Install)
{
    std::vector<TNetFileRecord> records;
    // Only files whose BuildState is 2 are listed, the same test CheckEveryFileIsInItsArchive
    // applies.
    for (TCustomInstallFile* file : InstallFiles())
        if (file->BuildState() == 2)
            records.push_back({file->ArchiveSize(), file->ArchiveDate(), file->Name(), file->ArchiveVersion()});
    // For example, an archive path of C:\B\files.1 and a RemoteFolder of net give
    // C:\B\net\filelist.lst.
    const std::string folder = AddBackslash(ExtractFileDir(Install.ArchivePath())) + Install.RemoteFolder();
    const std::string list = folder + "\\filelist.lst";
    const std::string bytes = NetFileListBytes(records);
    // The old content is ignored and replaced whole; any non-zero result from UpdateFileAtomically
    // counts as a failure.
    const auto replace = [&bytes](const std::string&) { return std::optional<std::string>(bytes); };
    if (!ForceDirectories(folder) || UpdateFileAtomically(HostPathOf(list), kMaxNetFileListSize, replace) != 0)
        throw CreateFmt<IEInstall>("Cannot write the list of net files %s", {list});
}

// Each file compressed in this build is in the archive it was compressed
// into, so the install will find it there; IEInstall names the first one
// that is not.
void CheckEveryFileIsInItsArchive()
{
    // One table read per archive, however many files it holds.
    std::map<std::string, std::unique_ptr<THrvcCompress>> archives;
    for (TCustomInstallFile* file : InstallFiles()) {
        if (file->BuildState() != 2)
            continue;
        const std::string source = AddBackslash(file->IncludeFromDir()) + file->FileName();
        // The key is the upper-cased full path, so differently spelled names of one archive share
        // one reader and one table read.
        auto& archive = archives[UpperCase(ExpandFileName(file->CompressedInto()))];
        if (!archive) {
            archive = std::make_unique<THrvcCompress>(nullptr);
            archive->SetCompressedFile(file->CompressedInto());
        }
        // A negative index means the name was not found in that archive's table.
        if (archive->IndexOfName(source) < 0)
            throw CreateFmt<IEInstall>("The build did not leave the file %s in its archive %s",
                                       {source, file->CompressedInto()});
    }
}

// Every declared file, excluded ones too, into the archives of the install's
// distribution type, with the install's archive at Archive meanwhile.
void CompressTree(TCustomInstall& Install, const std::string& Archive)
{
    const std::string archiveFile = Install.ArchiveFile();
    TCustomPathSpecifier* archiveFileType = Install.ArchiveFileType();
    const std::string mainArchive = MainArchive().CompressedFile();
    // Whether Compress returns or throws, this puts back the install's archive type and file and
    // the main archive's compressed file name.
    ScopeGuard restore([&] {
        Install.SetArchiveFileType(archiveFileType);
        Install.SetArchiveFile(archiveFile);
        MainArchive().SetCompressedFile(mainArchive);
    });
    // The archive type is cleared before the file is set to Archive, so the install writes to
    // exactly that path.
    Install.SetArchiveFileType(nullptr);
    Install.SetArchiveFile(Archive);
    // Build states left by an earlier build are cleared, so the checks after Compress judge only
    // this run.
    for (TCustomInstallFile* file : InstallFiles())
        file->ClearBuildState();
    Install.Compress(BuildOptions(Install.DistributeType()));
    CheckEveryFileIsInItsArchive();
    if (Install.DistributeType() != dtTraditional)
        WriteNetFileList(Install);
}

} // namespace

std::string InstallerLibraryFolder()
{
    const std::string path = RegReadString(kHKLM, kLibraryKey, "SearchPath", "");
    for (int32_t i = 1; i <= TokenCount(path, ';'); ++i) {
        const std::string folder = RemoveBackslash(Trim(GetToken(path, i, ';')));
        if (!folder.empty() && FileExists(folder + "\\H32V35.TXT"))
            return folder;
    }
    // Reached when the value is missing or empty, or when no entry holds the marker file.
    throw IEInstall("The registry entry of the installer library's folder (HKEY_LOCAL_MACHINE\\SOFTWARE\\Harvicor\\"
                    "Library, SearchPath) is missing or points to an invalid folder");
}

void BuildDistribution(TCustomInstall& Install, const std::string& Program, const std::string& Folder, bool StandAlone)
{
    // A stand-alone program is assembled from setup.exe and setup.1, which only the
    // loading-program path creates.
    if (StandAlone && !Install.UseLoadingProgram())
        throw IEInstall("Cannot build a stand alone executable if the UseLoadingProgram property of the TInstall is "
                        "set to False");
    if (Install.UseLoadingProgram()) {
        BuildSetupArchive(Install, Program, Folder);
        CopyLoader(Folder);
    } else {
        CopyInstaller(Program, Folder);
    }
    const std::string files = AddBackslash(Folder) + "files.1";
    CompressTree(Install, files);
    if (StandAlone) {
        const std::string program = AddBackslash(Folder) + "setup.exe";
        // setup.exe is both the source and the output, and files.1 is passed only if compression
        // actually produced it, an empty name otherwise.
        AssembleSelfExtractingProgram(program, AddBackslash(Folder) + "setup.1", FileExists(files) ? files : "",
                                      program);
    }
}

std::string BuildFolderFromBuildInfo(const std::string& Program)
{
    const std::string info = AddBackslash(ExtractFileDir(Program)) + "BUILD.INF";
    if (!FileExists(info))
        throw IEInstall("Need to have a BUILD.INF file in this directory with the first line specifying the build "
                        "directory");
    TStringList lines;
    lines.LoadFromFile(info);
    // Only the first line is used, trimmed; any further lines are ignored.
    if (lines.Count() == 0 || Trim(lines.Strings(0)).empty())
        throw IEInstall("Must be 1 line in BUILD.INF. This line should specify the build directory");
    return Trim(lines.Strings(0));
}
