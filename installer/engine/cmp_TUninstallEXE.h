// The install file that carries the uninstaller program, a net file unless
// told otherwise. Installed like any file; when the run writes its uninstall data it also lists the product with
// the system's removable programs: "DisplayName" and "UninstallString" (the
// uninstaller's path, a blank and the product name) under the uninstall key.
#pragma once

#include "installer/engine/cmp_TCustomInstallFile.h"

class IEUninstallEXE : public IException {
public:
    using IException::IException;
};

class TUninstallEXE : public TCustomInstallFile {
public:
    explicit TUninstallEXE(TComponent* AOwner);
    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }
    void WriteUninstallLog(const std::string& Key) override;

private:
    // Placed at design time: the installer library's own "uninstall.exe",
    // when the library has one.
    void TakeLibraryUninstaller();
};

// The "UninstallString" of an uninstaller at Path for Product (no quotes: the
// uninstaller takes everything after its own name as the product name).
std::string UninstallCommand(const std::string& Path, const std::string& Product);
