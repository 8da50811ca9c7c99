/*
 * Builds the install file that carries the uninstaller. On construction it is marked as a net file
 * and, in the designer, points itself at the installer library's uninstall.exe when that file
 * exists. When the uninstall log is written, the base class writes its part first. Then the
 * product's display name and the uninstall command are written under the same key, which needs a
 * current TInstall.
 */
#include "installer/engine/cmp_TUninstallEXE.h"

#include "installer/engine/DistributionBuild.h"
#include "installer/engine/cmp_TInstall.h"
#include "installer/engine/routines_Registry.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/rtl/FileRoutines.h"

namespace {

constexpr int32_t kHKLM = 4;
const char* const kUninstallerName = "uninstall.exe";

} // namespace

TUninstallEXE::TUninstallEXE(TComponent* AOwner) : TCustomInstallFile(AOwner)
{
    // Matches the Default(true) of the Net property, so only a false Net is streamed.
    SetNet(true);
    if (ComponentState().Contains(csDesigning))
        TakeLibraryUninstaller();
}

void TUninstallEXE::TakeLibraryUninstaller()
{
    try {
        // When the library folder has no uninstall.exe, nothing is changed and the file properties
        // stay as they were.
        const std::string folder = InstallerLibraryFolder();
        if (!FileExists(folder + "\\" + kUninstallerName))
            return;
        SetIncludeFromDir(folder);
        SetFileName(kUninstallerName);
        SetDestName(kUninstallerName);
    } catch (const Exception&) {
        // Without the library the designer fills the file in by hand.
    }
}

const TMetaClass& TUninstallEXE::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TUninstallEXE>("TUninstallEXE", &TCustomInstallFile::StaticClass())
                                        .Boolean("Net", &TUninstallEXE::Net, &TUninstallEXE::SetNet)
                                        .Default(true)
                                        .Build();
    return Class;
}

void TUninstallEXE::WriteUninstallLog(const std::string& Key)
{
    TCustomInstall* install = CurrentInstall();
    if (!install)
        throw CreateFmt<IEUninstallEXE>("%s could not write information about the uninstall to the registry because "
                                        "there was no TInstall component",
                                        {Name()});
    // The base log goes first; both values then go under the same Key, and UninstallString is
    // built from the path the file was installed to.
    TCustomInstallFile::WriteUninstallLog(Key);
    const std::string product = install->Information()->ProductName();
    RegWriteString(kHKLM, Key, "DisplayName", product);
    RegWriteString(kHKLM, Key, "UninstallString", UninstallCommand(DestinationPath(), product));
}

std::string UninstallCommand(const std::string& Path, const std::string& Product)
{
    return Path + " " + Product;
}
