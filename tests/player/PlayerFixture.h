// A machine with CD-ROM drive D: holding a disc of three tracks of 4, 6 and
// 12 seconds (starts 00:02:00, 00:06:00 and 00:12:00), a manual clock, the
// application and a scripted user whose failures fail the test.
#pragma once

#include "cdcommon/Mplayer_TQ_Win32.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/core/IniFiles.h"
#include "platform/rtl/FileRoutines.h"
#include "platform/win/kernel/Clock.h"
#include "platform/win/mm/CdDrawer.h"
#include "platform/win/user/MessageQueue.h"
#include "tests/support/DiscImageMaker.h"
#include "tests/support/ManualClock.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/TemporaryMachine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

class PlayerTest : public ::testing::Test {
protected:
    explicit PlayerTest(const std::string& MachineIni = "[Drives]\r\nC=fixed,drives/c\r\nD=cdrom\r\nZ=fixed,/\r\n")
        : machine(MachineIni)
    {
        // A quit left by an earlier test's exit would end this test's loops.
        MSG Msg;
        while (PeekMessageA(&Msg, 0, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
    }

    // Puts a disc of tracks of these lengths in frames (75 a second) into
    // the drive; the default is the three tracks above.
    void Insert(char Drive = 'D', const std::vector<uint32_t>& Frames = {300, 450, 900})
    {
        const auto Name = std::string("disc") + Drive + std::to_string(Frames.size());
        InsertDisc(Drive, MakeDiscImage(machine.Folder() / "discs", Frames, Name).string());
    }

    // Handles messages, waiting so the clock jumps to due timers and device
    // events, until Condition holds; fails after Limit messages.
    void RunUntil(const std::function<bool()>& Condition, int Limit = 2000)
    {
        for (int I = 0; I < Limit && !Condition(); ++I)
            Application->HandleMessage();
        EXPECT_TRUE(Condition()) << "still waiting after " << Limit << " messages";
    }

    // A file of the machine by its Windows name, written (with its folders)
    // or read whole as bytes.
    static void WriteFile(const std::string& File, const std::string& Text)
    {
        ForceDirectories(ExtractFileDir(File));
        std::ofstream(HostPathOf(File), std::ios::binary) << Text;
    }
    static std::string FileText(const std::string& File)
    {
        std::ifstream In(HostPathOf(File), std::ios::binary);
        std::ostringstream Text;
        Text << In.rdbuf();
        return Text.str();
    }
    // A CD device control on Host for drive D:, opened by its letter; not
    // open yet.
    static TQuenmarkMediaPlayer* NewDrivePlayer(TWinControl& Host)
    {
        auto* Player = new TQuenmarkMediaPlayer(&Host);
        Player->SetParent(&Host);
        Player->SetDeviceType(dtCDAudio);
        Player->SetCDbyDrive(true);
        Player->SetFileName("D:");
        return Player;
    }
    // A key of "Velmorin.ini", "(none)" when missing.
    static std::string Setting(const std::string& Section, const std::string& Key)
    {
        return TIniFile("Velmorin.ini").ReadString(Section, Key, "(none)");
    }

    TTemporaryMachine machine;
    ScopedManualClock clock{1000};
    TApplicationScope scope;
    TScriptedUser user{[](const std::string& Failure) { ADD_FAILURE() << Failure; }};
};
