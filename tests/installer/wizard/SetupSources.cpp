/*
 * Fills a test machine's Windows paths through HostPathOf. The installer's fixed source folder
 * gets text files, and its shared libraries get PE images with version 1.0.0.1. The installer
 * library folder is filled and recorded as SearchPath under the installer library key, and the
 * installer program goes into a separate tools folder.
 */
#include "tests/installer/wizard/SetupSources.h"

#include "installer/engine/routines_Registry.h"
#include "platform/rtl/HostPath.h"
#include "tests/support/InstallerRegistry.h"
#include "tests/support/PeWriter.h"

#include <filesystem>
#include <fstream>

namespace {

constexpr char kSource[] = "C:\\Fendrel32\\Source\\";

} // namespace

void PutMachineFile(const std::string& WindowsPath, const std::string& Text)
{
    const std::filesystem::path Host = HostPathOf(WindowsPath);
    std::filesystem::create_directories(Host.parent_path());
    // Binary mode writes the text byte for byte with no newline translation, and an existing file
    // is overwritten.
    std::ofstream(Host, std::ios::binary) << Text;
}

void PutSetupSources()
{
    for (const char* Name : {"uninstall.exe", "Velmorin32.exe", "WhatsNew.txt", "Copyright.txt", "Nviewlib.dll",
                             "40Comupd.exe", "Catalog.txt", "Support.txt", "velrip", "VELRIP.vlnp", "LAME.vlnp"})
        PutMachineFile(std::string(kSource) + Name, std::string("contents of ") + Name);
    for (const char* Name : {"Cpuinf32.dll", "MFCANS32.dll", "oc30.dll", "vcf132.ocx"})
        WriteVersionedImage(std::string(kSource) + Name, "1.0.0.1");
}

void PutInstallerLibrary()
{
    PutMachineFile("C:\\LIB\\H32V35.TXT", "");
    PutMachineFile("C:\\LIB\\HarvicorLoadProgram.exe", "LOADER");
    RegWriteString(kHKLM, kInstallerLibrary, "SearchPath", "C:\\LIB");
    PutMachineFile("C:\\TOOLS\\Fendrel32.exe", "INSTALLER");
}
