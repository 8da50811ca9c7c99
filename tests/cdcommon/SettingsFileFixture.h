// A throwaway machine whose "Velmorin.ini" tests write and read as text.
#pragma once

#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

class SettingsFileTest : public ::testing::Test {
protected:
    // The host file behind C:\WINDOWS\Velmorin.ini, which TIniFile opens by its bare name.
    std::filesystem::path HostFile() const { return machine.DriveC() / "WINDOWS" / "Velmorin.ini"; }

    std::string FileText() const
    {
        // Binary mode keeps the "\r\n" line ends that tests search for.
        std::ifstream In(HostFile(), std::ios::binary);
        std::ostringstream Text;
        Text << In.rdbuf();
        return Text.str();
    }

    // Replaces the whole file with the given text.
    void WriteFileText(const std::string& Text) const { std::ofstream(HostFile(), std::ios::binary) << Text; }

    TTemporaryMachine machine;
};
