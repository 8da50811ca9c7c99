// Names found without regard to case in a kept folder follow every change to
// the folder, by this process or another, as a fresh listing would.
#include "platform/win/kernel/FolderNames.h"

#include "tests/support/ChildProcesses.h"
#include "tests/support/TemporaryWindows.h"

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

using FolderNames = TemporaryWindows;

void Touch(const fs::path& file)
{
    std::ofstream(file) << "x";
}

TEST_F(FolderNames, FollowChangesByThisProcessAndOthers)
{
    const fs::path folder = DriveC() / "Kept";
    fs::create_directories(folder);
    Touch(folder / "Setup.Log");
    ASSERT_EQ(FindFolderName(folder, "SETUP.LOG"), "Setup.Log");
    EXPECT_EQ(FindFolderName(folder, "README.TXT"), "");

    Touch(folder / "ReadMe.txt");
    Touch(folder / "readme.TXT"); // a second case form: the first in byte order wins
    EXPECT_EQ(FindFolderName(folder, "README.TXT"), "ReadMe.txt");
    fs::rename(folder / "Setup.Log", folder / "Install.Log");
    EXPECT_EQ(FindFolderName(folder, "SETUP.LOG"), "");
    EXPECT_EQ(FindFolderName(folder, "INSTALL.LOG"), "Install.Log");

    RunInChildProcesses(1, [&](int) {
        fs::remove(folder / "ReadMe.txt");
        Touch(folder / "Other.Dat");
        return FindFolderName(folder, "OTHER.DAT") == "Other.Dat";
    });
    EXPECT_EQ(FindFolderName(folder, "README.TXT"), "readme.TXT");
    EXPECT_EQ(FindFolderName(folder, "OTHER.DAT"), "Other.Dat");
}

TEST_F(FolderNames, AFolderReplacedUnderItsPathIsListedAgain)
{
    const fs::path folder = DriveC() / "Parent" / "Kept";
    fs::create_directories(folder);
    Touch(folder / "Old.Txt");
    ASSERT_EQ(FindFolderName(folder, "OLD.TXT"), "Old.Txt");
    // The parent moves away (no notice reaches the kept folder itself) and a
    // new folder takes the path.
    fs::rename(DriveC() / "Parent", DriveC() / "Moved");
    fs::create_directories(folder);
    Touch(folder / "New.Txt");
    EXPECT_EQ(FindFolderName(folder, "OLD.TXT"), "");
    EXPECT_EQ(FindFolderName(folder, "NEW.TXT"), "New.Txt");
    EXPECT_EQ(FindFolderName((DriveC() / "Missing").string(), "ANY"), std::nullopt);
}

} // namespace
