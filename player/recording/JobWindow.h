// What the two conversion job windows share: they run one outside program at
// a time through their runner, watch it on a one-second timer, write each
// event to their log and report their progress through a state value that
// the conversion batch polls. A window's user can end the running job or
// all of them; the program is then asked to quit and, when it doesn't, ended
// with its whole process group, and its job is never judged.
#pragma once

#include "controls/ElastFrm.h"
#include "controls/SplitterWnd.h"
#include "platform/classes/controls/Buttons.h"
#include "platform/classes/controls/Edit.h"
#include "platform/classes/controls/ExtCtrls.h"
#include "platform/classes/controls/MessageDialogs.h"
#include "platform/classes/controls/StdCtrls.h"
#include "platform/classes/controls/Timer.h"
#include "platform/classes/core/IniFiles.h"
#include "player/recording/ExitJudge.h"
#include "player/recording/JobOutput.h"
#include "player/recording/RunApp.h"

// FState values.
enum TJobState : uint8_t {
    jsRunning = 0,
    jsJobSucceeded = 1,
    jsAllDone = 2,
    jsJobFailed = 3,
    jsAborted = 4,
};

class TJobWindow : public TForm {
public:
    explicit TJobWindow(TComponent* AOwner);
    ~TJobWindow() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TRunApp* RunApp1 = nullptr;
    TMemo* StatusMemo = nullptr;
    TTimer* Timer1 = nullptr;
    TBitBtn* KillTrkBtn = nullptr;
    TBitBtn* KillAllBtn = nullptr;
    TCheckBox* AutoDoc = nullptr;
    TSpeedButton* DetailsBtn = nullptr;
    TPanel* insideBtnPanel = nullptr;
    TSplitterWnd* SplitterWnd1 = nullptr;
    TPane* BtnPane = nullptr;
    TPane* MemoPane = nullptr;
    TElasticForm* ElasticForm1 = nullptr;

    std::string FAppPath;
    std::string FDestDir;
    std::string FMiscParams;
    std::string FSuccessExitCode;
    uint8_t FState = jsRunning;
    bool FHadErrors = false;

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    // Placement and the details toggle from the window's section of
    // "Velmorin.ini"; written back as the window moves once it was active.
    void FormShow(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormResize(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void Timer1Timer(TObject* Sender);
    void DetailsBtnClick(TObject* Sender);
    // The user moved the bar: placement written and panes relaid as after a
    // resize.
    void SplitterWnd1Resize(TObject* Sender);
    virtual void KillTrkBtnClick(TObject* Sender) = 0;
    virtual void KillAllBtnClick(TObject* Sender) = 0;

    // A move writes the placement, as a resize does.
    void WndProc(TMessage& Message) override;

    // True while the last started program runs.
    bool ProgramActive() const;
    // The batch is over: nothing is judged any more (the timer off, the
    // program's end no longer watched), a job still under way is stopped and
    // the batch's lists are let go.
    void DetachFromBatch();

protected:
    // The window's section of "Velmorin.ini" ("CD2WAV", "WAV2MP3").
    virtual const char* PlacementSection() const = 0;
    // Called once the watched program has ended by itself.
    virtual void AutoDocDestroyWnd(const TProcessOutcome& Outcome) = 0;
    // Forgets the batch's lists.
    virtual void DetachLists() = 0;

    // The user's stop under way. Stopping a program and asking about its
    // file handle messages, so the user's next click may come meanwhile: a
    // second stop of the same kind, or Abort Track during Abort All, is
    // ignored; Abort All during Abort Track ends the window's batch, and the
    // Abort Track then starts nothing.
    enum class TStopping : uint8_t { None, Track, All };
    class TStopScope {
    public:
        TStopScope(TJobWindow& Window, TStopping Kind) : window_(Window), was_(Window.stopping_)
        {
            Window.stopping_ = Kind;
        }
        ~TStopScope() { window_.stopping_ = was_; }
        TStopScope(const TStopScope&) = delete;
        TStopScope& operator=(const TStopScope&) = delete;

    private:
        TJobWindow& window_;
        TStopping was_;
    };
    // False when a stop of this kind or a greater one is under way.
    bool MayStop(TStopping Kind) const { return stopping_ < Kind; }

    void Log(const std::string& Line);
    static std::string Stamp();
    // Takes the success code setting and the trailing "\" of the folder.
    void PrepareBatch();
    // Starts the program with the command line, the destination folder as
    // its current folder and the timer on; false when it could not start,
    // and then the job's file is deleted if the job made it.
    bool StartProgram(const std::string& CommandLine);
    // Ends the running program: a quit request (its window's close, else
    // SIGTERM), a second's wait, then the user's choice between forcing it
    // (the whole process group is killed) and asking again.
    void StopProgram();
    // The timer off and the program stopped, unless the user chose to close
    // the window and leave it running.
    void EndProgramForAbort();
    // After EndProgramForAbort: the question whether to delete the file the
    // stopped job made (error or warning box); none when the program was
    // left running or the file was there before the job.
    void OfferToDeleteIncomplete(TMsgDlgType Kind);
    std::string ExecutableName() const;

    TExitJudge judge_;
    // The running job's file, noted before it starts and forgotten once the
    // job ends by itself.
    TJobOutput output_;
    bool keepProgram_ = false;

private:
    // The program's end is judged as soon as the message loop sees it; the
    // timer stays as the fallback.
    void WatchProgramEnd();
    void StopWatchingProgramEnd();

    // False while the stored form is read: a resize may come before
    // FormCreate has found the components.
    bool ComponentsFound() const { return RunApp1 != nullptr; }
    void WritePlacementKeys();
    // Never exactly over the other job window when both are shown (their
    // stored forms and stored keys may give them one place).
    void StepAsideFromOtherJobWindows();
    // With AutoDoc ticked, the program's window goes directly below this
    // one, as wide (not while this one is maximized); minimizing this one
    // minimizes it too.
    void DockProgramWindow();
    // The log pane back at the saved window height, or hidden with the
    // window shrunk by its size; the buttons keep their room either way.
    void ShowLog();
    void HideLog();
    // The buttons' pane from `SplitLocation`, a fraction of the window height.
    void ReadSplitLocation(TCustomIniFile& Ini);

    // Set by EndProgramForAbort when the user chose to leave the program
    // running.
    bool programKept_ = false;
    uint32_t endWatch_ = 0;
    TStopping stopping_ = TStopping::None;
    bool activated_ = false;
    int32_t hiddenLogHeight_ = 0;
};
