// What the image library's tests share: a temporary machine with or without
// the built library in its system folder, a scripted user for the library's
// message, and picture files made by ImageMagick.
#pragma once

#include "platform/classes/controls/Application.h"
#include "platform/win/kernel/Clock.h"
#include "tests/support/ManualClock.h"
#include "tests/support/OutsideImageTool.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace nviewlib_test {

constexpr const char* MissingText = "A required .DLL file, NViewLib.dll, was not found.";
constexpr const char* MissingCaption = "Error Starting NViewLib.dll";

// The host path of a Windows path on the current machine.
std::filesystem::path HostPath(const std::string& WindowsPath);
// Copies the built library to C:\WINDOWS\SYSTEM\NViewLib.dll.
void InstallLibrary();
// A picture of colour bands and a diagonal, Width x Height, in the host
// file Name (its kind from the extension and Options given to ImageMagick).
bool MakePicture(const std::filesystem::path& File, int32_t Width, int32_t Height, const std::string& Options = "");

} // namespace nviewlib_test

// A temporary machine, its application and a scripted user; the library is
// unbound after each test, as at a program's end.
class NViewLibFixture : public ::testing::Test {
protected:
    ~NViewLibFixture() override;

    // 1024 x 768, C: and the CD-ROM drive D:.
    TTemporaryMachine Machine{"[Machine]\r\nScreenWidth=1024\r\nScreenHeight=768\r\n"
                              "[Drives]\r\nC=fixed,drives/c\r\nD=cdrom\r\nZ=fixed,/\r\n"};
    ScopedManualClock Clock{1000};
    TApplicationScope Scope;
    TScriptedUser User{[](const std::string& Failure) { ADD_FAILURE() << Failure; }};
};
