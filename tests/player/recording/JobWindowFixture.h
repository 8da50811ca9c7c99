// The conversion job windows on a temporary machine, with the fake converter
// as their outside program and a made-up desktop, and helpers that wait for
// a started job to end and read the log.
#pragma once

#include "player/recording/ConversionLists.h"
#include "player/recording/cd2wavfrm2.h"
#include "player/recording/wav2mp3.h"

#include "platform/rtl/HostPath.h"
#include "tests/player/recording/FakeDesktop.h"
#include "tests/support/FormTestSupport.h"

#include <filesystem>
#include <fstream>
#include <regex>

class JobWindowTest : public FormTest {
protected:
    JobWindowTest()
    {
        std::filesystem::create_directories(machine.DriveC() / "Music");
        cd2wavfrm = new Tcd2wavfrm(Application);
        wav2mp3frm = new Twav2mp3frm(Application);
        Extractor().FAppPath = WindowsPathOf(VELMORIN_FAKE_CONVERTER);
        Extractor().FDestDir = "C:\\Music";
        Extractor().FTrkParam = "--track ";
        Extractor().FFileNameParam = "--out ";
        Extractor().FSuccessExitCode = "0";
        Extractor().FArtist = "Band";
        Extractor().FWavFiles = &wavs;
        Encoder().FAppPath = Extractor().FAppPath;
        Encoder().FDestDir = "C:\\Music";
        Encoder().FSrcFileParam = "-";
        Encoder().FDestFileParam = "--out ";
        Encoder().FSuccessExitCode = "0";
        Encoder().FWavQueue = &wavs;
        Encoder().FMp3Files = &mp3s;
    }
    ~JobWindowTest() override
    {
        cd2wavfrm = nullptr;
        wav2mp3frm = nullptr;
    }

    static Tcd2wavfrm& Extractor() { return *cd2wavfrm; }
    static Twav2mp3frm& Encoder() { return *wav2mp3frm; }

    // Jobs of the given songs, tracks 1 on, each a minute long.
    void AddJobs(const std::vector<std::string>& Songs)
    {
        for (size_t i = 0; i < Songs.size(); ++i)
            Extractor().ToConvertLBox->Items()->Add(std::to_string(i + 1) + "\t" + Songs[i] + "\t$0000EA60");
    }

    // Lets the running program end and the window's timer judge it.
    void FinishJob(TJobWindow& Window)
    {
        WaitForSingleObject(Window.RunApp1->ProcessHandle(), 10000);
        clock.Advance(1000);
        Pump();
    }

    // Finishes jobs until the window has none left.
    void FinishAll(TJobWindow& Window, int Limit = 20)
    {
        for (int i = 0; i < Limit && Window.FState != jsAllDone && Window.FState != jsAborted; ++i)
            FinishJob(Window);
        ASSERT_TRUE(Window.FState == jsAllDone || Window.FState == jsAborted) << "state " << int(Window.FState);
    }

    // The log without its time stamps: "(...)" at a line's start becomes "()".
    static std::vector<std::string> LogOf(const TJobWindow& Window)
    {
        std::vector<std::string> lines;
        const std::regex stamp("^\\([^)]*\\)");
        for (int32_t i = 0; i < Window.StatusMemo->Lines()->Count(); ++i)
            lines.push_back(std::regex_replace(Window.StatusMemo->Lines()->Strings(i), stamp, "()"));
        return lines;
    }

    std::filesystem::path Host(const std::string& WindowsPath) const { return HostPathOf(WindowsPath); }

    TFakeDesktop desktop;
    TStringList wavs;
    TStringList mp3s;
};
