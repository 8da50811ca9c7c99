/*
 * Tests the machine.ini parser. The built-in default text must describe a known new machine,
 * section and key names must match regardless of case, and blanks around values and around drive
 * fields must be trimmed. Every malformed input must raise EMachineError with a message that
 * starts "machine.ini, line " and names the offending line and problem.
 */
#include "platform/win/MachineSettings.h"

#include <gtest/gtest.h>

TEST(MachineSettings, DefaultsDescribeANewMachine)
{
    const TMachineSettings settings = ParseMachineIni(DefaultMachineIni());
    // Drive lookup ignores the letter's case, so 'c' and 'C' reach the same entry.
    EXPECT_EQ(settings.Drive('c').type, DRIVE_FIXED);
    EXPECT_EQ(settings.Drive('C').target, "drives/c");
    EXPECT_EQ(settings.Drive(kDefaultCdDrive).type, DRIVE_CDROM);
    // The default CD drive has no target.
    EXPECT_EQ(settings.Drive(kDefaultCdDrive).target, "");
    EXPECT_EQ(settings.Drive('Z').target, "/");
    // Letters that are not listed, and characters that are not letters, read as not present.
    EXPECT_FALSE(settings.Drive('E').Present());
    EXPECT_FALSE(settings.Drive('1').Present());
    EXPECT_EQ(settings.kind, TMachineKind::Windows95);
    EXPECT_EQ(settings.screenWidth, 800);
    EXPECT_EQ(settings.screenHeight, 600);
    EXPECT_EQ(settings.pixelsPerInch, 96);
    EXPECT_EQ(settings.language, 0x0409);
}

TEST(MachineSettings, KeysAndSectionsIgnoreCaseAndBlanks)
{
    const TMachineSettings settings = ParseMachineIni(
        "[MACHINE]\n platform = Windows NT \nLANGUAGE=0407\r\nscreenwidth=1024\n"
        "[drives]\nc = Removable , /media/stick \ne=cdrom, discs/one.cue\n");
    EXPECT_EQ(settings.kind, TMachineKind::WindowsNT);
    EXPECT_EQ(settings.language, 0x0407);
    EXPECT_EQ(settings.screenWidth, 1024);
    EXPECT_EQ(settings.Drive('C').type, DRIVE_REMOVABLE);
    EXPECT_EQ(settings.Drive('C').target, "/media/stick");
    EXPECT_EQ(settings.Drive('E').target, "discs/one.cue");
    // Only the drives listed in the text exist, so Z, present in the defaults, is absent here.
    EXPECT_FALSE(settings.Drive('Z').Present());
}

TEST(MachineSettings, BadLinesAreNamed)
{
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"[Drives]\nC=floppy,x\n", "line 2: unknown drive kind \"floppy\""},
        {"[Drives]\nC=fixed\n", "line 2: a fixed drive needs a host folder"},
        {"[Drives]\nCD=fixed,x\n", "line 2: \"cd\" is not a drive letter"},
        {"[Machine]\nScreenWidth=80x\n", "line 2: \"80x\" is not a number from 640 to 16384"},
        {"[Machine]\nPixelsPerInch=99999999999\n", "is not a number"},
        {"[Machine]\nPlatform=OS/2\n", "line 2: the platform is"},
        {"[Machine]\nColour=1\n", "line 2: unknown key \"colour\""},
        {"C=fixed,x\n", "line 1: expected key=value in a section"},
        {"[Machine]\n\n; note\nnothing\n", "line 4: expected key=value"},
        {"[Printers]\n", "line 1: unknown section [printers]"},
    };
    for (const auto& c : cases) {
        try {
            ParseMachineIni(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const EMachineError& error) {
            // Each message only has to contain its expected fragment, so some cases check just the
            // start of the wording.
            EXPECT_NE(error.Message().find(c.message), std::string::npos) << error.Message();
            // rfind at position 0 succeeds only if the message starts with the prefix.
            EXPECT_EQ(error.Message().rfind("machine.ini, line ", 0), 0u) << error.Message();
        }
    }
}
