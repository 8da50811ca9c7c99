/*
 * Table-driven checks of the name-splitting helpers, ChangeFileExt, the trailing-backslash pair
 * and ExpandFileNameFrom. Each row of kSplitCases feeds one input to all five Extract functions,
 * so a change to how drives, UNC prefixes or dots are found shows up in every column at once. Only
 * backslash splits names; a forward slash stays inside the file part, as "a/b.txt" shows.
 */
#include "platform/rtl/FileNames.h"

#include <gtest/gtest.h>

namespace {

// One input name and the expected result of each Extract function, in the same order as the column
// heading in kSplitCases.
struct TSplitCase {
    std::string name;
    std::string path;
    std::string dir;
    std::string file;
    std::string ext;
    std::string drive;
};

// For "\\\\server\\share" the drive is the whole share while the path stops after the server, so
// the drive can be longer than the path.
const TSplitCase kSplitCases[] = {
    // name                   path            dir            file         ext       drive
    {"C:\\dir\\name.ext", "C:\\dir\\", "C:\\dir", "name.ext", ".ext", "C:"},
    {"C:\\", "C:\\", "C:\\", "", "", "C:"},
    {"C:", "C:", "C:", "", "", "C:"},
    {"C:name.txt", "C:", "C:", "name.txt", ".txt", "C:"},
    {"\\name", "\\", "\\", "name", "", ""},
    {"\\\\", "\\\\", "\\\\", "", "", "\\\\"},
    {"\\\\server\\share\\a\\b.c", "\\\\server\\share\\a\\", "\\\\server\\share\\a", "b.c", ".c", "\\\\server\\share"},
    {"\\\\server\\share", "\\\\server\\", "\\\\server", "share", "", "\\\\server\\share"},
    {"\\\\server\\", "\\\\server\\", "\\\\server", "", "", "\\\\server"},
    {"a.b\\c", "a.b\\", "a.b", "c", "", ""},
    {"archive.tar.gz", "", "", "archive.tar.gz", ".gz", ""},
    {"name.", "", "", "name.", ".", ""},
    {".profile", "", "", ".profile", ".profile", ""},
    {"a\\\\b", "a\\\\", "a\\\\", "b", "", ""},
    {"a/b.txt", "", "", "a/b.txt", ".txt", ""},
    {"", "", "", "", "", ""},
};

TEST(FileNames, SplitsNamesAsTheRuntimeDid)
{
    for (const TSplitCase& c : kSplitCases) {
        // Tags each failure with the input name, since one iteration checks five functions.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExtractFilePath(c.name), c.path);
        EXPECT_EQ(ExtractFileDir(c.name), c.dir);
        EXPECT_EQ(ExtractFileName(c.name), c.file);
        EXPECT_EQ(ExtractFileExt(c.name), c.ext);
        EXPECT_EQ(ExtractFileDrive(c.name), c.drive);
    }
}

// Only a dot after the last backslash starts an extension: "dir.d\\noext" gains ".txt", and an
// empty extension strips the dot, so "C:x.y" becomes "C:x".
TEST(FileNames, ChangeFileExtReplacesOnlyTheNamePartsExtension)
{
    const struct {
        std::string name, ext, expected;
    } cases[] = {
        {"track01.wav", ".MP3", "track01.MP3"},
        {"a.tar.gz", ".zip", "a.tar.zip"},
        {"noext", ".txt", "noext.txt"},
        {"dir.d\\noext", ".txt", "dir.d\\noext.txt"},
        {"C:\\name.", "", "C:\\name"},
        {"C:x.y", "", "C:x"},
        {"", ".ini", ".ini"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChangeFileExt(c.name, c.ext), c.expected) << c.name;
}

// Exactly one separator is added or removed: "dir\\\\" loses only one, and an empty name becomes
// "\\" when included but stays empty when excluded.
TEST(FileNames, TrailingBackslash)
{
    EXPECT_EQ(IncludeTrailingBackslash("C:\\dir"), "C:\\dir\\");
    EXPECT_EQ(IncludeTrailingBackslash("C:\\dir\\"), "C:\\dir\\");
    EXPECT_EQ(IncludeTrailingBackslash(""), "\\");
    EXPECT_EQ(ExcludeTrailingBackslash("C:\\dir\\"), "C:\\dir");
    EXPECT_EQ(ExcludeTrailingBackslash("C:\\"), "C:");
    EXPECT_EQ(ExcludeTrailingBackslash("dir\\\\"), "dir\\");
    EXPECT_EQ(ExcludeTrailingBackslash(""), "");
}

// Names resolve against the given folder, not the process one. ".." never climbs past the root, so
// three levels up from "C:\\work" stays "C:\\"; a bare drive uses the given folder only when its
// letter matches case-insensitively ("C:" from "c:\\work"), else that drive's root; a UNC share
// acts as the root; an empty name stays empty.
TEST(FileNames, ExpandFileNameFromTheCurrentFolder)
{
    const struct {
        std::string name, currentDir, expected;
    } cases[] = {
        {"name.txt", "C:\\work", "C:\\work\\name.txt"},
        {".", "C:\\work", "C:\\work"},
        {"..", "C:\\work", "C:\\"},
        {"..\\..\\..", "C:\\work", "C:\\"},
        {"C:\\..", "D:\\x", "C:\\"},
        {"C:\\a\\..\\..\\b", "D:\\x", "C:\\b"},
        {"C:\\a\\.\\b\\.", "D:\\x", "C:\\a\\b"},
        {"C:\\a\\\\b", "D:\\x", "C:\\a\\b"},
        {"C:\\a\\b\\", "D:\\x", "C:\\a\\b\\"},
        {"C:/a/b", "D:\\x", "C:\\a\\b"},
        {"\\top", "C:\\work", "C:\\top"},
        {"/", "C:\\work", "C:\\"},
        {"C:", "c:\\work", "C:\\work"},
        {"C:sub", "C:\\work", "C:\\work\\sub"},
        {"D:sub", "C:\\work", "D:\\sub"},
        {"D:", "C:\\work", "D:\\"},
        {"sub\\..\\other", "C:\\", "C:\\other"},
        {"a", "\\\\server\\share\\dir", "\\\\server\\share\\dir\\a"},
        {"..\\..\\a", "\\\\server\\share\\dir", "\\\\server\\share\\a"},
        {"\\a", "\\\\server\\share\\dir", "\\\\server\\share\\a"},
        {"\\\\server\\share\\x\\..", "C:\\", "\\\\server\\share"},
        {"Name With Spaces.Ext", "C:\\Program Files", "C:\\Program Files\\Name With Spaces.Ext"},
        {"", "C:\\work", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandFileNameFrom(c.name, c.currentDir), c.expected) << c.name << " from " << c.currentDir;
}

} // namespace
