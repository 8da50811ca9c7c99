// A fresh machine for one test: a temporary machine folder ($VELMORIN_MACHINE)
// whose drive C: is the folder "c" in it, with C:\WINDOWS, mapped through a
// simple host path mapping. Removed again at the end of the test.
#pragma once

#include "platform/rtl/HostPath.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

class TemporaryWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmorin-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        machine_ = pattern;
        std::filesystem::create_directories(machine_ / "c" / "WINDOWS");
        ::setenv("VELMORIN_MACHINE", machine_.c_str(), 1);
        const std::filesystem::path drive = machine_ / "c";
        SetHostPathMapper([drive](const std::string& windowsPath) {
            std::string rest = windowsPath.substr(windowsPath.size() >= 2 && windowsPath[1] == ':' ? 2 : 0);
            for (char& c : rest)
                if (c == '\\')
                    c = '/';
            return (drive / std::filesystem::path(rest).relative_path()).string();
        });
    }

    void TearDown() override
    {
        SetHostPathMapper(nullptr);
        std::filesystem::remove_all(machine_);
    }

    const std::filesystem::path& Machine() const { return machine_; }
    std::filesystem::path Windows() const { return machine_ / "c" / "WINDOWS"; }

    static std::string ReadHostFile(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static void WriteHostFile(const std::filesystem::path& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }

private:
    std::filesystem::path machine_;
};
