// The installer's main window on a temporary machine, created as the
// program creates it, with a scripted user and the process's end recorded.
#pragma once

#include "installer/wizard/Fendrel32sFrm.h"
#include "tests/support/FormTestSupport.h"

#include <functional>
#include <string>
#include <vector>

class SetupWindowTest : public FormTest {
protected:
    SetupWindowTest();
    ~SetupWindowTest() override;

    // Creates the window (its FormCreate runs).
    TSetupFrm& Create();

    // A file on the machine, its folders made.
    static void Put(const std::string& WindowsPath, const std::string& Text = "file");
    // A PE image carrying a version resource with this file version.
    static void PutVersioned(const std::string& WindowsPath, const std::string& FileVersion);
    // A program that notes in Marker that it ran, after a short while.
    static void PutProgram(const std::string& WindowsPath, const std::string& Marker);

    static std::string RegistryValue(HKEY Root, const std::string& Key, const std::string& Name);
    static bool RegistryHas(HKEY Root, const std::string& Key, const std::string& Name);
    static void SetRegistryValue(HKEY Root, const std::string& Key, const std::string& Name, const std::string& Value);
    static std::string IniValue(const std::string& Key);
    // Whether Condition holds within five seconds of real time (for the
    // programs the window starts).
    static bool Eventually(const std::function<bool()>& Condition);

    std::vector<int32_t> Halts;
};
