// The wave-out device on the manual clock: buffers reach the sound device in
// order and are done when they have played; a reset finishes them at once.
#include "tests/support/WindowTestSupport.h"

#include "platform/win/kernel/ClockEvents.h"
#include "platform/win/mm/SoundDevice.h"
#include "platform/win/mm/WaveOut.h"
#include "platform/win/user/PointerParams.h"

namespace {

// Sound sink that appends every written byte to the caller's string and marks each reset with
// "|reset|", so a test can compare what reached the device, in order, with one string.
class TPcmRecordingSink final : public TSoundSink {
public:
    explicit TPcmRecordingSink(std::string& pcm) : pcm_(pcm) {}
    void Write(const char* pcm, size_t bytes) override { pcm_.append(pcm, bytes); }
    void Reset() override { pcm_ += "|reset|"; }

private:
    // A reference, not a copy: the string must outlive the sink, and here it is the fixture's
    // played member.
    std::string& pcm_;
};

class WaveOutTest : public WindowTest {
protected:
    WaveOutTest()
    {
        // The opener is installed before any waveOutOpen, so each open in these tests gets a
        // recording sink. It also checks that the format reached the device as 8000 samples a
        // second of 2 bytes each.
        detail::SetSoundDeviceOpener([this](const TPcmFormat& format) {
            EXPECT_EQ(format.samplesPerSec, 8000u);
            EXPECT_EQ(format.BytesPerSample(), 2u);
            return std::make_unique<TPcmRecordingSink>(played);
        });
        // Pumping and taking the messages here drops what creating the window queued.
        window = CreateTopLevel();
        PumpQueued();
        TakeMessages();
        // 16-bit mono at 8000 Hz: nBlockAlign is 1 channel x 2 bytes, and nAvgBytesPerSec is 8000
        // x 2 = 16000, so 1600 bytes play for 100 ms.
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = 1;
        format.nSamplesPerSec = 8000;
        format.wBitsPerSample = 16;
        format.nBlockAlign = 2;
        format.nAvgBytesPerSec = 16000;
    }
    // The sink refers to played, a member of this fixture, so the opener is cleared here rather
    // than left pointing at it.
    ~WaveOutTest() override { detail::SetSoundDeviceOpener(nullptr); }

    // The headers that MM_WOM_DONE named, in order.
    std::vector<WAVEHDR*> Done()
    {
        PumpQueued();
        std::vector<WAVEHDR*> done;
        for (const LoggedMessage& message : TakeMessages(window))
            if (message.message == MM_WOM_DONE) {
                // Each done notice must carry the device handle in wParam; lParam names the
                // finished header.
                EXPECT_EQ(message.wParam, device);
                done.push_back(PointerFromParam<WAVEHDR>(message.lParam));
            }
        return done;
    }

    // Buffers finish on the fixture's clock: only advancing it and running the events now due lets
    // a buffer become done.
    void Run(uint64_t milliseconds)
    {
        clock.Advance(milliseconds);
        detail::RunDueClockEvents(clock.Now());
    }

    std::string played;
    HWND window = 0;
    WAVEFORMATEX format;
    HWAVEOUT device = 0;
};

TEST_F(WaveOutTest, BuffersPlayInOrderAndAreDoneWhenTheyHavePlayed)
{
    ASSERT_EQ(waveOutOpen(&device, WAVE_MAPPER, &format, uintptr_t(window), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    std::string first(1600, 'a'), second(800, 'b'); // 100 ms and 50 ms
    WAVEHDR one, two;
    one.lpData = first.data();
    one.dwBufferLength = DWORD(first.size());
    two.lpData = second.data();
    two.dwBufferLength = DWORD(second.size());
    // Writing a header that is not yet prepared is refused with WAVERR_UNPREPARED and sends
    // nothing, so played later holds only the two accepted buffers.
    EXPECT_EQ(waveOutWrite(device, &one, sizeof one), WAVERR_UNPREPARED);
    for (WAVEHDR* header : {&one, &two}) {
        ASSERT_EQ(waveOutPrepareHeader(device, header, sizeof *header), MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutWrite(device, header, sizeof *header), MMSYSERR_NOERROR);
    }
    // Both buffers reach the sink as soon as they are written; only their done notices wait for
    // the clock.
    EXPECT_EQ(played, first + second);
    // While buffers are queued, neither unpreparing one nor closing the device is allowed.
    EXPECT_EQ(waveOutUnprepareHeader(device, &one, sizeof one), WAVERR_STILLPLAYING);
    EXPECT_EQ(waveOutClose(device), WAVERR_STILLPLAYING);

    // The first buffer ends at 100 ms: 99 ms gives nothing, and one more gives exactly that
    // header, with WHDR_DONE set alongside WHDR_PREPARED. The second ends 50 ms later, at 150 ms.
    Run(99);
    EXPECT_TRUE(Done().empty());
    Run(1);
    EXPECT_EQ(Done(), std::vector<WAVEHDR*>{&one});
    EXPECT_EQ(one.dwFlags, WHDR_PREPARED | WHDR_DONE);
    Run(50);
    EXPECT_EQ(Done(), std::vector<WAVEHDR*>{&two});

    EXPECT_EQ(waveOutUnprepareHeader(device, &one, sizeof one), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutUnprepareHeader(device, &two, sizeof two), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
    // After a successful close the handle is no longer valid, so a second close fails.
    EXPECT_EQ(waveOutClose(device), MMSYSERR_INVALHANDLE);
}

TEST_F(WaveOutTest, ResetFinishesEveryQueuedBufferAtOnce)
{
    ASSERT_EQ(waveOutOpen(&device, WAVE_MAPPER, &format, uintptr_t(window), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
    std::string samples(1600, 'c');
    WAVEHDR headers[3];
    for (WAVEHDR& header : headers) {
        header.lpData = samples.data();
        header.dwBufferLength = DWORD(samples.size());
        waveOutPrepareHeader(device, &header, sizeof header);
        waveOutWrite(device, &header, sizeof header);
    }
    // Each buffer lasts 100 ms, so at 150 ms only the first is done and the second is halfway
    // through.
    Run(150);
    EXPECT_EQ(Done(), std::vector<WAVEHDR*>{&headers[0]});
    // Reset posts done notices for both unfinished buffers straight away and resets the sink.
    EXPECT_EQ(waveOutReset(device), MMSYSERR_NOERROR);
    EXPECT_EQ(Done(), (std::vector<WAVEHDR*>{&headers[1], &headers[2]}));
    EXPECT_TRUE(played.ends_with("|reset|"));
    // Advancing well past where those buffers would have ended yields no further notices.
    Run(1000);
    EXPECT_TRUE(Done().empty()) << "nothing is done twice";
    EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
}

TEST_F(WaveOutTest, FormatsItCannotPlayAreRefused)
{
    struct Case {
        WORD tag, channels, bits;
    } cases[] = {{2, 1, 16}, {WAVE_FORMAT_PCM, 3, 16}, {WAVE_FORMAT_PCM, 2, 12}};
    for (const Case& c : cases) {
        format.wFormatTag = c.tag;
        format.nChannels = c.channels;
        format.wBitsPerSample = c.bits;
        EXPECT_EQ(waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL), WAVERR_BADFORMAT)
            << c.tag << " " << c.channels << " " << c.bits;
    }
    // The format still holds the last bad case, yet device 5 gets MMSYSERR_BADDEVICEID, so the
    // device number is checked before the format.
    EXPECT_EQ(waveOutOpen(&device, 5, &format, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
}

} // namespace
