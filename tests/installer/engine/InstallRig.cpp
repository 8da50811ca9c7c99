/*
 * Implements the rig. The constructor clears process-wide install state, then builds a form that
 * owns an install using the wizard host, with a product, a destination and a -s source switch,
 * plus one file group below it; the destructor deletes the form and clears the same state again.
 * The helpers map Windows paths to host paths for reading, write files stamped with a fixed
 * default time, write PE images that carry a version resource, build the archive through
 * archive_tool.py, and read HKLM values with fallbacks for missing ones.
 */
#include "InstallRig.h"

#include "TestScripts.h"
#include "installer/engine/cmp_THrvcCompress.h"
#include "installer/engine/cmp_TPathSpecifier.h"
#include "installer/engine/routines_Registry.h"
#include "installer/wizard/WizardInstallHost.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/rtl/HostPath.h"
#include "platform/rtl/Streams.h"
#include "platform/win/kernel/Resources.h"
#include "platform/win/kernel/VersionTree.h"
#include "tests/support/InstallerRegistry.h"
#include "tests/support/PeWriter.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// Returns the specifier that PathSpecifiers() already holds for Class, so every object given a
// type through this function shares that one instance.
TCustomPathSpecifier* Specifier(const TMetaClass& Class)
{
    return PathSpecifiers().SpecifierOfClass(Class);
}

} // namespace

std::string MachineIniOf(const std::string& Platform)
{
    // C: is a fixed drive backed by the drives/c folder, Z: a fixed drive on the host root, and D:
    // a cdrom; the platform argument changes only the Platform line.
    return "[Machine]\nPlatform=" + Platform + "\n[Drives]\nC=fixed,drives/c\nD=cdrom\nZ=fixed,/\n";
}

TInstallRig::TInstallRig(const std::string& Platform) : Machine(MachineIniOf(Platform))
{
    // Every path of the install on C:, never on the host's drive.
    SetCurrentDir("C:\\");
    SetProgramFilesDir();
    // The run key and the main archive's file, offset and abort flag are shared by the whole
    // process, so state left by an earlier test is cleared before the install is made.
    CurrentRunKey().clear();
    MainArchive().SetCompressedFile("");
    MainArchive().SetOffset(0);
    MainArchive().SetAbort(false);
    // The install, the group and every file from AddFile are created with form_ as owner, and
    // form_ with Application as owner.
    form_ = new TForm(Application);
    install_ = new TInstall(form_);
    install_->SetHost(WizardInstallHost());
    install_->SetName("Install");
    install_->Information()->SetProductName("Velmorin");
    install_->SetDestDir("\\Velmorin");
    // The -s switch names C:\SETUP as the source folder, which is where BuildArchive writes
    // files.1.
    install_->SetCommandLine({"-sC:\\SETUP"});
    group_ = new TInstallFileGroup(form_);
    group_->SetName("MainGroup");
    group_->SetContainer(install_);
    group_->SetArchiveFileType(Specifier(TpsContainerArchiveFile::StaticClass()));
}

TInstallRig::~TInstallRig()
{
    // The form goes first, then the shared state is reset as in the constructor, so the next rig
    // starts clean.
    delete form_;
    CurrentRunKey().clear();
    MainArchive().SetCompressedFile("");
}

TDateTime TInstallRig::Noon()
{
    return EncodeDate(2003, 7, 14) + EncodeTime(12, 0, 0, 0);
}

std::string TInstallRig::Destination(const std::string& Name)
{
    return "C:\\Program Files\\Velmorin\\" + Name;
}

std::filesystem::path TInstallRig::Host(const std::string& WindowsPath) const
{
    return HostPathOf(WindowsPath);
}

std::string TInstallRig::Read(const std::string& WindowsPath) const
{
    std::ifstream in(Host(WindowsPath), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void TInstallRig::Write(const std::string& WindowsPath, const std::string& Content, TDateTime Date) const
{
    ForceDirectories(ExtractFileDir(WindowsPath));
    TFileStream file(WindowsPath, fmCreate);
    file.WriteBuffer(Content.data(), static_cast<int32_t>(Content.size()));
    // A zero Date means no date was given and falls back to Noon(), so undated files all carry the
    // same known time.
    FileSetDate(file.Handle(), DateTimeToFileDate(Date ? Date : Noon()));
}

void TInstallRig::WriteVersioned(const std::string& WindowsPath, uint16_t Major, TDateTime Date) const
{
    TVersionParts parts;
    // The major number goes in the high word of the fixed version's MS half, so Major 3 gives
    // 0x00030000, and the string table holds "3.0".
    parts.Fixed.dwFileVersionMS = static_cast<DWORD>(Major) << 16;
    parts.Strings = {{"FileVersion", std::to_string(Major) + ".0"}};
    const std::vector<uint8_t> image =
        WritePeImage({{RT_VERSION, EncodeWideVersionBlock(VersionTreeOf(parts)).value()}}).Bytes;
    Write(WindowsPath, std::string(image.begin(), image.end()), Date);
}

void TInstallRig::BuildArchive(const std::vector<TStoredFile>& Files)
{
    // The tool takes the archive's host path and a 0 first, then one entry per file of the form
    // Windows path|host path|id|version|date.
    std::vector<std::string> arguments = {Host("C:\\SETUP").string() + "/files.1", "0"};
    ForceDirectories("C:\\SETUP");
    int32_t id = 1;
    for (const TStoredFile& file : Files) {
        const std::string source = "C:\\SRC\\" + file.Name;
        Write(source, file.Content);
        char date[32];
        // %.17g prints every significant digit of the double, so the tool reads back exactly the
        // time the rig used.
        std::snprintf(date, sizeof date, "%.17g", file.Date ? file.Date : Noon());
        arguments.push_back(source + "|" + Host(source).string() + "|" + std::to_string(id++) + "|" + file.Version +
                            "|" + date);
    }
    // The lambda puts the "build" command in front of the collected arguments.
    RunTestScript("archive_tool.py", [&] {
        std::vector<std::string> all = {"build"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return all;
    }());
}

TInstallFile* TInstallRig::AddFile(const std::string& Name, int32_t Id)
{
    // Id serves as both the name suffix and the unique id, and it must match the position
    // BuildArchive gave the stored file, counted from 1; the source is looked up in C:\SRC, where
    // BuildArchive wrote it.
    auto* file = new TInstallFile(form_);
    file->SetName("File" + std::to_string(Id));
    file->SetUniqueID(Id);
    file->SetContainer(group_);
    file->SetArchiveFileType(Specifier(TpsContainerArchiveFile::StaticClass()));
    file->SetIncludeFromDir("C:\\SRC");
    file->SetFileName(Name);
    return file;
}

std::string TInstallRig::Value(const std::string& Key, const std::string& Name)
{
    // Returns "" when the value is missing.
    return RegReadString(kHKLM, Key, Name, "");
}

int32_t TInstallRig::Number(const std::string& Key, const std::string& Name)
{
    // Returns -1 when the value is missing.
    return RegReadInteger(kHKLM, Key, Name, -1);
}

int TInstallRig::RebootMachine() const
{
    const std::string command = std::string("'") + VELMORIN_BINARY_DIR +
        "/tools/velmachine/velmachine' reboot >/dev/null";
    // The command's output is discarded. A command that did not exit normally gives -1 instead of
    // an exit code.
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
