/*
 * Implements the setup window fixture. The constructor replaces the window's static Halt hook with
 * one that records exit codes in Halts, and the destructor clears it. Create builds the global
 * SetupFrm through Application->CreateForm, so a test must delete SetupFrm before creating
 * another. The registry helpers open a fresh TRegistry on each call.
 */
#include "tests/installer/wizard/SetupWindowFixture.h"

#include "cdcommon/VelmorinSettings.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/classes/core/Registry.h"
#include "platform/rtl/HostPath.h"
#include "platform/win/kernel/RegistryHandles.h"
#include "tests/installer/wizard/SetupSources.h"
#include "tests/support/Eventually.h"
#include "tests/support/InstallerRegistry.h"
#include "tests/support/PeWriter.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

SetupWindowTest::SetupWindowTest()
{
    TSetupFrm::Halt = [this](int32_t Code) { Halts.push_back(Code); };
    SetProgramFilesDir();
}

SetupWindowTest::~SetupWindowTest()
{
    TSetupFrm::Halt = nullptr;
}

TSetupFrm& SetupWindowTest::Create()
{
    Application->CreateForm(SetupFrm);
    return *SetupFrm;
}

void SetupWindowTest::Put(const std::string& WindowsPath, const std::string& Text)
{
    PutMachineFile(WindowsPath, Text);
}

void SetupWindowTest::PutVersioned(const std::string& WindowsPath, const std::string& FileVersion)
{
    WriteVersionedImage(WindowsPath, FileVersion);
}

void SetupWindowTest::PutProgram(const std::string& WindowsPath, const std::string& Marker)
{
    // The program is a shell script that sleeps 0.3 seconds and then writes its arguments to the
    // marker's host path. A marker that is present right after a call therefore shows that the
    // caller waited. The owner execute bit is added afterwards.
    Put(WindowsPath, "#!/bin/sh\nsleep 0.3\necho \"$@\" > '" + HostPathOf(Marker) + "'\n");
    std::filesystem::permissions(HostPathOf(WindowsPath), std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
}

std::string SetupWindowTest::RegistryValue(HKEY Root, const std::string& Key, const std::string& Name)
{
    TRegistry Registry;
    Registry.SetRootKey(Root);
    return Registry.OpenKeyReadOnly(Key) && Registry.ValueExists(Name) ? Registry.ReadString(Name) : "<none>";
}

bool SetupWindowTest::RegistryHas(HKEY Root, const std::string& Key, const std::string& Name)
{
    return RegistryValue(Root, Key, Name) != "<none>";
}

void SetupWindowTest::SetRegistryValue(HKEY Root, const std::string& Key, const std::string& Name,
                                       const std::string& Value)
{
    TRegistry Registry;
    Registry.SetRootKey(Root);
    // The key is opened with creation on, so missing keys along the path are made.
    Registry.OpenKey(Key, true);
    Registry.WriteString(Name, Value);
}

std::string SetupWindowTest::IniValue(const std::string& Key)
{
    return TIniFile(kVelmorinIni).ReadString("Global", Key, "<none>");
}

bool SetupWindowTest::Eventually(const std::function<bool()>& Condition)
{
    // Polls every 20 ms for up to 5 s.
    return ::Eventually(Condition, std::chrono::seconds(5), std::chrono::milliseconds(20));
}
