// The "Recording Options" dialog's tests: discs of given track lengths in
// drive D:, the dialog on a device control open on them, and the lists read
// as text.
#pragma once

#include "player/recording/Recrddlg.h"

#include "cdcommon/Mplayer_TQ_Win32.h"
#include "tests/player/PlayerFixture.h"

#include "platform/win/kernel/DiscImageWriter.h"
#include "platform/win/user/Keyboard.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const TTapePlan& Plan, std::ostream* Out)
{
    *Out << "{\"" << Plan.Side1Tracks << "\", \"" << Plan.Side2Tracks << "\", \"" << Plan.TapeSize << "\", "
         << Plan.Side1Minutes << ", " << Plan.Side2Minutes << "}";
}

// A disc of long silent tracks, given as "mm:ss": a CUE sheet and a sparse
// BIN file, so an hour of audio costs no disc space.
inline std::filesystem::path MakeLongDisc(const std::filesystem::path& Folder, const std::vector<std::string>& Lengths,
                                          const std::string& Name)
{
    std::filesystem::create_directories(Folder);
    std::string Cue = "FILE \"" + Name + ".bin\" BINARY\r\n";
    uint32_t Start = 0;
    for (std::size_t I = 0; I < Lengths.size(); ++I) {
        char Line[64];
        std::snprintf(Line, sizeof Line, "  TRACK %02zu AUDIO\r\n    INDEX 01 %02u:%02u:%02u\r\n", I + 1, Start / 4500,
                      Start / 75 % 60, Start % 75);
        Cue += Line;
        Start += uint32_t(std::stoi(Lengths[I].substr(0, 2)) * 60 + std::stoi(Lengths[I].substr(3, 2))) * 75;
    }
    std::ofstream(Folder / (Name + ".cue"), std::ios::binary) << Cue;
    std::ofstream(Folder / (Name + ".bin"), std::ios::binary).close();
    std::filesystem::resize_file(Folder / (Name + ".bin"), uintmax_t(Start) * kSamplesPerFrame * 4);
    return Folder / (Name + ".cue");
}

inline std::vector<std::string> ItemsOf(const TCustomListBox& Box)
{
    std::vector<std::string> Items;
    for (int32_t I = 0; I < Box.Items()->Count(); ++I)
        Items.push_back(Box.Items()->Strings(I));
    return Items;
}

inline std::vector<std::string> SelectedOf(const TCustomListBox& Box)
{
    std::vector<std::string> Items;
    for (int32_t I = 0; I < Box.Items()->Count(); ++I)
        if (Box.Selected(I))
            Items.push_back(Box.Items()->Strings(I));
    return Items;
}

inline void Select(TCustomListBox& Box, const std::string& Track)
{
    for (int32_t I = 0; I < Box.Items()->Count(); ++I)
        if (TrackNumberOfItem(Box.Items()->Strings(I)) == Track)
            Box.SetSelected(I, true);
}

// The dialog on the device control of a host window, with drive D: open on
// the disc of the test.
class TapePlanTest : public PlayerTest {
protected:
    ~TapePlanTest() override
    {
        delete RecordDlg;
        RecordDlg = nullptr;
    }

    void InsertLong(const std::vector<std::string>& Lengths)
    {
        if (Player)
            Player->Close();
        const std::string Name = "long" + std::to_string(++discs_);
        InsertDisc('D', MakeLongDisc(machine.Folder() / "discs", Lengths, Name).string());
        OpenDialog();
    }

    void InsertShort(const std::vector<uint32_t>& Frames)
    {
        Insert('D', Frames);
        OpenDialog();
    }

    void Choose(const std::string& TapeSize)
    {
        RecordDlg->TapeSizeRBG->SetItemIndex(RecordDlg->TapeSizeRBG->Items()->IndexOf(TapeSize));
    }

    // Types the two sizes into the custom size form as a user does: the first
    // edit has the focus and its text selected, Tab selects the second, and
    // Enter presses OK.
    static void TypeSizes(TCustomForm& Form, const std::string& SideOne, const std::string& SideTwo)
    {
        TScriptedUser::TypeChars(Form, SideOne);
        TScriptedUser::PressKeys(Form, {VK_TAB});
        TScriptedUser::TypeChars(Form, SideTwo);
        TScriptedUser::PressKeys(Form, {VK_RETURN});
    }

    TForm Host{nullptr};
    TQuenmarkMediaPlayer* Player = nullptr;

private:
    void OpenDialog()
    {
        if (!Player) {
            Player = new TQuenmarkMediaPlayer(&Host);
            Player->SetParent(&Host);
            Player->SetDeviceType(dtCDAudio);
            Player->SetCDbyDrive(true);
            Player->SetFileName("D:");
        }
        Player->Open();
        if (!RecordDlg) {
            RecordDlg = new TRecordDlg(nullptr);
            RecordDlg->FMediaPlayer = Player;
        }
    }

    int discs_ = 0;
};
