// When the main window writes the Audio CD play command: only over a command
// that runs a program of its own name.
#include "player/AudioCDPlayCommand.h"

#include <gtest/gtest.h>

TEST(AudioCDPlayCommand, TheProgramOfACommand)
{
    struct TRow {
        const char* Command;
        const char* Program;
    };
    // A program ends where the first space-led switch (/ or -) begins. A quoted path keeps " -b"
    // inside it. A command with no switch, such as one with only a trailing %1, comes back whole,
    // and so does the text after an unclosed quote.
    for (const TRow& Row :
         {TRow{"C:\\Program Files\\Velmorin\\Velmorin32.exe /play %1", "C:\\Program Files\\Velmorin\\Velmorin32.exe"},
          TRow{"\"C:\\Program Files\\A -b\\Velmorin32.exe\" /play %1", "C:\\Program Files\\A -b\\Velmorin32.exe"},
          TRow{"C:\\WINDOWS\\CDPLAYER.EXE -play", "C:\\WINDOWS\\CDPLAYER.EXE"},
          TRow{"C:\\Tools\\player.exe %1", "C:\\Tools\\player.exe %1"},
          TRow{"\"C:\\Unclosed\\player.exe /play", "C:\\Unclosed\\player.exe /play"}, TRow{"", ""}})
        EXPECT_EQ(CommandProgram(Row.Command), Row.Program) << Row.Command;
}

TEST(AudioCDPlayCommand, OnlyACommandOfThisProgramIsBroughtUpToItsPath)
{
    // This program's path is used without an extension and without spaces.
    const std::string Exe = "Z:\\opt\\velmorin\\Velmorin32";
    EXPECT_EQ(OwnPlayCommand(Exe), "Z:\\opt\\velmorin\\Velmorin32 /play %1");
    // A path that contains a space is quoted in the command; the one above, with no space, is not.
    EXPECT_EQ(OwnPlayCommand("C:\\Program Files\\Velmorin\\Velmorin32.exe"),
              "\"C:\\Program Files\\Velmorin\\Velmorin32.exe\" /play %1");
    struct TRow {
        const char* Registered;
        bool Adopted;
    };
    // A command is adopted when its program's file name matches this one's, compared without case
    // and without the .exe ending, from any folder, quoted or not, with either switch. It is not
    // adopted when it is already this program's own command, or for another name, a longer name, a
    // short 8.3 name, or an empty command.
    for (const TRow& Row :
         {TRow{"C:\\Program Files\\Velmorin\\Velmorin32.exe /play %1", true},
          TRow{"C:\\OLD\\VELMORIN32.EXE -play %1", true}, TRow{"\"C:\\Velmorin 2\\Velmorin32.exe\" /play %1", true},
          TRow{"Z:\\opt\\velmorin\\Velmorin32 /play %1", false}, TRow{"C:\\WINDOWS\\CDPLAYER.EXE /play", false},
          TRow{"C:\\Tools\\Velmorin32Plus.exe /play %1", false},
          TRow{"C:\\PROGRA~1\\VELMOR~1\\VELMOR~1.EXE /play %1", false}, TRow{"", false}}) {
        const auto Adopted = AdoptedPlayCommand(Row.Registered, Exe);
        EXPECT_EQ(Adopted.has_value(), Row.Adopted) << Row.Registered;
        if (Adopted) {
            // Whatever switches were registered, an adopted command becomes this program's own
            // command.
            EXPECT_EQ(*Adopted, OwnPlayCommand(Exe));
        }
    }
}
