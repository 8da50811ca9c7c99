// A disc read once into a value: its key, section, track count, table of
// contents and CDDB id, and whether the drive still holds it later.
#include "cdcommon/DiscIdentity.h"

#include "cdcommon/Mplayer_TQ_Win32.h"
#include "tests/player/PlayerFixture.h"

namespace {

class DiscIdentityTest : public PlayerTest {
protected:
    // Each test starts with the fixture's default disc inserted and a player for its drive, still
    // closed.
    DiscIdentityTest()
    {
        Insert();
        Player = NewDrivePlayer(Host);
    }

    TForm Host{nullptr};
    TQuenmarkMediaPlayer* Player = nullptr;
};

// Tracks of 4, 6 and 12 seconds from 00:02:00: starts 150, 450 and 900, the
// lead-out at 1800.
TEST_F(DiscIdentityTest, TheDiscInTheDriveIsReadWhole)
{
    Player->Open();
    Player->SetTimeFormat(tfMilliseconds);
    const TDiscIdentity Disc = ReadDiscIdentity(*Player);
    // The last track is 12 seconds less one frame, a seventy-fifth of a second, cut to whole
    // milliseconds.
    EXPECT_EQ(Disc.Key, 4000 + 6000 + 11986);
    EXPECT_EQ(Disc.Section(), "CD21986");
    EXPECT_EQ(Disc.Tracks, 3u);
    EXPECT_EQ(Disc.TableOfContents, (TCDDBDisc{{150, 450, 900}, 1800}));
    ASSERT_TRUE(Disc.CDDBId);
    EXPECT_EQ(CDDBDiscIdText(*Disc.CDDBId), "0b001603");
    // The CDDB table is the stored member itself, not a copy.
    EXPECT_EQ(&Disc.CDDBTableOfContents(), &Disc.TableOfContents);
    EXPECT_EQ(Player->TimeFormat(), tfMilliseconds) << "the device's time format is put back";
}

TEST_F(DiscIdentityTest, WithoutADiscTheValueIsNoUsableDisc)
{
    const auto Check = [](const TDiscIdentity& Disc, const char* Name) {
        EXPECT_FALSE(Disc.Usable()) << Name;
        EXPECT_EQ(Disc.Section(), "CD0") << Name;
        EXPECT_EQ(Disc.Tracks, 0u) << Name;
        EXPECT_FALSE(Disc.CDDBId) << Name;
        // Without a disc, asking for the CDDB table raises instead of returning an empty one.
        EXPECT_THROW(Disc.CDDBTableOfContents(), ECDDBTableOfContents) << Name;
    };
    Check(TDiscIdentity{}, "a value made empty");
    Check(ReadDiscIdentity(*Player), "a closed device");
    Player->Open();
    EjectDisc('D');
    Check(ReadDiscIdentity(*Player), "an empty drive");
}

TEST_F(DiscIdentityTest, TheDriveStillHoldsTheDiscUntilItIsChanged)
{
    Player->Open();
    const TDiscIdentity Disc = ReadDiscIdentity(*Player);
    EXPECT_TRUE(DiscStillIn(*Player, Disc));
    EXPECT_FALSE(DiscStillIn(*Player, TDiscIdentity{})) << "no usable disc is never held";
    const struct {
        const char* Name;
        std::function<void()> Change;
    } Cases[] = {
        {"ejected", [&] { EjectDisc('D'); }},
        {"another disc",
         [&] {
             Insert('D', {300, 600, 900});
         }},
        {"the same key in other tracks",
         [&] {
             // Lengths in frames: 750 + 900 totals the 1650 frames of the default 300 + 450 + 900,
             // so only the track layout differs, yet the disc still counts as changed.
             Insert('D', {300 + 450, 900});
         }},
    };
    // Each case reinserts the default disc and reopens the device, checks that the disc is held
    // again, then changes the drive.
    for (const auto& Case : Cases) {
        Insert();
        Player->Close();
        Player->Open();
        ASSERT_TRUE(DiscStillIn(*Player, Disc)) << Case.Name;
        Case.Change();
        EXPECT_FALSE(DiscStillIn(*Player, Disc)) << Case.Name;
    }
}

} // namespace
