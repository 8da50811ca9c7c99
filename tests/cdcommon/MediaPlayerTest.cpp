/*
 * Tests the CD media player control against the fixture's simulated drive. It checks that the
 * control opens in TMSF with the buttons the device allows and raises errors with the MCI text. It
 * covers the Previous and Next rules and From and To being taken by one play. It also covers
 * notify results for ended, aborted and superseded plays, the click events around each button's
 * command, the disc key, and the button bitmaps.
 */
#include "cdcommon/Mplayer_TQ_Win32.h"

#include "tests/player/PlayerFixture.h"

#include "cdcommon/DiscDatabase.h"

#include "platform/classes/graphics/Bitmap.h"
#include "platform/win/kernel/Resources.h"
#include "platform/win/user/Input.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/Messages.h"

namespace {

// Packs track, minutes, seconds and frames into one TMSF position, each part cut to a byte.
constexpr uint32_t Tmsf(int Track, int Minutes, int Seconds, int Frames)
{
    return MCI_MAKE_TMSF(BYTE(Track), BYTE(Minutes), BYTE(Seconds), BYTE(Frames));
}

class MediaPlayerTest : public PlayerTest {
protected:
    MediaPlayerTest()
    {
        Insert();
        Player = NewDrivePlayer(Host);
    }

    // Presses and releases the left mouse button at X, 10 pixels down; X picks the button cell.
    void Click(int32_t X)
    {
        SendMessageA(Player->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(X, 10));
        SendMessageA(Player->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(X, 10));
    }

    TForm Host{nullptr};
    TQuenmarkMediaPlayer* Player = nullptr;
};

TEST_F(MediaPlayerTest, OpensTheDriveByLetterInTmsfWithTheButtonsTheDeviceAllows)
{
    Player->Open();
    EXPECT_NE(Player->DeviceID(), 0u);
    // The device is opened under the alias mydevice, so its ID can be looked up by that name.
    EXPECT_EQ(Player->DeviceID(), mciGetDeviceIDA("mydevice"));
    EXPECT_EQ(Player->TimeFormat(), tfTMSF);
    EXPECT_EQ(Player->Mode(), mpStopped);
    EXPECT_EQ(Player->Tracks(), 3u);
    EXPECT_TRUE(Player->CanPlay());
    EXPECT_TRUE(Player->CanEject());
    EXPECT_FALSE(Player->CanRecord());
    EXPECT_FALSE(Player->CanStep());
    EXPECT_EQ(Player->EnabledButtons(), ButtonBit(btPlay) | ButtonBit(btNext) | ButtonBit(btPrev) | ButtonBit(btEject));

    Player->Close();
    EXPECT_EQ(Player->DeviceID(), 0u);
    // Closing clears the ID and disables every button.
    EXPECT_EQ(Player->EnabledButtons(), 0);
    EXPECT_EQ(Player->Mode(), mpNotReady);
}

TEST_F(MediaPlayerTest, OpenFailuresRaiseTheMciTextAndKeepTheNumber)
{
    char Other[8];
    // A second alias opens drive D first without sharing, so the player's open fails with
    // MCIERR_MUST_USE_SHAREABLE.
    ASSERT_EQ(mciSendStringA("open D: type cdaudio alias other wait", Other, sizeof Other, 0), 0u);
    try {
        Player->Open();
        ADD_FAILURE() << "opened a drive held by another device";
    } catch (const EMCIDeviceError& E) {
        EXPECT_EQ(Player->Error(), MCIERR_MUST_USE_SHAREABLE);
        EXPECT_EQ(E.Message(), Player->ErrorMessage());
        EXPECT_EQ(E.Message(), MciErrorText(MCIERR_MUST_USE_SHAREABLE));
    }
    // A failed open leaves no device ID; the other alias is closed so the drive is free again.
    EXPECT_EQ(Player->DeviceID(), 0u);
    mciSendStringA("close other", nullptr, 0, 0);
}

TEST_F(MediaPlayerTest, CommandsOnAClosedDeviceRaise)
{
    // Each command, Close included, raises No MCI device open while no device is open.
    const std::function<void()> Commands[] = {
        [&] { Player->Play(); },   [&] { Player->Stop(); },         [&] { Player->Pause(); },
        [&] { Player->Next(); },   [&] { Player->Previous(); },     [&] { Player->Eject(); },
        [&] { Player->Tracks(); }, [&] { Player->SetPosition(0); }, [&] { Player->Close(); },
    };
    for (const auto& Command : Commands) {
        try {
            Command();
            ADD_FAILURE() << "no exception";
        } catch (const EMCIDeviceError& E) {
            EXPECT_EQ(E.Message(), "No MCI device open");
        }
    }
    // Mode and track positions ask without the test.
    EXPECT_EQ(Player->Mode(), mpNotReady);
    EXPECT_EQ(Player->TrackPosition(1), 0u);
}

TEST_F(MediaPlayerTest, TracksIsZeroWithoutAskingAfterAFailedCommand)
{
    Player->Open();
    // A failed command leaves Tracks answering 0 without asking the device, so the error stays;
    // after Mode has asked the device, Tracks reads 3 again.
    Player->TrackLength(9); // no such track
    EXPECT_NE(Player->Error(), 0u);
    EXPECT_EQ(Player->Tracks(), 0u);
    EXPECT_NE(Player->Error(), 0u); // not asked, so still the old failure
    Player->Mode();
    EXPECT_EQ(Player->Tracks(), 3u);
}

TEST_F(MediaPlayerTest, PreviousGoesBackATrackOnlyWithinTheFirstSecond)
{
    Player->Open();
    // Within a track's first second, Previous goes to the track before, so 40 frames into track 3
    // gives track 2's start. Later in a track it goes to that track's own start, and track 1 goes
    // to its own start either way.
    const struct {
        uint32_t From;
        uint32_t Expected;
    } Cases[] = {
        {Tmsf(3, 0, 0, 40), Tmsf(2, 0, 0, 0)},
        {Tmsf(3, 0, 2, 0), Tmsf(3, 0, 0, 0)},
        {Tmsf(1, 0, 0, 10), Tmsf(1, 0, 0, 0)},
        {Tmsf(1, 0, 3, 0), Tmsf(1, 0, 0, 0)},
    };
    for (const auto& Case : Cases) {
        Player->SetPosition(Case.From);
        Player->Previous();
        EXPECT_EQ(Player->Position(), Case.Expected) << std::hex << Case.From;
    }
}

TEST_F(MediaPlayerTest, NextGoesToTheNextTrackAndKeepsPlaying)
{
    Player->Open();
    Player->SetPosition(Tmsf(1, 0, 1, 0));
    Player->Play();
    // Next during play moves to track 2, and the play goes on.
    Player->Next();
    EXPECT_EQ(Player->Mode(), mpPlaying);
    EXPECT_EQ(MCI_TMSF_TRACK(Player->Position()), 2);
    Player->Stop();
    Player->SetPosition(Tmsf(3, 0, 1, 0));
    Player->Next(); // the last track: nothing further
    EXPECT_EQ(Player->Position(), Tmsf(3, 0, 1, 0));
}

TEST_F(MediaPlayerTest, StopLeavesTheDeviceAtItsStart)
{
    Player->Open();
    Player->SetPosition(Tmsf(2, 0, 3, 0));
    Player->Play();
    clock.Advance(1000);
    Player->Stop();
    EXPECT_EQ(Player->Mode(), mpStopped);
    // Stop returns the position to the device's start, not to where the play was after the clock
    // advanced.
    EXPECT_EQ(Player->Position(), Player->Start());
}

TEST_F(MediaPlayerTest, FromAndToAreTakenByOnePlayAndTheEndIsNotified)
{
    Player->Open();
    int Notices = 0;
    Player->OnNotify = [&](TObject*) { ++Notices; };
    Player->SetTimeFormat(tfMilliseconds);
    const uint32_t Start2 = Player->TrackPosition(2);
    // From and To are in milliseconds here and span exactly track 2.
    Player->SetFrom(Start2);
    Player->SetTo(Start2 + Player->TrackLength(2));
    Player->Play();
    EXPECT_EQ(Player->Mode(), mpPlaying);
    RunUntil([&] { return Notices == 1; });
    EXPECT_EQ(Player->NotifyValue(), nvSuccessful);
    EXPECT_EQ(Player->Mode(), mpStopped);
    // The notify comes once the play reaches To, and the device stops there.
    EXPECT_EQ(Player->Position(), Start2 + Player->TrackLength(2));

    // No From or To left: this one plays on to the disc's end.
    Player->Play();
    RunUntil([&] { return Notices == 2; });
    EXPECT_EQ(Player->NotifyValue(), nvSuccessful);
    EXPECT_EQ(Player->Position(), Player->TrackPosition(3) + Player->TrackLength(3));
}

TEST_F(MediaPlayerTest, APlayEndedEarlyIsNotifiedSoAndPauseResumes)
{
    Player->Open();
    std::vector<TMPNotifyValues> Values;
    Player->OnNotify = [&](TObject*) { Values.push_back(Player->NotifyValue()); };
    Player->Play();
    Player->SetPosition(Tmsf(3, 0, 0, 0)); // a seek without notify aborts the play
    Player->Play();
    Player->SetFrom(Player->TrackPosition(3));
    Player->Play(); // a command with notify supersedes it
    Player->SetNotify(true);
    Player->Pause();
    // Four results in order. The first play is aborted by the seek without notify, and the second
    // is superseded by the play with notify. That third play is aborted by the Pause with notify,
    // and the pause itself succeeds.
    RunUntil([&] { return Values.size() == 4; });
    EXPECT_EQ(Values, (std::vector<TMPNotifyValues>{nvAborted, nvSuperseded, nvAborted, nvSuccessful}));
    EXPECT_EQ(Player->Mode(), mpPaused);
    // A second Pause while paused resumes play.
    Player->Pause();
    EXPECT_EQ(Player->Mode(), mpPlaying);
}

TEST_F(MediaPlayerTest, AButtonRunsItsCommandBetweenTheTwoEvents)
{
    Player->Open();
    std::vector<std::string> Log;
    bool Allow = true;
    Player->OnClick = [&](TObject*, TMPBtnType Button, bool& DoDefault) {
        Log.push_back("click " + std::to_string(Button));
        DoDefault = Allow;
    };
    Player->OnPostClick = [&](TObject*, TMPBtnType Button) { Log.push_back("post " + std::to_string(Button)); };
    // The control is split into kButtonCount equal cells, so the middle of cell n hits button n: 0
    // is play, 2 is stop and 7 is record.
    const int32_t Cell = Player->Width() / kButtonCount;

    Click(Cell / 2); // play
    EXPECT_EQ(Log, (std::vector<std::string>{"click 0", "post 0"}));
    EXPECT_EQ(Player->Mode(), mpPlaying);
    // While playing, Play is disabled and Pause and Stop are enabled.
    EXPECT_EQ(Player->EnabledButtons() & (ButtonBit(btPlay) | ButtonBit(btPause) | ButtonBit(btStop)),
              ButtonBit(btPause) | ButtonBit(btStop));

    Allow = false;
    Log.clear();
    Click(Cell * 2 + Cell / 2); // stop, refused by the handler
    // With DoDefault false the command is skipped, but OnPostClick still fires.
    EXPECT_EQ(Log, (std::vector<std::string>{"click 2", "post 2"}));
    EXPECT_EQ(Player->Mode(), mpPlaying);

    // A disabled button does nothing.
    Log.clear();
    Click(Cell * 7 + Cell / 2); // record
    // Record is disabled because the device can't record, so neither event fires.
    EXPECT_TRUE(Log.empty());
}

TEST_F(MediaPlayerTest, TheDiscKeyIsTheSumOfTheTrackLengthsInMilliseconds)
{
    // On a closed device the key is 0.
    EXPECT_EQ(ComputeDiscKey(*Player), 0); // closed: not ready
    Player->Open();
    // 4 and 6 seconds, and 12 less the frame before the lead-out.
    EXPECT_EQ(ComputeDiscKey(*Player), 4000 + 6000 + 11986);
    // Computing the key leaves the device in TMSF.
    EXPECT_EQ(Player->TimeFormat(), tfTMSF);
}

TEST_F(MediaPlayerTest, EveryButtonHasItsThreeBitmaps)
{
    // Each of the nine buttons needs a bitmap resource named kind_button for each of the kinds EN,
    // DI and CL.
    for (const char* Kind : {"EN", "DI", "CL"}) {
        for (const char* Button :
             {"MPPLAY", "MPPAUSE", "MPSTOP", "MPNEXT", "MPPREV", "MPSTEP", "MPBACK", "MPRECORD", "MPEJECT"}) {
            const std::string Name = std::string(Kind) + "_" + Button;
            EXPECT_NE(FindResourceA(HInstance, Name, RT_BITMAP), 0u) << Name;
        }
    }
}

} // namespace
