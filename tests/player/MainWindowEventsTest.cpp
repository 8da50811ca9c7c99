// The main window's CD events and Audio CD options: discs inserted and taken
// out by velmachine in another process, the import of new discs and of the
// "Import" menu from the system CD player's CDPLAYER.INI, and the autorun
// switches of the stored form, its first tick and its end.
#include "tests/player/MainWindowFixture.h"

#include "cdcommon/Mplayer_TQ_Win32.h"
#include "cdcommon/Mscdsn.h"
#include "lookup/cddbpost.h"
#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/Menus.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/controls/Timer.h"
#include "platform/classes/core/Registry.h"
#include "platform/rtl/FileNames.h"
#include "platform/win/kernel/FileHandles.h"
#include "platform/win/mm/CdDrawer.h"
#include "platform/win/user/MessageQueue.h"
#include "player/AudioCDEvents.h"
#include "player/AudioCDPlayCommand.h"
#include "player/importform.h"
#include "tests/player/AutoRunRegistry.h"
#include "tests/support/Eventually.h"
#include "tests/support/Velmachine.h"

#include "controls/RHTabBox.h"

#include <array>
#include <chrono>
#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The exact prompt the scripted user waits for. If the window's wording changes, user.Answer and
// user.Work no longer match the question, and every import test here fails.
constexpr char kImportQuestion[] = "Import CD data from CDPlayer (CDPLAYER.INI)?";
// The settings section of the default disc is "CD" plus kDiscKey (4000 + 6000 + 11986 = 21986), so
// "CD21986". Every Read in this file looks under it, whichever disc is in the drive.
const std::string kSection = "CD" + std::to_string(kDiscKey);

// Adds a CDPLAYER.INI writer and a track-list reader to the main window fixture. The machine
// defaults to one CD-ROM drive, D:.
class MainWindowEventsTest : public MainWindowTest {
protected:
    explicit MainWindowEventsTest(const char* MachineIni = kOneDrive) : MainWindowTest(MachineIni) {}

    // The disc's entry in CDPLAYER.INI, under the serial of the disc in D:.
    void WriteCDPlayerEntry() { WriteCDPlayerEntry(ReadDiscSerial("D:")); }
    // Overwrites CDPLAYER.INI in the machine's C:\WINDOWS with a single section named by Serial,
    // holding artist, title, three track names and the order "2 0 1". Binary mode keeps the CRLF
    // endings exactly as written. A Serial that differs from the disc's leaves the disc unknown to
    // the file.
    void WriteCDPlayerEntry(const std::string& Serial)
    {
        std::ofstream(machine.DriveC() / "WINDOWS" / "CDPLAYER.INI", std::ios::binary)
            << "[" << Serial << "]\r\nEntryType=1\r\nartist=The Fjords\r\ntitle=Low Tide\r\n"
            << "numtracks=3\r\n0=Ebb\r\n1=Flow\r\n2=Slack Water\r\norder=2 0 1\r\n";
    }

    // Copies TrackNameTCB's item strings in list order. Each item is a number, a tab and a name,
    // as kImportedItems and kDefaultItems show.
    std::vector<std::string> TrackItems()
    {
        std::vector<std::string> Items;
        for (int32_t I = 0; I < Window().TrackNameTCB->Items()->Count(); ++I)
            Items.push_back(Window().TrackNameTCB->Items()->Strings(I));
        return Items;
    }
};

// Rows after an import: the numbers run 1 to 3, while the names come from the INI keys 0, 1 and 2.
const std::vector<std::string> kImportedItems = {"1\tEbb", "2\tFlow", "3\tSlack Water"};
// Rows of a disc given the default entry: "Track n" for each of its three tracks.
const std::vector<std::string> kDefaultItems = {"1\tTrack 1", "2\tTrack 2", "3\tTrack 3"};

} // namespace

// ----------------------------------------------------------- arrival, removal

namespace {

// Runs on two CD-ROM drives, D: and E:. Discs are inserted and ejected by a separate velmachine
// process, so the window learns of them only through the messages it dispatches.
class BroadcastEventsTest : public MainWindowEventsTest {
protected:
    BroadcastEventsTest() : MainWindowEventsTest(kTwoDrives) {}

    // Handles messages, the clock standing, until Condition holds; false
    // after ten seconds of real time.
    static bool HandleUntil(const std::function<bool()>& Condition)
    {
        // Polls Condition every 2 ms and dispatches waiting messages between polls. It gives up
        // after 10 s of real time, because the clock standing means simulated time never runs out.
        return Eventually(Condition, std::chrono::seconds(10), std::chrono::milliseconds(2), DispatchWaitingMessages);
    }
};

} // namespace

TEST_F(BroadcastEventsTest, DiscsInsertedAndTakenOutByAnotherProcessReachTheWindow)
{
    TCDMainFrm& W = Window();
    // Hiding makes the first tick leave its wait for a disc at once. The tick then opens D:, which
    // the assertion below confirms.
    W.Hide();
    Tick();
    ASSERT_EQ(W.MediaPlayer1->FileName(), "D:");
    std::vector<char> Arrived;
    // The old handler is wrapped, not replaced. The window's own arrival code must still run so
    // the readout and timer change. Arrived records each letter before that code runs.
    const TDeviceChangeEvent Handler = W.AudioCDEvents1->AfterArrival;
    W.AudioCDEvents1->AfterArrival = [&](TObject* Sender, char Drive) {
        Arrived.push_back(Drive);
        Handler(Sender, Drive);
    };
    // The timer starts off, so any change to Enabled comes from the events. E: leaves it off, D:'s
    // arrival turns it on, and the eject turns it off again.
    W.UpDateTmr->SetEnabled(false);
    // A three-track image with the default disc's lengths, so once it is in D: the readout shows
    // track 1 at 00:00.
    const fs::path Image = MakeDiscImage(machine.Folder() / "discs", {300, 450, 900});

    // The other process puts the disc into E:, which the window did not open, so the readout must
    // stay " No Disc!".
    ASSERT_EQ(RunVelmachine("insert E: \"" + Image.string() + "\""), 0u);
    ASSERT_TRUE(HandleUntil([&] { return !Arrived.empty(); }));
    EXPECT_EQ(W.TrkInfo->Caption(), " No Disc!") << "another drive's disc";
    EXPECT_FALSE(W.UpDateTmr->Enabled());

    ASSERT_EQ(RunVelmachine("insert D: \"" + Image.string() + "\""), 0u);
    // Waits on the readout rather than on Arrived, because Arrived gets the drive before the
    // window's handler has loaded the disc.
    ASSERT_TRUE(HandleUntil([&] { return W.TrkInfo->Caption() == " [01] 00:00 "; }));
    EXPECT_EQ(Arrived, (std::vector<char>{'E', 'D'}));
    EXPECT_EQ(W.ArtistNameEB->Text(), "unknown artist");
    EXPECT_TRUE(W.UpDateTmr->Enabled());

    ASSERT_EQ(RunVelmachine("eject D:"), 0u);
    ASSERT_TRUE(HandleUntil([&] { return W.TrkInfo->Caption() == " No Disc!"; }));
    EXPECT_FALSE(W.UpDateTmr->Enabled());
}

TEST_F(MainWindowEventsTest, DiscsComingAndGoingBeforeTheFirstTickAreLeftToIt)
{
    TCDMainFrm& W = Window();
    // As the program block leaves it: shown, the timer on, its first tick due.
    W.UpDateTmr->SetEnabled(true);
    Insert();
    EjectDisc('D');
    Insert();
    // Ten rounds of draining the queue, so messages posted while others are handled are dispatched
    // too. None of them may do the first tick's work.
    for (int I = 0; I < 10; ++I) {
        MSG Msg;
        while (PeekMessageA(&Msg, 0, 0, 0, PM_REMOVE))
            DispatchMessageA(&Msg);
    }
    // The tag is still kDeviceFirstTick: none of the insert or eject events opened the device
    // ahead of the tick.
    EXPECT_EQ(W.MediaPlayer1->Tag(), kDeviceFirstTick);
    EXPECT_TRUE(W.UpDateTmr->Enabled()) << "the first tick still comes";
    // Hidden so the tick does not wait in the no-disc loop. It finds the reinserted disc and loads
    // it.
    W.Hide();
    Tick();
    EXPECT_EQ(W.TrkInfo->Caption(), " [01] 00:00 ");
}

namespace {

// Each test runs once per machine description given in the instantiation below.
class HandOverEventsTest : public MainWindowEventsTest, public ::testing::WithParamInterface<const char*> {
protected:
    HandOverEventsTest() : MainWindowEventsTest(GetParam()) {}
};

} // namespace

TEST_P(HandOverEventsTest, WhileTheDiscIsHandedOverItsEventsChangeNothing)
{
    Insert();
    TCDMainFrm& W = Window();
    W.Hide();
    Tick();
    // Hands the drive over with the text the readout shows meanwhile. Until TakeCdBack, the
    // removal and arrival must leave the device, the readout and the timer as they are.
    W.HandCdOver("CD \xbb .WAV");
    // Dispatches everything waiting, so both events have been handled before the checks.
    const auto Handle = [] {
        MSG Msg;
        while (PeekMessageA(&Msg, 0, 0, 0, PM_REMOVE))
            DispatchMessageA(&Msg);
    };
    // (On NT clearing the display opens the device again: the disc test does.)
    const MCIDEVICEID Handed = W.MediaPlayer1->DeviceID();
    EjectDisc('D');
    Handle();
    Insert();
    Handle();
    // The same device id shows that neither event closed and reopened the device.
    EXPECT_EQ(W.MediaPlayer1->DeviceID(), Handed) << "no event opens the device";
    EXPECT_EQ(W.TrkInfo->Caption(), "CD \xbb .WAV");
    EXPECT_FALSE(W.UpDateTmr->Enabled());
    // Taking the drive back loads the reinserted disc, so the readout returns to track 1.
    W.TakeCdBack();
    EXPECT_EQ(W.TrkInfo->Caption(), " [01] 00:00 ");
}

// The default one-drive machine and a Windows NT machine with the same three drives.
INSTANTIATE_TEST_SUITE_P(BothKinds, HandOverEventsTest,
                         ::testing::Values(kOneDrive,
                                           "[Machine]\r\nPlatform=Windows NT\r\n[Drives]\r\n"
                                           "C=fixed,drives/c\r\nD=cdrom\r\nZ=fixed,/\r\n"));

// -------------------------------------------------------------- the import

TEST_F(MainWindowEventsTest, ANewDiscThatCDPlayerIniKnowsIsImportedOnYes)
{
    Insert();
    // The entry is written after the insert and before the window's first tick, so that tick finds
    // a new disc that CDPLAYER.INI knows and asks the question.
    WriteCDPlayerEntry();
    user.Answer("Import Data", kImportQuestion, mrYes);
    TCDMainFrm& W = Window();
    W.Hide();
    Tick();
    EXPECT_EQ(W.ArtistNameEB->Text(), "The Fjords");
    EXPECT_EQ(W.TitleNameEB->Text(), "Low Tide");
    EXPECT_EQ(TrackItems(), kImportedItems);
    // The INI order "2 0 1" becomes PlayOrder, and the serial read from D: becomes CDASN.
    EXPECT_EQ(Read(kSection, "PlayOrder"), "2 0 1");
    EXPECT_EQ(Read(kSection, "CDASN"), ReadDiscSerial("D:"));
    // The default tape plan is still written next to the imported names.
    EXPECT_EQ(Read(kSection, "TapeSize"), "60 minutes");
    EXPECT_EQ(Read(kSection, "Side1Tracks"), "1, 2, 3");
    // An empty string, not "(none)", shows the Optimize key exists with no value.
    EXPECT_EQ(Read(kSection, "Optimize"), "");
    EXPECT_TRUE(W.ImportfromCDPLAYERINI1->Enabled());
    // No lookup form is opened after a successful import.
    EXPECT_EQ(CDDBpostFrm, nullptr);
}

TEST_F(MainWindowEventsTest, ANewDiscChangedUnderTheImportQuestionIsLeftAloneAndTheOtherLoaded)
{
    Insert();
    WriteCDPlayerEntry();
    TCDMainFrm& W = Window();
    W.Hide();
    // While the question is up, D:'s disc is swapped for another. The window's removal and arrival
    // handlers are called directly before Yes is chosen.
    user.Work("Import Data", kImportQuestion, [this, &W](TCustomForm& Form) {
        EjectDisc('D');
        W.CDEvents1AfterRemove(nullptr, 'D');
        // Four tracks, so its key and section differ from the first disc's, and CDPLAYER.INI has
        // no entry for it.
        Insert('D', {300, 450, 900, 600});
        W.AudioCDEvents1AfterArrival(nullptr, 'D');
        Form.SetModalResult(mrYes);
    });
    Tick();
    // "(none)" means the key is missing, so the Yes answer was not applied to the section of the
    // disc that was taken out.
    EXPECT_EQ(Read(kSection, "CDASN"), "(none)") << "nothing written for the disc taken out";
    EXPECT_EQ(W.ArtistNameEB->Text(), "unknown artist") << "the disc put in is loaded";
    EXPECT_EQ(TrackItems().size(), 4u);
    // Only the first disc's question is shown. The second disc is not in the INI, so it gets the
    // lookup form instead.
    EXPECT_EQ(user.Shown().size(), 1u) << "the new disc is not in CDPLAYER.INI";
    ASSERT_NE(CDDBpostFrm, nullptr);
    EXPECT_TRUE(CDDBpostFrm->Visible());
}

TEST_F(MainWindowEventsTest, ANewDiscGetsTheDefaultEntryWithItsSerialOnNoOrWhenUnknown)
{
    // One round has an entry that is declined with No; the other has no entry at all. Both must
    // leave the same default entry.
    for (const bool Known : {true, false}) {
        Insert();
        // Removing the settings file makes the disc new again in each round.
        fs::remove(machine.DriveC() / "WINDOWS" / "Velmorin.ini");
        if (Known) {
            WriteCDPlayerEntry();
            user.Answer("Import Data", kImportQuestion, mrNo);
        }
        TCDMainFrm& W = Window();
        W.Hide();
        Tick();
        EXPECT_EQ(W.ArtistNameEB->Text(), "unknown artist") << Known;
        EXPECT_EQ(TrackItems(), kDefaultItems) << Known;
        EXPECT_EQ(Read(kSection, "CDASN"), ReadDiscSerial("D:")) << Known;
        // Rules out both sides being empty: a serial really is stored.
        EXPECT_NE(Read(kSection, "CDASN"), "") << Known;
        EXPECT_EQ(Read(kSection, "PlayOrder"), "(none)") << Known;
        // Deleting the window lets the next round's Window() make a fresh one with its first tick
        // due. Removing CDPLAYER.INI leaves the second round with no entry.
        delete CDMainFrm;
        fs::remove(machine.DriveC() / "WINDOWS" / "CDPLAYER.INI");
    }
}

namespace {

class NTImportTest : public MainWindowEventsTest {
protected:
    NTImportTest()
        : MainWindowEventsTest(
              "[Machine]\r\nPlatform=Windows NT\r\n[Drives]\r\nC=fixed,drives/c\r\nD=cdrom\r\nZ=fixed,/\r\n")
    {
    }

    // The serial in the header of the disc's first track file, read past
    // the platform test.
    static std::string TrackFileSerial()
    {
        // Reads the header straight from the track file. If the file does not open or the whole
        // header cannot be read, the result is "".
        const HANDLE File = CreateFileA("D:\\Track01.cda", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
        std::array<uint8_t, kCdaHeaderSize> Header{};
        DWORD Read = 0;
        const bool Whole = File != INVALID_HANDLE_VALUE &&
            ReadFile(File, Header.data(), DWORD(Header.size()), &Read, nullptr) && Read == Header.size();
        if (File != INVALID_HANDLE_VALUE)
            CloseHandle(File);
        // CdaHeaderSerial gives an optional. A short read, or a header without a serial, ends in
        // "".
        const auto Serial = Whole ? CdaHeaderSerial(Header) : std::nullopt;
        return Serial ? DiscSerialText(*Serial) : "";
    }
};

} // namespace

TEST_F(NTImportTest, ADiscIsNeverOfferedForImportOutsideTheWindows95Family)
{
    Insert();
    const std::string Serial = TrackFileSerial();
    // Ensures the entry written next really matches the disc. The missing question can then only
    // come from the platform, not from an unknown serial.
    ASSERT_NE(Serial, "");
    WriteCDPlayerEntry(Serial);
    TCDMainFrm& W = Window();
    W.Hide();
    Tick();
    EXPECT_EQ(user.Shown(), std::vector<std::string>{}) << "no import question";
    EXPECT_EQ(W.ArtistNameEB->Text(), "unknown artist");
    // Empty rather than "(none)": the key is written, but holds no serial.
    EXPECT_EQ(Read(kSection, "CDASN"), "") << "no serial outside the Windows 95 family";
    // On this platform the menu item skips the import form and opens the lookup.
    W.ImportfromCDPLAYERINI1Click(nullptr);
    EXPECT_EQ(user.Shown(), std::vector<std::string>{}) << "no import form";
    ASSERT_NE(CDDBpostFrm, nullptr);
    EXPECT_TRUE(CDDBpostFrm->Visible()) << "the lookup instead";
}

namespace {

class ImportMenuTest : public MainWindowEventsTest {
protected:
    // The window with a disc in the database as a new disc left it, which
    // CDPLAYER.INI then knows; the lookup form that the new disc opened is
    // closed.
    TCDMainFrm& Started()
    {
        // Inserts before the first tick with no CDPLAYER.INI present. The new disc therefore gets
        // the default entry and the lookup form, which is closed. Only then is the entry written.
        Insert();
        TCDMainFrm& W = Window();
        W.Hide();
        Tick();
        if (CDDBpostFrm)
            CDDBpostFrm->Close();
        WriteCDPlayerEntry();
        return W;
    }
    static bool LookupShown() { return CDDBpostFrm && CDDBpostFrm->Visible(); }

    // The user picks the item of the import form and presses the button.
    void Choose(int32_t Item, const char* Button)
    {
        // Scripts the next "Import CD Data" form: select Item in the group, then click Button.
        // Item 0 is CDPlayer.ini and item 1 the CDDB entry, per the list checked in the form test.
        user.Work("Import CD Data", "", [Item, Button](TCustomForm& Form) {
            static_cast<TImportFrm&>(Form).ImportGBox->SetItemIndex(Item);
            TScriptedUser::ClickControl(Form, Button);
        });
    }
};

} // namespace

TEST_F(ImportMenuTest, CDPlayerIniChosenImportsAndShowsTheDiscAgain)
{
    TCDMainFrm& W = Started();
    Choose(0, "OKBtn");
    // The completion notice that follows a successful import is answered in advance.
    user.Answer(Application->Title(), "CDPlayer.INI import complete.", mrOk);
    W.ImportfromCDPLAYERINI1Click(nullptr);
    EXPECT_EQ(W.ArtistNameEB->Text(), "The Fjords") << "the disc is loaded again";
    EXPECT_EQ(TrackItems(), kImportedItems);
    EXPECT_EQ(Read(kSection, "Title"), "Low Tide");
    EXPECT_EQ(Read(kSection, "PlayOrder"), "2 0 1");
    // The import replaces names and order but keeps the tape plan written earlier.
    EXPECT_EQ(Read(kSection, "TapeSize"), "60 minutes") << "the plan stays";
    EXPECT_FALSE(LookupShown());
}

TEST_F(ImportMenuTest, TheOtherChoiceOrAnUnknownDiscOpensTheLookupAndAbortDoesNothing)
{
    TCDMainFrm& W = Started();
    // Abort must neither import nor open the lookup.
    Choose(0, "AbortBtn");
    W.ImportfromCDPLAYERINI1Click(nullptr);
    EXPECT_FALSE(LookupShown());
    EXPECT_EQ(W.ArtistNameEB->Text(), "unknown artist");

    // Choosing the database opens the lookup for the current disc's section and changes no names.
    Choose(1, "OKBtn");
    W.ImportfromCDPLAYERINI1Click(nullptr);
    ASSERT_NE(CDDBpostFrm, nullptr);
    EXPECT_TRUE(CDDBpostFrm->Visible());
    EXPECT_EQ(CDDBpostFrm->FDisc.Section(), kSection);
    EXPECT_EQ(W.ArtistNameEB->Text(), "unknown artist");
    // Hidden so the last check can see the form shown again.
    CDDBpostFrm->Hide();

    // With no CDPLAYER.INI, the menu goes straight to the lookup. No Choose is scripted for this
    // call.
    fs::remove(machine.DriveC() / "WINDOWS" / "CDPLAYER.INI");
    W.ImportfromCDPLAYERINI1Click(nullptr);
    EXPECT_TRUE(CDDBpostFrm->Visible()) << "no import form for a disc CDPLAYER.INI does not know";
}

TEST_F(ImportMenuTest, ADiscChangedWhileTheUserChoosesIsLeftAlone)
{
    TCDMainFrm& W = Started();
    const std::string Serial = ReadDiscSerial("D:");
    // The disc is swapped while the import form is up, and OK with CDPlayer.ini is chosen
    // afterwards.
    user.Work("Import CD Data", "", [this, &W](TCustomForm& Form) {
        EjectDisc('D');
        W.CDEvents1AfterRemove(nullptr, 'D');
        Insert('D', {300, 450, 900, 600});
        W.AudioCDEvents1AfterArrival(nullptr, 'D');
        static_cast<TImportFrm&>(Form).ImportGBox->SetItemIndex(0);
        TScriptedUser::ClickControl(Form, "OKBtn");
    });
    W.ImportfromCDPLAYERINI1Click(nullptr);
    // Confirms the swap happened before checking that nothing was imported.
    ASSERT_NE(ReadDiscSerial("D:"), Serial);
    EXPECT_EQ(Read(kSection, "CDASN"), Serial) << "the first disc's entry keeps its serial";
    EXPECT_EQ(Read(kSection, "PlayOrder"), "(none)") << "nothing was imported into it";
    EXPECT_EQ(W.ArtistNameEB->Text(), "unknown artist") << "the new disc is shown";
    EXPECT_EQ(TrackItems().size(), 4u);
}

TEST_F(ImportMenuTest, TheImportFormHasItsHelpEverywhereAndKeepsItsNotesTogether)
{
    // Created directly rather than through the menu, so its initial state can be checked.
    Application->CreateForm(ImportFrm);
    TImportFrm& Form = *ImportFrm;
    EXPECT_EQ(Form.Caption(), "Import CD Data");
    EXPECT_EQ(Form.ImportGBox->Caption(), "Import CD Data from ");
    // The database entry, index 1, is selected by default.
    EXPECT_EQ(Form.ImportGBox->ItemIndex(), 1);
    EXPECT_EQ(Form.ImportGBox->Items()->Text(), "CDPlayer.ini\r\nInternet CD Database [CDDB]\r\n");
    EXPECT_EQ(Form.Note1->Caption(), "Note: ");
    EXPECT_EQ(Form.Note2->Caption(), "Importing new Data will overwrite any existing data!");
    EXPECT_EQ(Form.HelpContext(), 240);
    // Each of these four controls, and each radio button inside the group, must carry help context
    // 240.
    for (TWinControl* Control : {static_cast<TWinControl*>(Form.ImportGBox), static_cast<TWinControl*>(Form.OKBtn),
                                 static_cast<TWinControl*>(Form.AbortBtn), static_cast<TWinControl*>(Form.HelpBtn)})
        EXPECT_EQ(Control->HelpContext(), 240) << Control->Name();
    for (int32_t I = 0; I < Form.ImportGBox->ControlCount(); ++I)
        EXPECT_EQ(Form.ImportGBox->Controls(I)->HelpContext(), 240) << "a radio button";
    // After Note1 grows and the form widens, Note2 must still start exactly at Note1's bottom
    // edge.
    Form.Note1->SetHeight(Form.Note1->Height() + 7);
    Form.SetWidth(Form.Width() + 40);
    EXPECT_EQ(Form.Note2->Top(), Form.Note1->Top() + Form.Note1->Height());
    delete ImportFrm;
}

// ---------------------------------------------------------- Audio CD options

TEST_F(MainWindowEventsTest, TheStoredFormSwitchesAutorunOnUntilTheFirstTickAndItsEnd)
{
    // The shell verb starts empty before the window exists.
    SetKeyDefault(HKEY_LOCAL_MACHINE, kLocalShell, "");
    // The installer made this program the Audio CD player in another folder.
    const std::string Program = ExtractFileName(Application->ExeName());
    // The command names this program's file but another folder. The stored form rewrites it to
    // OwnPlayCommand for the exe that runs.
    SetKeyDefault(HKEY_LOCAL_MACHINE, kLocalPlayCommand, "C:\\Program Files\\Velmorin\\" + Program + ".exe /play %1");
    // Stored policy 0xB5 before start. The running window holds 0x95, and deleting it writes 0xB5
    // back.
    WritePolicy(0xB5);
    TCDMainFrm& W = Window();
    W.Hide();
    EXPECT_EQ(KeyDefault(HKEY_LOCAL_MACHINE, kLocalShell), "play") << "the stored form switched the verb on";
    EXPECT_EQ(StoredPolicy(), std::pair(rdInteger, 0x95u)) << "and CD autorun";
    EXPECT_EQ(KeyDefault(HKEY_LOCAL_MACHINE, kLocalPlayCommand), OwnPlayCommand(Application->ExeName()))
        << "the play command names the program that runs";
    Tick();
    // The first tick clears the verb again, but the policy stays 0x95 until the window ends.
    EXPECT_EQ(KeyDefault(HKEY_LOCAL_MACHINE, kLocalShell), "") << "the first tick puts the verb back";
    EXPECT_EQ(StoredPolicy(), std::pair(rdInteger, 0x95u));
    EXPECT_EQ(KeyDefault(HKEY_LOCAL_MACHINE, kLocalPlayCommand), OwnPlayCommand(Application->ExeName()));
    delete CDMainFrm;
    EXPECT_EQ(StoredPolicy(), std::pair(rdInteger, 0xB5u)) << "the end puts CD autorun back";
    EXPECT_EQ(KeyDefault(HKEY_LOCAL_MACHINE, kLocalShell), "");
    EXPECT_EQ(KeyDefault(HKEY_LOCAL_MACHINE, kLocalPlayCommand), OwnPlayCommand(Application->ExeName()))
        << "the user's choice stays";
}

TEST_F(MainWindowEventsTest, APlayCommandOfAnotherPlayerOrNoneIsLeftAlone)
{
    // Another player's command must survive the window untouched.
    const std::string Other = "C:\\WINDOWS\\CDPLAYER.EXE /play";
    SetKeyDefault(HKEY_LOCAL_MACHINE, kLocalPlayCommand, Other);
    Window();
    EXPECT_EQ(KeyDefault(HKEY_LOCAL_MACHINE, kLocalPlayCommand), Other);
    delete CDMainFrm;

    // With the AudioCD class key deleted and no policies key for the user, creating the window
    // must make neither.
    TRegistry Machine;
    Machine.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(Machine.DeleteKey("\\Software\\Classes\\AudioCD"));
    TRegistry User;
    ASSERT_FALSE(User.KeyExists(kPolicies));
    Window();
    EXPECT_FALSE(Machine.KeyExists("\\Software\\Classes\\AudioCD")) << "nothing is made";
    EXPECT_FALSE(User.KeyExists(kPolicies));
}

TEST_F(MainWindowEventsTest, TheNoDiscLoopEndsAsSoonAsADiscArrives)
{
    TCDMainFrm& W = Window();
    // The window is active, so the first tick waits in the no-disc loop instead of leaving it.
    ASSERT_TRUE(W.Active());
    // The disc comes 600 ms into the loop's first pause of two seconds.
    TTimer Inserter(nullptr);
    Inserter.SetInterval(600);
    Inserter.OnTimer = [&](TObject*) {
        Inserter.SetEnabled(false);
        Insert();
    };
    const DWORD Start = GetTickCount();
    Tick();
    EXPECT_EQ(W.TrkInfo->Caption(), " [01] 00:00 ");
    // Exactly 600 ms shows the two-second pause ended on the arrival message, not at its timeout.
    EXPECT_EQ(GetTickCount() - Start, 600u) << "the pause ends with the message that brought the disc";
}

TEST_F(MainWindowEventsTest, ADiscWhoseArrivalComesWhileItIsLoadedIsAskedAboutOnce)
{
    // The known disc is inserted and taken out before the window exists, so the hidden window's
    // first tick finds no disc.
    Insert();
    WriteCDPlayerEntry();
    EjectDisc('D');
    TCDMainFrm& W = Window();
    W.Hide();
    Tick();
    // The no-disc loop sees the disc before its arrival is handled, and
    // loads it; the question's loop then handles the arrival.
    Insert();
    // While the question is up, ProcessMessages handles the pending arrival. That handling must
    // not ask a second time.
    user.Work("Import Data", kImportQuestion, [](TCustomForm& Form) {
        Application->ProcessMessages();
        Form.SetModalResult(mrYes);
    });
    // Loads the disc as the no-disc loop does, before its arrival message has been handled.
    W.SyncDiscData(false);
    Application->ProcessMessages();
    EXPECT_EQ(W.ArtistNameEB->Text(), "The Fjords");
    // One question in all, despite both the load and the arrival.
    EXPECT_EQ(user.Shown().size(), 1u);
}
