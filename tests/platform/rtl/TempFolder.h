// A fresh host folder for one test, removed with everything in it afterwards;
// the process's current folder is put back as it was.
#pragma once

#include "platform/rtl/HostPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "rtl-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        host_ = std::filesystem::canonical(pattern);
        savedDir_ = GetCurrentDir();
    }

    void TearDown() override
    {
        SetHostPathMapper(nullptr);
        SetWindowsPathMapper(nullptr);
        SetCurrentDir(savedDir_);
        std::filesystem::permissions(host_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
        std::filesystem::remove_all(host_);
    }

    // The folder as the host and as Windows name it, and names inside it.
    const std::filesystem::path& Host() const { return host_; }
    std::string Win() const { return WindowsPathOf(host_.string()); }
    std::string Win(const std::string& name) const { return Win() + "\\" + name; }

private:
    std::filesystem::path host_;
    std::string savedDir_;
};
