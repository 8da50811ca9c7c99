// A disc that neither "Velmorin.ini" nor "CDPLAYER.INI" knows goes to the
// lookup form as soon as the main window loads it; a search there against the
// project's CDDB test server stores the entry, and the main window shows it.
#include "tests/player/MainWindowFixture.h"

#include "cdcommon/DiscDatabase.h"
#include "cdcommon/Mplayer_TQ_Win32.h"
#include "cdcommon/Mscdsn.h"
#include "controls/RHTabBox.h"
#include "lookup/HttpProt.h"
#include "platform/classes/controls/Edit.h"
#include "tests/lookup/ProgramVersionScope.h"
#include "tools/CDDBTestServer/CDDBTestServer.h"

#include <fstream>

namespace {

// The CDDB id of the player's default disc.
constexpr char kDiscId[] = "0b001603";

class NewDiscLookupTest : public MainWindowTest {
protected:
    std::string Section() const { return DiscSectionName(kDiscKey); }
    bool LookupShown() const { return CDDBpostFrm && CDDBpostFrm->Visible(); }

    // The hello names the program's version, which start-up reads.
    ProgramVersionScope version{"2.0"};
    TCDDBTestServer server{
        {{"rock", kDiscId, {"DTITLE=Quenmark Trio / Night Drive", "TTITLE0=Dusk", "TTITLE1=Tunnel"}}}};
};

TEST_F(NewDiscLookupTest, ANewDiscIsLookedUpAndShownAfterTheSearch)
{
    Insert();
    Tick();
    TCDMainFrm& W = Window();
    ASSERT_TRUE(LookupShown()) << "shown without waiting, by the first tick";
    EXPECT_EQ(CDDBpostFrm->FDisc.Section(), Section());
    EXPECT_EQ(CDDBpostFrm->FMediaPlayer, W.MediaPlayer1);
    EXPECT_TRUE(CDDBpostFrm->Active());
    EXPECT_EQ(W.ArtistNameEB->Text(), "unknown artist") << "the default entry is there meanwhile";
    EXPECT_TRUE(server.Requests().empty()) << "nothing is looked up before Search";

    // A wait for the server's reply would jump the manual clock to a
    // time-out at once.
    CDDBpostFrm->HttpCli1->Timeout = 0;
    CDDBpostFrm->HttpCli1->RequestTimeLimit = 0;
    CDDBpostFrm->Addresses.DefaultCDDBSite = server.Url();
    CDDBpostFrm->SendButtonClick(nullptr);
    EXPECT_EQ(server.Connections(), 2) << CDDBpostFrm->DisplayMemo->Lines()->Text();
    EXPECT_FALSE(LookupShown());
    RunUntil([&] { return W.TitleNameEB->Text() == "Night Drive"; });
    EXPECT_EQ(W.ArtistNameEB->Text(), "Quenmark Trio");
    ASSERT_EQ(W.TrackNameTCB->Items()->Count(), 3);
    EXPECT_EQ(W.TrackNameTCB->Items()->Strings(0), "1\tDusk");
    EXPECT_EQ(W.TrackNameTCB->Items()->Strings(1), "2\tTunnel");
    EXPECT_EQ(W.TrackNameTCB->Items()->Strings(2), "3\tTrack 3");
    EXPECT_EQ(Read(Section(), "Genre"), "rock");

    // Known now: loading the disc again opens nothing.
    W.SyncDiscData(false);
    EXPECT_FALSE(LookupShown());
}

TEST_F(NewDiscLookupTest, AnotherNewDiscTakesTheShownFormOver)
{
    Insert();
    Tick();
    ASSERT_TRUE(LookupShown());
    TCDDBpostFrm* Form = CDDBpostFrm;
    // Tracks of 4, 8 and 12 seconds: another disc key.
    Insert('D', {300, 600, 900});
    Window().AudioCDEvents1AfterArrival(nullptr, 'D');
    EXPECT_EQ(CDDBpostFrm, Form) << "one form, made on first need";
    EXPECT_TRUE(LookupShown());
    EXPECT_NE(Form->FDisc.Section(), Section());
    EXPECT_EQ(Form->FDisc, ReadDiscIdentity(*Window().MediaPlayer1));
    EXPECT_EQ(Read(Form->FDisc.Section(), "Artist"), "unknown artist");
}

// The lookup form freed (as the application frees its forms at its end)
// takes its global with it, so the next new disc gets a form made anew
// instead of the freed one.
TEST_F(NewDiscLookupTest, AFreedLookupFormIsMadeAnewForTheNextNewDisc)
{
    Insert();
    Tick();
    ASSERT_TRUE(LookupShown());
    delete CDDBpostFrm;
    EXPECT_EQ(CDDBpostFrm, nullptr);
    Insert('D', {300, 600, 900});
    Window().AudioCDEvents1AfterArrival(nullptr, 'D');
    ASSERT_TRUE(LookupShown());
    EXPECT_EQ(CDDBpostFrm->FDisc, ReadDiscIdentity(*Window().MediaPlayer1));
}

TEST_F(NewDiscLookupTest, AKnownDiscOpensNoLookup)
{
    Insert();
    {
        TIniFile Ini(kVelmorinIni);
        Ini.WriteString(Section(), "Side1Tracks", "1, 2");
        Ini.WriteString(Section(), "Artist", "Known");
    }
    Tick();
    EXPECT_FALSE(LookupShown());
    EXPECT_EQ(Window().ArtistNameEB->Text(), "Known");
}

TEST_F(NewDiscLookupTest, ADiscThatTheSystemCDPlayerKnowsOpensNoLookupEvenWhenItsImportIsDeclined)
{
    Insert();
    const std::string Serial = ReadDiscSerial("D:");
    ASSERT_FALSE(Serial.empty());
    std::ofstream(machine.DriveC() / "WINDOWS" / kCDPlayerIni, std::ios::binary)
        << "[" << Serial << "]\r\ntitle=From the CD player\r\n";
    // Its import is offered instead; declined, the disc gets the default
    // entry and still no lookup.
    user.Answer("Import Data", "Import CD data from CDPlayer (CDPLAYER.INI)?", mrNo);
    Tick();
    EXPECT_FALSE(LookupShown());
    EXPECT_TRUE(server.Requests().empty());
}

} // namespace
