/*
 * Tests that ParseMachineIni turns machine.ini text into TMachineSettings. It checks the values
 * DefaultMachineIni gives, that section and key names match whatever their case and surrounding
 * blanks, and that comment lines and lines that are no setting are skipped. Each bad value must
 * throw an EMachineError whose message names the file, the section and, where there is one, the
 * key.
 */
#include "platform/win/kernel/MachineSettings.h"

#include <gtest/gtest.h>

TEST(MachineSettings, DefaultsDescribeANewMachine)
{
    const TMachineSettings settings = ParseMachineIni(DefaultMachineIni());
    EXPECT_EQ(settings.Drive('c').type, DRIVE_FIXED);
    EXPECT_EQ(settings.Drive('C').target, "drives/c");
    EXPECT_EQ(settings.Drive(kDefaultCdDrive).type, DRIVE_CDROM);
    EXPECT_EQ(settings.Drive(kDefaultCdDrive).target, "");
    EXPECT_EQ(settings.Drive('Z').target, "/");
    // E is no default drive, and '1' is no drive letter at all; asking for either must report an
    // absent drive rather than throw.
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
    // Values are trimmed and "\r\n" ends a line as "\n" does. A drive value is a kind, a comma and
    // a host target, each trimmed, so " Removable , /media/stick " gives DRIVE_REMOVABLE and
    // "/media/stick". Z is checked absent because a parsed text starts with no default drives.
    const TMachineSettings settings = ParseMachineIni(
        "[MACHINE]\n platform = Windows NT \nLANGUAGE=0407\r\nscreenwidth=1024\n"
        "[drives]\nc = Removable , /media/stick \ne=cdrom, discs/one.cue\n");
    EXPECT_EQ(settings.kind, TMachineKind::WindowsNT);
    EXPECT_EQ(settings.language, 0x0407);
    EXPECT_EQ(settings.screenWidth, 1024);
    EXPECT_EQ(settings.Drive('C').type, DRIVE_REMOVABLE);
    EXPECT_EQ(settings.Drive('C').target, "/media/stick");
    EXPECT_EQ(settings.Drive('E').target, "discs/one.cue");
    EXPECT_FALSE(settings.Drive('Z').Present());
}

// Only part of each message has to match, so some cases pin the whole "machine.ini, [Section]
// Key:" prefix and others just the tail. Width runs from 800 and height from 600, both up to
// 16384. Empty and overflowing numbers get "is not a number".
TEST(MachineSettings, BadSettingsAreNamed)
{
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"[Drives]\nC=floppy,x\n", "machine.ini, [Drives] C: unknown drive kind \"floppy\""},
        {"[Drives]\nC=fixed\n", "machine.ini, [Drives] C: a fixed drive needs a host folder"},
        {"[Drives]\nC=fixed,\n", "machine.ini, [Drives] C: a fixed drive needs a host folder"},
        {"[Drives]\nCD=fixed,x\n", "machine.ini, [Drives] CD: not a drive letter"},
        {"[Drives]\n1=fixed,x\n", "machine.ini, [Drives] 1: not a drive letter"},
        {"[Machine]\nScreenWidth=80x\n",
         "machine.ini, [Machine] ScreenWidth: \"80x\" is not a number from 800 to 16384"},
        {"[Machine]\nScreenHeight=\n", "[Machine] ScreenHeight: \"\" is not a number"},
        {"[Machine]\nScreenHeight=480\n", "[Machine] ScreenHeight: \"480\" is not a number from 600 to 16384"},
        {"[Machine]\nPixelsPerInch=99999999999\n", "is not a number"},
        {"[Machine]\nLanguage=-1\n", "[Machine] Language: \"-1\" is not a number"},
        {"[Machine]\nPlatform=OS/2\n", "[Machine] Platform: the platform is \"Windows 95\" or \"Windows NT\""},
        {"[Machine]\nColour=1\n", "machine.ini, [Machine] Colour: unknown key"},
        {"[Printers]\n", "machine.ini, [Printers]: unknown section"},
    };
    for (const auto& c : cases) {
        try {
            ParseMachineIni(c.text);
            // Reached only when the text parsed without throwing.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const EMachineError& error) {
            EXPECT_NE(error.Message().find(c.message), std::string::npos) << error.Message();
        }
    }
}

TEST(MachineSettings, CommentsAndStrayLinesAreLeftAlone)
{
    // Quotes around a value are dropped, so "1024" reads as 1024. If the commented "ScreenWidth=1"
    // were read, it would throw for being under 800 and the test would fail.
    const TMachineSettings settings = ParseMachineIni(
        "; a note\n[Machine]\n; ScreenWidth=1\nnot a setting\nScreenWidth=\"1024\"\n");
    EXPECT_EQ(settings.screenWidth, 1024);
}
