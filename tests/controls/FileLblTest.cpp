/*
 * Checks how paths are split into parts and how a file label shortens a path to its width. The
 * label's shortening depends on width, direction, font and separator. Path builds each label on
 * the fixture's form and sets the name last, after direction and width. Every width below is a
 * multiple of the test font's 8-pixel characters.
 */
#include "controls/FileLbl.h"
#include "tests/controls/LabelFixture.h"

#include <vector>

namespace {

TEST(FileLabelParts, SwitchesStayWithTheLastPart)
{
    using Parts = std::vector<std::string>;
    // Once " -" appears, the part holding it and everything after it stay whole, even past later
    // separators.
    EXPECT_EQ(SplitPathParts("C:\\Tools\\enc.exe -o D:\\Out\\a.wav", "\\"),
              (Parts{"C:", "Tools", "enc.exe -o D:\\Out\\a.wav"}));
    EXPECT_EQ(SplitPathParts("C:\\Tools\\enc.exe /o D:\\Out\\a.wav", "\\"),
              (Parts{"C:", "Tools", "enc.exe /o D:\\Out\\a.wav"}));
    // " -" appears later than " /" here, yet " /" does not stop the split, so "a /x" is still
    // split off as its own part.
    EXPECT_EQ(SplitPathParts("C:\\a /x\\b -y\\c", "\\"), (Parts{"C:", "a /x", "b -y\\c"}))
        << "\" /\" counts only without \" -\"";
    EXPECT_EQ(SplitPathParts("x/y", "/"), (Parts{"x", "y"}));
    EXPECT_EQ(SplitPathParts("C:\\a", ""), (Parts{"C:\\a"})) << "an empty separator does not split";
    // Empty text still yields one empty part, not an empty list.
    EXPECT_EQ(SplitPathParts("", "\\"), (Parts{""}));
}

// In the test font every character is 8 pixels wide.
class FileLabelTest : public LabelTest {
protected:
    TFileLabel* Path(const std::string& FileName, int32_t Width, TDirection Direction = drFromLeft)
    {
        // The label is created with an empty caption, and the name is given afterwards through
        // SetFileName, which sets the shown text.
        auto* Label = Add<TFileLabel>("");
        Label->SetDirection(Direction);
        Label->SetWidth(Width);
        Label->SetFileName(FileName);
        return Label;
    }
};

// At 8 pixels a character, the whole path needs 29 * 8 = 232 pixels.
constexpr const char* Song = "C:\\Music\\Albums\\Rock\\song.mp3"; // 29 characters

TEST_F(FileLabelTest, ShortensToTheWidth)
{
    struct Case {
        int32_t Width;
        TDirection Direction;
        const char* Shown;
    };
    // Worked widths: "C:\...\song.mp3" is 15 characters (120 px), so it fits in 130;
    // "C:\...\Rock\song.mp3" is 20 (160 px) and "C:\Music\...\song.mp3" is 21 (168 px), so both
    // fit in 170; "C:\...\Albums\Rock\song.mp3" is 27 (216 px), so it fits in 231, one pixel short
    // of the whole path.
    for (const Case& C : {
             Case{232, drFromLeft, Song},                // fits exactly: whole
             Case{96, drFromLeft, "song.mp3"},           // no room beside "...\"
             Case{110, drFromRight, "...\\song.mp3"},    // no room for the drive
             Case{130, drFromLeft, "C:\\...\\song.mp3"}, // no room for a middle part
             Case{130, drFromRight, "C:\\...\\song.mp3"},
             Case{170, drFromLeft, "C:\\...\\Rock\\song.mp3"},   // keeps the parts next to the last
             Case{170, drFromRight, "C:\\Music\\...\\song.mp3"}, // keeps the parts next to the drive
             Case{231, drFromLeft, "C:\\...\\Albums\\Rock\\song.mp3"},
         }) {
        TFileLabel* Label = Path(Song, C.Width, C.Direction);
        EXPECT_EQ(Label->DisplayText(), C.Shown) << C.Width << " " << C.Direction;
        // Each label is deleted before the next case, so only one is on the form at a time.
        delete Label;
    }
}

TEST_F(FileLabelTest, FollowsWidthDirectionAndFont)
{
    TFileLabel* Label = Path(Song, 170);
    Label->SetDirection(drFromRight);
    EXPECT_EQ(Label->DisplayText(), "C:\\Music\\...\\song.mp3");
    Label->SetWidth(400);
    EXPECT_EQ(Label->DisplayText(), Song);
    // At 16 pixels a character the whole path needs 464 pixels, more than 400, so it is shortened
    // again; the 21-character form needs 336.
    Label->Font()->SetHeight(-32); // 16 pixels a character
    EXPECT_EQ(Label->DisplayText(), "C:\\Music\\...\\song.mp3");
    Label->SetSeparator("/");
    EXPECT_EQ(Label->DisplayText(), Song) << "one part: nothing to shorten";
}

// The command has 32 characters (256 px). "C:\...\" plus its 23-character last part is 30
// characters (240 px), so it first fits at 248. Any narrower width shows the last part alone, even
// when that part is wider than the label.
TEST_F(FileLabelTest, ShortPathsAreShortenedToo)
{
    struct Case {
        const char* Name;
        int32_t Width;
        const char* Shown;
    };
    const char* Command = "C:\\Tools\\enc.exe -o D:\\Out\\a.wav"; // 32 characters
    for (const Case& C : {
             Case{Command, 40, "enc.exe -o D:\\Out\\a.wav"},
             Case{Command, 120, "enc.exe -o D:\\Out\\a.wav"},
             Case{Command, 200, "enc.exe -o D:\\Out\\a.wav"},
             Case{Command, 248, "C:\\...\\enc.exe -o D:\\Out\\a.wav"},
             Case{Command, 256, Command},
             Case{"C:\\LongFolderName\\song.mp3", 130, "C:\\...\\song.mp3"},
             Case{"Folder\\song.mp3", 100, "...\\song.mp3"},
         })
        EXPECT_EQ(Path(C.Name, C.Width)->DisplayText(), C.Shown) << C.Name << " at " << C.Width;
}

TEST_F(FileLabelTest, NeverWiderThanTheWholePath)
{
    // Covers empty parts from repeated separators and a name that starts with two separators; each
    // width from 0 to one character past the whole path is tried.
    for (const char* Name : {Song, "C:\\\\\\file", "\\\\server\\share\\a\\b.txt", "x\\y\\z\\w"}) {
        TFileLabel* Label = Path(Name, 0);
        const std::size_t Whole = std::string(Name).size();
        for (int32_t Width = 0; Width <= int32_t(Whole) * 8 + 8; ++Width) {
            Label->SetWidth(Width);
            EXPECT_LE(Label->DisplayText().size(), Whole) << Name << " at " << Width;
        }
    }
}

TEST_F(FileLabelTest, WritingTheSameNameAgainDoesNothing)
{
    // Setting the name it already has leaves a caption set in between untouched. A different name,
    // even an empty one, replaces the caption.
    TFileLabel* Label = Path(Song, 130);
    Label->SetCaption("stale");
    Label->SetFileName(Song);
    EXPECT_EQ(Label->DisplayText(), "stale");
    Label->SetFileName("");
    EXPECT_EQ(Label->DisplayText(), "");
}

} // namespace
