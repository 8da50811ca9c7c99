// The host an install asks of its surroundings: a form that holds the install
// hands it its own, the main archive asks the same one (and no longer once
// the install is gone), and a run goes to it for the cursor, the handling of
// queued input, its errors and the program's end.
#include "InstallRig.h"

#include "installer/engine/InstallHost.h"
#include "installer/engine/cmp_THrvcCompress.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Records what is asked of it; answers questions with Answer.
class TRecordingHost : public TInstallHost {
public:
    void ProcessMessages() override { ++Pumps; }
    int16_t SetCursor(int16_t Cursor) override
    {
        Cursors.push_back(Cursor);
        return std::exchange(Current, Cursor);
    }
    bool Ask(const std::string& Text, THostQuestion) override
    {
        Shown.push_back(Text);
        return Answer;
    }
    bool ShowMessage(const std::string& Text) override
    {
        Shown.push_back(Text);
        return true;
    }
    void ShowException(const Exception& E) override { Shown.push_back(E.Message()); }
    void Terminate() override { ++Terminations; }
    TCustomForm* MainForm() override { return nullptr; }
    std::string ProgramName() override { return "Recorder"; }
    void CatchExceptions(THostExceptionHandler Handler) override { Caught = std::move(Handler); }

    int32_t Pumps = 0;
    int32_t Terminations = 0;
    int16_t Current = crCross;
    bool Answer = false;
    std::vector<int16_t> Cursors;
    std::vector<std::string> Shown;
    THostExceptionHandler Caught;
};

class THostingForm : public TForm, public TInstallHostOwner {
public:
    THostingForm(TComponent* AOwner, TInstallHost& Host) : TForm(AOwner), host_(Host) {}
    TInstallHost& InstallHost() override { return host_; }

private:
    TInstallHost& host_;
};

std::string Noise(size_t Size)
{
    std::string bytes(Size, '\0');
    uint32_t seed = 11;
    for (char& c : bytes)
        c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
    return bytes;
}

} // namespace

TEST(InstallHost, TheFormHoldingTheInstallHandsItItsHostUntilTheInstallGoes)
{
    const TTemporaryMachine machine(MachineIniOf("Windows 95"));
    const TApplicationScope scope;
    TRecordingHost recorder;
    struct TCase {
        const char* What;
        bool Hosting;
        TInstallHost* Expected;
    };
    for (const TCase& c :
         {TCase{"a form with a host", true, &recorder}, TCase{"a plain form", false, &PlainInstallHost()}}) {
        SCOPED_TRACE(c.What);
        TForm* form = c.Hosting ? new THostingForm(Application, recorder) : new TForm(Application);
        auto* install = new TInstall(form);
        EXPECT_EQ(&install->Host(), c.Expected);
        EXPECT_EQ(&MainArchive().Host(), c.Expected);
        delete form;
        EXPECT_EQ(&MainArchive().Host(), &PlainInstallHost()) << "the archive never asks a host of a gone install";
        EXPECT_FALSE(recorder.Caught) << "the host no longer sends errors to a gone install";
    }
}

TEST(InstallHost, ARunShowsTheHourglassHandlesQueuedInputAndEndsTheProgramThroughItsHost)
{
    TRecordingHost recorder; // outlives the install, which asks it to the end
    TInstallRig rig;
    rig.BuildArchive({{"big.bin", Noise(200000)}});
    rig.AddFile("big.bin", 1);
    rig.Install()->SetHost(recorder);
    rig.Install()->Execute();
    EXPECT_EQ(rig.Read(TInstallRig::Destination("big.bin")), Noise(200000));
    EXPECT_GT(recorder.Pumps, 0) << "queued input is handled while the file is extracted";
    ASSERT_FALSE(recorder.Cursors.empty());
    EXPECT_EQ(recorder.Cursors.front(), crHourGlass);
    EXPECT_EQ(recorder.Current, crCross) << "the cursor is the one before the run";
    EXPECT_EQ(recorder.Terminations, 1);
    EXPECT_TRUE(recorder.Shown.empty());
}

TEST(InstallHost, ErrorsThatReachTheProgramsLoopAreShownAndEndTheRun)
{
    TRecordingHost recorder;
    TInstallRig rig;
    rig.AddFile("missing.txt", 1);
    rig.Install()->SetHost(recorder);
    ASSERT_TRUE(recorder.Caught);
    EXPECT_THROW(rig.Install()->Execute(), Exception) << "no archive to read";
    recorder.Caught(nullptr, Exception("the run failed"));
    EXPECT_EQ(recorder.Shown, std::vector<std::string>{"the run failed"});
    EXPECT_EQ(recorder.Terminations, 1);
    EXPECT_FALSE(rig.Install()->Running());
}

// A build from the command line ends the program; its failure is shown by a
// host that can show it and raised where there is no one to show it to.
TEST(InstallHost, AFailedBuildIsShownAndEndsTheProgramOrIsRaisedWithoutAHostThatShows)
{
    for (const bool shows : {true, false}) {
        SCOPED_TRACE(shows ? "the host shows it" : "the plain host");
        TRecordingHost recorder;
        TInstallRig rig;
        rig.Install()->SetHost(shows ? static_cast<TInstallHost&>(recorder) : PlainInstallHost());
        const auto build = [&rig] { rig.Install()->StartFromCommandLine({"-b"}); };
        if (shows) {
            build();
            ASSERT_EQ(recorder.Shown.size(), 1u);
            EXPECT_EQ(recorder.Terminations, 1);
        } else {
            EXPECT_THROW(build(), Exception);
        }
    }
}
