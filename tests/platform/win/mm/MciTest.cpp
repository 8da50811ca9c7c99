// The CD-audio device over a virtual drive, on the manual clock: a disc of
// three tracks of 4, 6 and 12 seconds (starts 00:02:00, 00:06:00, 00:12:00;
// lead-out 00:24:00) in D:.
#include "tests/support/DiscImageMaker.h"
#include "tests/support/HeldByChild.h"
#include "tests/support/MachineState.h"
#include "tests/support/WindowTestSupport.h"

#include "platform/rtl/HostPath.h"
#include "platform/win/kernel/DiscImage.h"
#include "platform/win/kernel/LastError.h"
#include "platform/win/kernel/SystemInfo.h"
#include "platform/win/mm/CdDrawer.h"
#include "platform/win/mm/Mci.h"
#include "platform/win/user/DeviceChange.h"
#include "platform/win/user/PointerParams.h"

#include <fstream>

namespace fs = std::filesystem;

namespace {

// Frames per track at 75 frames a second, which gives the tracks of 4, 6 and 12 seconds. After the
// two-second lead-in of 150 frames the lead-out lands at frame 1800 (150+300+450+900), which is
// 00:24:00.
constexpr uint32_t kTrackFrames[] = {300, 450, 900};

class MciTest : public WindowTest {
protected:
    // Each test gets its own disc image inserted in D: and a fresh top-level window. The messages
    // from creating the window are drained, so later checks only see what the device sends.
    MciTest()
    {
        cue = MakeDiscImage(machine.Folder() / "discs", {std::begin(kTrackFrames), std::end(kTrackFrames)});
        InsertDisc('D', cue.string());
        window = CreateTopLevel();
        PumpQueued();
        TakeMessages();
    }

    // Closes the alias whatever state the test left it in, and ignores the error when it is
    // already closed. A test that fails halfway can then still be followed by the next one.
    ~MciTest() override { mciSendStringA("close mydevice", nullptr, 0, 0); }

    // The default opens D: by drive letter under the fixed alias every test uses. The ID is looked
    // up afterwards because the string interface does not return it.
    void Open(const char* command = "open D: type cdaudio alias mydevice wait")
    {
        ASSERT_EQ(Send(command), 0u);
        device = mciGetDeviceIDA("mydevice");
        ASSERT_NE(device, 0u);
    }

    // The buffer starts as "unset", so a command that leaves it untouched shows that text in
    // lastAnswer rather than an old answer. The window is passed as the callback, so that "notify"
    // messages are posted there.
    MCIERROR Send(const std::string& command)
    {
        char answer[150] = "unset";
        const MCIERROR error = mciSendStringA(command.c_str(), answer, sizeof answer, window);
        lastAnswer = answer;
        return error;
    }

    // The answer of a command that must succeed.
    std::string Ask(const std::string& command)
    {
        const MCIERROR error = Send(command);
        EXPECT_EQ(error, 0u) << command;
        // A failed command answers "error N" rather than the previous lastAnswer. This keeps a
        // comparison from passing by accident on a stale answer.
        return error ? "error " + std::to_string(error) : lastAnswer;
    }

    // The notifications that arrived, as their codes, in order.
    std::vector<WPARAM> Notifications()
    {
        // Queued messages are pumped first so that posted notifications reach the window log. Then
        // only MM_MCINOTIFY is kept, and every one must name this test's device.
        PumpQueued();
        std::vector<WPARAM> codes;
        for (const LoggedMessage& message : TakeMessages(window))
            if (message.message == MM_MCINOTIFY) {
                EXPECT_EQ(message.lParam, LPARAM(device));
                codes.push_back(message.wParam);
            }
        return codes;
    }

    // Waits for the next message the way a program's loop does: on the
    // manual clock a wait with nothing queued jumps to the next device event.
    MSG NextMessage()
    {
        MSG msg;
        // Blocks until something arrives. On the manual clock this moves the clock forward to the
        // device's next event, which is how tests measure when a play ends.
        GetMessageA(&msg, 0, 0, 0);
        DispatchMessageA(&msg);
        return msg;
    }

    fs::path cue;
    HWND window = 0;
    MCIDEVICEID device = 0;
    std::string lastAnswer;
};

using Codes = std::vector<WPARAM>;

} // namespace

// Each row sets its time format before the query, so the rows do not depend on one another.
// Lengths are one frame short of the track spans. Track 3 has 900 frames but reports 899, which is
// 00:11:74, or 899*1000/75 = 11986.67 truncated to 11986 ms. The disc has 1650 frames and reports
// 1649, which is 00:21:74 or 21986 ms.
TEST_F(MciTest, StatusInTheThreeTimeFormats)
{
    Open();
    // Alias lookup ignores case.
    EXPECT_EQ(mciGetDeviceIDA("MYDEVICE"), device);
    const struct {
        const char* format;
        const char* item;
        const char* answer;
    } cases[] = {
        {"msf", "time format", "msf"},
        {"msf", "number of tracks", "3"},
        {"msf", "mode", "stopped"},
        {"msf", "media present", "true"},
        {"msf", "ready", "true"},
        {"msf", "position", "00:02:00"},
        {"msf", "start position", "00:02:00"},
        {"msf", "position track 2", "00:06:00"},
        {"msf", "length", "00:21:74"},
        {"msf", "length track 1", "00:04:00"},
        {"msf", "length track 3", "00:11:74"},
        {"msf", "current track", "1"},
        {"msf", "type track 3", "audio"},
        {"tmsf", "time format", "tmsf"},
        {"tmsf", "position", "01:00:00:00"},
        {"tmsf", "position track 3", "03:00:00:00"},
        {"tmsf", "length track 2", "00:06:00"},
        {"tmsf", "length", "00:21:74"},
        {"ms", "time format", "milliseconds"},
        {"ms", "position track 2", "6000"},
        {"ms", "length track 3", "11986"},
        {"ms", "length", "21986"},
    };
    for (const auto& c : cases) {
        Ask(std::string("set mydevice time format ") + c.format);
        EXPECT_EQ(Ask(std::string("status mydevice ") + c.item), c.answer) << c.format << ", " << c.item;
    }

    // The same through the command records.
    MCI_SET_PARMS set;
    set.dwTimeFormat = MCI_FORMAT_TMSF;
    EXPECT_EQ(mciSendCommandA(device, MCI_SET, MCI_SET_TIME_FORMAT, DWORD_PTR(&set)), 0u);
    MCI_STATUS_PARMS status;
    status.dwItem = MCI_STATUS_POSITION;
    status.dwTrack = 2;
    EXPECT_EQ(mciSendCommandA(device, MCI_STATUS, MCI_STATUS_ITEM | MCI_TRACK | MCI_WAIT, DWORD_PTR(&status)), 0u);
    // Position is packed as TMSF, with track 2 starting at minute 0.
    EXPECT_EQ(status.dwReturn, MCI_MAKE_TMSF(2, 0, 0, 0));
    status.dwItem = MCI_STATUS_LENGTH;
    // No MCI_WAIT flag here; the status answer must come back the same either way.
    EXPECT_EQ(mciSendCommandA(device, MCI_STATUS, MCI_STATUS_ITEM | MCI_TRACK, DWORD_PTR(&status)), 0u);
    EXPECT_EQ(status.dwReturn, MCI_MAKE_MSF(0, 6, 0)) << "lengths come as MSF in TMSF";
    status.dwItem = MCI_STATUS_MODE;
    EXPECT_EQ(mciSendCommandA(device, MCI_STATUS, MCI_STATUS_ITEM, DWORD_PTR(&status)), 0u);
    EXPECT_EQ(status.dwReturn, MCI_MODE_STOP);
    MCI_GETDEVCAPS_PARMS caps;
    caps.dwItem = MCI_GETDEVCAPS_DEVICE_TYPE;
    EXPECT_EQ(mciSendCommandA(device, MCI_GETDEVCAPS, MCI_GETDEVCAPS_ITEM, DWORD_PTR(&caps)), 0u);
    EXPECT_EQ(caps.dwReturn, MCI_DEVTYPE_CD_AUDIO);
    EXPECT_EQ(Ask("capability mydevice can eject"), "true");
    EXPECT_EQ(Ask("capability mydevice has video"), "false");
}

TEST_F(MciTest, PlayEndsWithASuccessfulNotificationExactlyAtTheToFrame)
{
    Open();
    Ask("set mydevice time format tmsf");
    const uint64_t start = clock.Now();
    Ask("play mydevice from 1 to 2 notify");
    EXPECT_EQ(Ask("status mydevice mode"), "playing");
    // 3999 ms is 299.925 frames, and that truncates to 299 played. The position is therefore track
    // 1 plus 3 s 74 frames, with no notification yet.
    clock.Advance(3999);
    EXPECT_EQ(Ask("status mydevice position"), "01:00:03:74") << "one frame short of the end";
    EXPECT_TRUE(Notifications().empty());

    // The wait moves the clock exactly to the end at 4000 ms, and the first message is the
    // success.
    const MSG msg = NextMessage();
    EXPECT_EQ(msg.message, MM_MCINOTIFY);
    EXPECT_EQ(msg.wParam, MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(msg.lParam, LPARAM(device));
    EXPECT_EQ(clock.Now() - start, 4000u) << "300 frames take 4 seconds";
    EXPECT_EQ(Ask("status mydevice position"), "02:00:00:00");
    EXPECT_EQ(Ask("status mydevice mode"), "stopped");

    // Without "to" the play runs to the end of the disc: the lead-out less a frame.
    Ask("play mydevice notify");
    EXPECT_EQ(NextMessage().wParam, MCI_NOTIFY_SUCCESSFUL);
    Ask("set mydevice time format msf");
    EXPECT_EQ(Ask("status mydevice position"), "00:23:74");
}

TEST_F(MciTest, PausedPlayHoldsItsPlaceAndResumesToItsEnd)
{
    Open();
    Ask("set mydevice time format ms");
    // Milliseconds here are disc positions. 2000 is frame 150, the start of track 1, and 6000 is
    // frame 450, the start of track 2.
    Ask("play mydevice from 2000 to 6000 notify");
    clock.Advance(1000);
    Ask("pause mydevice");
    // Pausing counts as interrupting the notified play.
    EXPECT_EQ(Notifications(), Codes{MCI_NOTIFY_ABORTED});
    EXPECT_EQ(Ask("status mydevice mode"), "paused");
    // A minute paused leaves the position at 3000, one second into the play.
    clock.Advance(60000);
    EXPECT_EQ(Ask("status mydevice position"), "3000");
    const uint64_t resumed = clock.Now();
    Ask("resume mydevice notify");
    EXPECT_EQ(Ask("status mydevice mode"), "playing");
    EXPECT_EQ(NextMessage().wParam, MCI_NOTIFY_SUCCESSFUL);
    // The remaining 3000 ms, from 3000 to 6000, ends the resumed play.
    EXPECT_EQ(clock.Now() - resumed, 3000u);
    EXPECT_EQ(Ask("status mydevice position"), "6000");
}

TEST_F(MciTest, InterruptedPlaysAreAbortedOrSuperseded)
{
    const struct {
        const char* command;
        Codes codes; // the first play's notification, then the command's own
    } cases[] = {
        {"play mydevice from 2 notify", {MCI_NOTIFY_SUPERSEDED}},
        {"play mydevice from 2", {MCI_NOTIFY_ABORTED}},
        {"stop mydevice", {MCI_NOTIFY_ABORTED}},
        {"stop mydevice notify", {MCI_NOTIFY_ABORTED, MCI_NOTIFY_SUCCESSFUL}},
        {"pause mydevice", {MCI_NOTIFY_ABORTED}},
        {"seek mydevice to start", {MCI_NOTIFY_ABORTED}},
        {"set mydevice door open", {MCI_NOTIFY_ABORTED}},
        {"status mydevice mode notify", {MCI_NOTIFY_SUPERSEDED, MCI_NOTIFY_SUCCESSFUL}},
        {"close mydevice", {MCI_NOTIFY_ABORTED}},
    };
    // Each case reopens the device and starts a fresh notified play, so the expected codes belong
    // to that case alone.
    for (const auto& c : cases) {
        Open();
        Ask("set mydevice time format tmsf");
        Ask("play mydevice from 1 notify");
        Ask(c.command);
        EXPECT_EQ(Notifications(), c.codes) << c.command;
        // The errors are ignored, because the "close" case has already closed the device.
        Send("close mydevice");
        // Undoes the "door open" case through the device type, which is opened just for this
        // command. Draining the notifications afterwards keeps them out of the next case.
        Send("set cdaudio door closed");
        Notifications();
    }
}

TEST_F(MciTest, StopKeepsThePlaceAndSeekMovesIt)
{
    Open();
    Ask("set mydevice time format msf");
    Ask("play mydevice");
    // 1000 ms is 75 frames, which moves the position from 00:02:00 to 00:03:00. The extra second
    // after stop must not move it.
    clock.Advance(1000);
    Ask("stop mydevice");
    clock.Advance(1000);
    EXPECT_EQ(Ask("status mydevice position"), "00:03:00");
    EXPECT_EQ(Ask("status mydevice mode"), "stopped");
    Ask("seek mydevice to end");
    EXPECT_EQ(Ask("status mydevice position"), "00:23:74");
    Ask("play mydevice from 00:10");
    // 00:07:05 is frame 530, inside track 2 (frames 450-899). That is why the current track reads
    // 2.
    Ask("seek mydevice to 00:07:05");
    EXPECT_EQ(Ask("status mydevice mode"), "stopped") << "a seek ends a play";
    EXPECT_EQ(Ask("status mydevice position"), "00:07:05");
    EXPECT_EQ(Ask("status mydevice current track"), "2");
    Ask("seek mydevice to start");
    EXPECT_EQ(Ask("status mydevice position"), "00:02:00");
    // None of these commands asked for a notification, so none arrives.
    EXPECT_TRUE(Notifications().empty());
}

TEST_F(MciTest, PlayWithWaitReturnsAtItsEnd)
{
    Open();
    Ask("set mydevice time format tmsf");
    const uint64_t start = clock.Now();
    // Track 2 has 450 frames, so "wait" returns only once the clock has moved 6000 ms. The
    // notification is still posted.
    Ask("play mydevice from 2 to 3 wait notify");
    EXPECT_EQ(clock.Now() - start, 6000u);
    EXPECT_EQ(Ask("status mydevice position"), "03:00:00:00");
    EXPECT_EQ(Notifications(), Codes{MCI_NOTIFY_SUCCESSFUL});
}

TEST_F(MciTest, BadCommandsGiveTheirErrors)
{
    Open();
    Ask("set mydevice time format tmsf");
    // The device is in TMSF. "from 4" names a fourth track, and "3:12" asks for minute 12 of track
    // 3, which only runs to 11:74. Both are out of range. A fifth field, or a field above 255, is
    // a bad integer.
    const struct {
        const char* command;
        MCIERROR error;
    } cases[] = {
        {"", MCIERR_MISSING_COMMAND_STRING},
        {"play", MCIERR_MISSING_DEVICE_NAME},
        {"jump mydevice", MCIERR_UNRECOGNIZED_COMMAND},
        {"play nodevice", MCIERR_INVALID_DEVICE_NAME},
        {"play mydevice from 4", MCIERR_OUTOFRANGE},
        {"play mydevice from 3 to 2", MCIERR_OUTOFRANGE},
        {"play mydevice from 3:12", MCIERR_OUTOFRANGE},
        {"play mydevice from 1:2:3:4:5", MCIERR_BAD_INTEGER},
        {"play mydevice from 1:256", MCIERR_BAD_INTEGER},
        {"play mydevice from x", MCIERR_BAD_INTEGER},
        {"play mydevice from", MCIERR_MISSING_PARAMETER},
        {"play mydevice wait wait", MCIERR_DUPLICATE_FLAGS},
        {"play mydevice sideways", MCIERR_UNRECOGNIZED_KEYWORD},
        {"status mydevice", MCIERR_MISSING_PARAMETER},
        {"status mydevice length track 4", MCIERR_OUTOFRANGE},
        {"status mydevice colour", MCIERR_UNRECOGNIZED_KEYWORD},
        {"set mydevice time format frames", MCIERR_BAD_TIME_FORMAT},
        {"set mydevice door ajar", MCIERR_BAD_CONSTANT},
        {"seek mydevice", MCIERR_MISSING_PARAMETER},
        {"step mydevice", MCIERR_UNSUPPORTED_FUNCTION},
        {"open D: type cdaudio alias mydevice", MCIERR_DUPLICATE_ALIAS},
        {"open D: type waveaudio alias other", MCIERR_INVALID_DEVICE_NAME},
        {"open C: type cdaudio alias other", MCIERR_INVALID_DEVICE_NAME},
        {"open \"D: type cdaudio", MCIERR_NO_CLOSING_QUOTE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Send(c.command), c.error) << c.command;
    // None of the rejected commands started a play.
    EXPECT_EQ(Ask("status mydevice mode"), "stopped") << "nothing played";

    char small[5];
    // Five bytes cannot hold "01:00:00:00".
    EXPECT_EQ(mciSendStringA("status mydevice position", small, sizeof small, 0), MCIERR_PARAM_OVERFLOW);
    // No device was opened with that ID.
    EXPECT_EQ(mciSendCommandA(device + 100, MCI_STOP, 0, 0), MCIERR_INVALID_DEVICE_ID);
    EXPECT_EQ(mciSendCommandA(device, MCI_STATUS, MCI_STATUS_ITEM, 0), MCIERR_NULL_PARAMETER_BLOCK);

    char text[4096];
    EXPECT_TRUE(mciGetErrorStringA(MCIERR_MUST_USE_SHAREABLE, text, sizeof text));
    EXPECT_STREQ(text,
                 "The device driver is already in use. To share it, use the 'shareable' parameter with "
                 "each 'open' command.");
    // A 10-byte buffer takes nine characters and the terminator.
    EXPECT_TRUE(mciGetErrorStringA(MCIERR_HARDWARE, text, 10));
    EXPECT_STREQ(text, "There is ") << "cut to the buffer";
    // An unknown code returns false and leaves the buffer empty.
    EXPECT_FALSE(mciGetErrorStringA(12345, text, sizeof text));
    EXPECT_STREQ(text, "");
}

TEST_F(MciTest, TheDrawerTakesTheDiscOutAndBringsItBack)
{
    Open();
    // The second window only listens for the device-change broadcasts. Its creation messages are
    // drained first.
    const HWND other = CreateTopLevel();
    TakeMessages();
    Ask("set mydevice door open");
    EXPECT_EQ(Ask("status mydevice mode"), "open");
    EXPECT_EQ(Ask("status mydevice media present"), "false");
    EXPECT_EQ(Send("status mydevice number of tracks"), MCIERR_HARDWARE);
    EXPECT_EQ(Send("play mydevice"), MCIERR_HARDWARE);
    // With the drawer open the volume itself is unreadable, not just the MCI device.
    EXPECT_FALSE(GetVolumeInformationA("D:\\", nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0));

    // Each top-level window hears of it, with the volume record.
    std::vector<std::pair<WPARAM, DEV_BROADCAST_VOLUME>> changes;
    // Only the broadcasts that reach the other window are recorded, so each event is counted once.
    react = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_DEVICECHANGE && hwnd == other)
            if (const auto* volume = PointerFromParam<DEV_BROADCAST_VOLUME>(lParam))
                changes.emplace_back(wParam, *volume);
        return std::nullopt;
    };
    // The removal broadcast is pumped before the door closes, so the two events arrive in order.
    PumpQueued();
    Ask("set mydevice door closed");
    PumpQueued();
    react = nullptr;
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].first, DBT_DEVICEREMOVECOMPLETE);
    EXPECT_EQ(changes[1].first, DBT_DEVICEARRIVAL);
    for (const auto& [event, volume] : changes) {
        EXPECT_EQ(volume.dbcv_devicetype, DBT_DEVTYP_VOLUME);
        // Bit n of the unit mask stands for drive letter A+n, so bit 3 is D.
        EXPECT_EQ(volume.dbcv_unitmask, 1u << 3) << "D:";
        EXPECT_EQ(volume.dbcv_flags, DBTF_MEDIA);
    }
    EXPECT_EQ(Ask("status mydevice mode"), "stopped");
    EXPECT_EQ(Ask("status mydevice number of tracks"), "3");
}

TEST_F(MciTest, TheDiscShowsItsTrackFilesLabelAndSerial)
{
    char label[64];
    DWORD serial = 0;
    char fileSystem[16];
    ASSERT_TRUE(
        GetVolumeInformationA("D:\\", label, sizeof label, &serial, nullptr, nullptr, fileSystem, sizeof fileSystem));
    EXPECT_STREQ(label, "Audio CD");
    EXPECT_STREQ(fileSystem, "CDFS");
    // The serial is taken from the image's table of contents, so the volume and the .CDA files
    // must agree with it.
    const TDiscToc toc = LoadDiscImage(cue).toc;
    EXPECT_EQ(serial, toc.Serial());
    for (int track = 1; track <= 3; ++track) {
        const std::string name = "D:\\TRACK0" + std::to_string(track) + ".CDA";
        std::ifstream file(HostPathOf(name), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ASSERT_EQ(bytes.size(), 44u) << name;
        // Each 44-byte track file holds its track number at byte 22 and begins the serial at byte
        // 24. Only the low byte of the serial is compared.
        EXPECT_EQ(bytes[22], track);
        EXPECT_EQ(bytes[24] & 0xFF, serial & 0xFF);
    }
    // There are only three tracks, so no fourth file appears.
    EXPECT_FALSE(fs::exists(HostPathOf("D:\\Track04.cda")));

    EjectDisc('D');
    EXPECT_FALSE(GetVolumeInformationA("D:\\", label, sizeof label, &serial, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(GetLastError(), ERROR_NOT_READY);
}

TEST_F(MciTest, AnEmptyDriveOpensOnWindows95AndNotOnNt)
{
    // The drive is emptied before opening, so the device opens on a drive with no disc.
    EjectDisc('D');
    Open();
    EXPECT_EQ(Ask("status mydevice mode"), "open");
    EXPECT_EQ(Ask("status mydevice media present"), "false");
    EXPECT_EQ(Send("status mydevice number of tracks"), MCIERR_HARDWARE);
    Ask("close mydevice");

    // Rewriting the machine settings as NT, with D: still empty, makes the same open fail. The
    // check then looks for a key word in the error text.
    std::ofstream(machine.Folder() / "machine.ini", std::ios::binary)
        << "[Machine]\nPlatform=Windows NT\n[Drives]\nC=fixed,drives/c\nD=cdrom\n";
    EXPECT_EQ(Send("open D: type cdaudio alias mydevice wait"), MCIERR_CANNOT_LOAD_DRIVER);
    char text[4096];
    mciGetErrorStringA(MCIERR_CANNOT_LOAD_DRIVER, text, sizeof text);
    EXPECT_NE(std::string(text).find("undetectable"), std::string::npos);
}

TEST_F(MciTest, FaultyImagesGiveAClearErrorAtOpen)
{
    const std::string file = "FILE \"disc.bin\" BINARY\n";
    const struct {
        std::string sheet;
        MCIERROR error;
    } cases[] = {
        {"FILE \"gone.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n", MCIERR_FILE_NOT_FOUND},
        {file + "TRACK 01 AUDIO\nINDEX 01 00:00:xx\n", MCIERR_INVALID_FILE},
        {file + "TRACK 02 AUDIO\nINDEX 01 00:00:00\nTRACK 01 AUDIO\nINDEX 01 00:01:00\n", MCIERR_INVALID_FILE},
    };
    // Each sheet is broken in a different way: its data file is missing, an index time is
    // malformed, or the tracks are out of order.
    const fs::path bad = machine.Folder() / "discs" / "bad.cue";
    for (const auto& c : cases) {
        std::ofstream(bad, std::ios::binary) << c.sheet;
        // D: is pointed at the bad sheet before each open, so the image is loaded and rejected at
        // open time.
        std::ofstream(machine.Folder() / "machine.ini", std::ios::binary)
            << "[Drives]\nC=fixed,drives/c\nD=cdrom," << bad.string() << "\n";
        EXPECT_EQ(Send("open D: type cdaudio alias mydevice wait"), c.error) << c.sheet;
    }
    // Opened without a disc, the device meets the bad image as a disc it can't read.
    std::ofstream(machine.Folder() / "machine.ini", std::ios::binary) << "[Drives]\nC=fixed,drives/c\nD=cdrom\n";
    Open();
    // The drive only gets the bad image after the device is open. Status then reports "not ready"
    // instead of failing, and a play fails on the file.
    std::ofstream(machine.Folder() / "machine.ini", std::ios::binary)
        << "[Drives]\nC=fixed,drives/c\nD=cdrom," << bad.string() << "\n";
    EXPECT_EQ(Ask("status mydevice mode"), "not ready");
    EXPECT_EQ(Send("play mydevice"), MCIERR_INVALID_FILE);
}

TEST_F(MciTest, ADriveOpenInAnotherProcessIsInUse)
{
    {
        // While a child process holds D: without "shareable", neither kind of open succeeds here.
        THeldByChild holder([] { mciSendStringA("open D: type cdaudio alias theirs", nullptr, 0, 0); });
        EXPECT_EQ(Send("open D: type cdaudio alias mydevice wait"), MCIERR_MUST_USE_SHAREABLE);
        EXPECT_EQ(Send("open D: type cdaudio alias mydevice shareable"), MCIERR_MUST_USE_SHAREABLE);
    }
    {
        // When the child shares the drive, only a shareable open here succeeds.
        THeldByChild holder([] { mciSendStringA("open D: type cdaudio alias theirs shareable", nullptr, 0, 0); });
        EXPECT_EQ(Send("open D: type cdaudio alias mydevice wait"), MCIERR_MUST_USE_SHAREABLE);
        Open("open D: type cdaudio alias mydevice shareable");
    }
    // With the holders' scopes ended, a plain open works again. A second open in the same process
    // is then refused like any other.
    Ask("close mydevice");
    Open();
    EXPECT_EQ(Send("open D: type cdaudio alias second"), MCIERR_MUST_USE_SHAREABLE) << "in this process too";
}

// A drive's claim file goes with the last device open on it, in this
// process or another; one left by a killed process holds nothing back.
TEST_F(MciTest, NoClaimFileOutlivesTheDevicesOnTheDrive)
{
    // The folder where drives are claimed. It must be empty whenever no device is open on any
    // drive.
    const fs::path claims = machine.Folder() / "run" / "cdaudio";
    Open();
    Ask("close mydevice");
    EXPECT_EQ(FolderEntries(claims), std::vector<std::string>{});
    {
        THeldByChild holder([] { mciSendStringA("open D: type cdaudio alias theirs shareable", nullptr, 0, 0); });
        Open("open D: type cdaudio alias mydevice shareable");
        Ask("close mydevice");
        // Closing our shareable device leaves the claim in place for as long as the child still
        // holds the drive.
        EXPECT_EQ(FolderEntries(claims), std::vector<std::string>{"D.lock"}) << "the other process has the drive";
    }
    // Once the holder's scope has ended, a plain open and close succeed again and leave the folder
    // empty.
    Open();
    Ask("close mydevice");
    EXPECT_EQ(FolderEntries(claims), std::vector<std::string>{});
}

TEST_F(MciTest, TheDeviceTypeAloneOpensTheFirstCdDrive)
{
    // With no drive named, the type alone opens the first CD drive, which is D: here.
    Open("open cdaudio alias mydevice");
    EXPECT_EQ(Ask("status mydevice number of tracks"), "3");
    Ask("close mydevice");
    // The bare type is opened for a single command and closed again, so no ID is left under that
    // name.
    EXPECT_EQ(Ask("status cdaudio number of tracks"), "3") << "opened for the one command";
    EXPECT_EQ(mciGetDeviceIDA("cdaudio"), 0u);
    MCI_OPEN_PARMSA open;
    // The device type is passed as a number because of MCI_OPEN_TYPE_ID. The element, written in
    // lower case, then becomes the name the device is found by.
    open.lpstrDeviceType = reinterpret_cast<const char*>(uintptr_t(MCI_DEVTYPE_CD_AUDIO));
    open.lpstrElementName = "d:\\";
    ASSERT_EQ(mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE_ID | MCI_OPEN_ELEMENT | MCI_WAIT, DWORD_PTR(&open)), 0u);
    EXPECT_EQ(mciGetDeviceIDA("d:\\"), open.wDeviceID);
    EXPECT_EQ(mciSendCommandA(open.wDeviceID, MCI_CLOSE, 0, 0), 0u);
}
