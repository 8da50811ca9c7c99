/*
 * A control that plays an AVI file's frames on a timer, with the clip's sound through TAudioPlay,
 * and that can draw over what lies behind it. Open reads the whole file into one bitmap per
 * picture plus a map from frames to pictures. Play sets the range and passes and starts the timer
 * and sound, and Tick steps one frame per period. In transparent mode, Paint copies the parent's
 * painting under the control, and a hook shared by all live controls marks that copy stale when an
 * overlapping related window sizes, paints or is erased. While the form loads, the file and
 * activity are only stored; Loaded opens and starts them.
 */
#include "lookup/AviPlay.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/win/gdi/Rects.h"
#include "platform/win/user/MessageHooks.h"
#include "platform/win/user/PointerParams.h"
#include "platform/win/user/UpdateRegion.h"
#include "platform/win/user/WindowPlacement.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const bool Registered = (RegisterClasses({&TDCAVIPlay::StaticClass()}), true);

void Fire(const TNotifyEvent& Event, TObject* Sender)
{
    // An event with no handler is skipped.
    if (Event)
        Event(Sender);
}

// The live controls and the hook that sees every message sent to a window
// procedure while one lives: a window that sizes, paints, erases or gets a
// control notification tells the transparent controls over it to take
// their background again.
struct TOverlapRepair {
    std::vector<TDCAVIPlay*> Controls;
    HHOOK Hook = 0;

    ~TOverlapRepair()
    {
        if (Hook)
            UnhookWindowsHookEx(Hook);
    }
};

TOverlapRepair& OverlapRepair()
{
    // One record for the whole process, made on first use.
    static TOverlapRepair Repair;
    return Repair;
}

constexpr UINT kFirstControlNotification = 48129;
constexpr UINT kLastControlNotification = 48627;

bool ChangesWhatLiesBehind(UINT Message)
{
    return Message == WM_SIZE || Message == WM_PAINT || Message == WM_ERASEBKGND ||
        (Message >= kFirstControlNotification && Message <= kLastControlNotification);
}

LRESULT RepairOverlaps(int32_t Code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* Sent = PointerFromParam<const CWPSTRUCT>(lParam);
    if (Code == HC_ACTION && Sent && ChangesWhatLiesBehind(Sent->message)) {
        // The loop runs over a copy, so controls that register or unregister during the calls
        // don't disturb it.
        const std::vector<TDCAVIPlay*> Controls = OverlapRepair().Controls;
        for (TDCAVIPlay* Control : Controls)
            Control->BackgroundChanged(Sent->hwnd);
    }
    // Every message is passed on to the next hook, whatever happened here.
    return CallNextHookEx(OverlapRepair().Hook, Code, wParam, lParam);
}

void Register(TDCAVIPlay* Control)
{
    TOverlapRepair& Repair = OverlapRepair();
    Repair.Controls.push_back(Control);
    // The hook is installed with the first control and removed with the last.
    if (!Repair.Hook)
        Repair.Hook = SetWindowsHookExA(WH_CALLWNDPROC, &RepairOverlaps, 0, 0);
}

void Unregister(TDCAVIPlay* Control)
{
    TOverlapRepair& Repair = OverlapRepair();
    std::erase(Repair.Controls, Control);
    if (Repair.Controls.empty() && Repair.Hook) {
        UnhookWindowsHookEx(Repair.Hook);
        Repair.Hook = 0;
    }
}

} // namespace

const TMetaClass& TDCAVIPlay::StaticClass()
{
    using C = TDCAVIPlay;
    static const TMetaClass Class = TClassBuilder<C>("TDCAVIPlay", &TCustomControl::StaticClass())
                                        .Boolean("Active", &C::Active, &C::SetActive)
                                        .Default(false)
                                        .Enum("Align", AlignType(), &C::Align, &C::SetAlign)
                                        .Default(alNone)
                                        .Boolean("AutoSize", &C::AutoSize, &C::SetAutoSize)
                                        .Default(true)
                                        .Boolean("Center", &C::Center, &C::SetCenter)
                                        .Default(true)
                                        .Integer("Color", &C::Color, &C::SetColor)
                                        .Default(clBtnFace)
                                        .String("FileName", &C::FileName, &C::SetFileName)
                                        .Boolean("PlaySound", &C::PlaySound, &C::SetPlaySound)
                                        .Default(true)
                                        .Integer("Repetitions", &C::Repetitions, &C::SetRepetitions)
                                        .Default(0)
                                        .Integer("StartFrame", &C::StartFrame, &C::SetStartFrame)
                                        .Default(1)
                                        .Integer("StopFrame", &C::StopFrame, &C::SetStopFrame)
                                        .Default(0)
                                        .Boolean("Stretch", &C::Stretch, &C::SetStretch)
                                        .Default(false)
                                        .Boolean("Transparent", &C::Transparent, &C::SetTransparent)
                                        .Default(true)
                                        .Event("OnOpen", &C::OnOpen)
                                        .Event("OnClose", &C::OnClose)
                                        .Event("OnStart", &C::OnStart)
                                        .Event("OnStop", &C::OnStop)
                                        .Build();
    return Class;
}

TDCAVIPlay::TDCAVIPlay(TComponent* AOwner) : TCustomControl(AOwner), timer_(new TTimer(this))
{
    // Starts with the button-face color that the class registers as its default and a size of 100
    // by 50; the timer stays off until Play.
    SetColor(clBtnFace);
    StoreBounds(0, 0, 100, 50);
    timer_->SetEnabled(false);
    timer_->OnTimer = [this](TObject* Sender) { Tick(Sender); };
    Register(this);
}

TDCAVIPlay::~TDCAVIPlay()
{
    // The control leaves the shared list first, so the hook does not call it while it is being
    // destroyed.
    Unregister(this);
    timer_->SetEnabled(false);
}

void TDCAVIPlay::BackgroundChanged(HWND Changed)
{
    // Only a transparent control with a window reacts, and never to messages for its own window.
    if (!transparent_ || !HandleAllocated() || Changed == Handle())
        return;
    const TWinControl* Target = FindControl(Changed);
    // A related window is the owner or another of the owner's controls that is not a player, so
    // another player's messages never mark this one stale.
    const bool Related = Target &&
        (Target == Owner() || (Target->Owner() == Owner() && !dynamic_cast<const TDCAVIPlay*>(Target)));
    RECT Mine, Theirs, Common;
    // Rectangles are compared in screen coordinates; only an overlap makes the saved background
    // stale.
    if (!Related || !GetWindowRect(Handle(), &Mine) || !GetWindowRect(Changed, &Theirs) ||
        !IntersectRect(&Common, &Mine, &Theirs))
        return;
    backgroundStale_ = true;
    // TRUE erases as well, and the stale flag makes the next Paint retake the background.
    InvalidateRect(Handle(), nullptr, TRUE);
}

// ------------------------------------------------------------ the file

std::unique_ptr<TBitmap> TDCAVIPlay::FrameBitmap(const std::vector<uint8_t>& Pixels, int32_t Width, int32_t Height) const
{
    auto Bitmap = std::make_unique<TBitmap>();
    Bitmap->SetPixelFormat(pf24bit);
    Bitmap->SetSize(Width, Height);
    // Each row is Width*3 bytes with no padding: Pixels must hold Height such rows, and row y goes
    // to scan line y.
    const size_t Row = size_t(Width) * 3;
    for (int32_t y = 0; y < Height; ++y)
        std::memcpy(Bitmap->ScanLine(y), Pixels.data() + size_t(y) * Row, Row);
    return Bitmap;
}

void TDCAVIPlay::Open()
{
    if (fileName_.empty())
        return;
    try {
        const TAviVideo Video = ReadAviFile(fileName_);
        // Pictures are appended, so the control must be closed first; SetFileName closes before it
        // opens.
        for (const std::vector<uint8_t>& Pixels : Video.Pictures)
            pictures_.push_back(FrameBitmap(Pixels, Video.Width, Video.Height));
        frames_ = Video.Frames;
        framePeriod_ = Video.FramePeriod();
        scale_ = Video.Scale;
        rate_ = Video.Rate;
        audio_ = Video.Audio;
        openError_.clear();
        // The file's start frame is cut to the last frame, so a start beyond the clip's length
        // becomes its last frame.
        startFrame_ = ClampFrame(int32_t(std::min<uint32_t>(Video.Start, uint32_t(FrameCount() - 1))));
    } catch (const Exception& E) {
        pictures_.clear();
        frames_.clear();
        openError_ = E.Message();
        return;
    }
    // A freshly opened file plays to its last frame; Loaded puts back the stored range after this.
    stopFrame_ = FrameCount() - 1;
    currentFrame_ = startFrame_;
    ApplyAutoSize();
    backgroundStale_ = true;
    Invalidate();
    Fire(OnOpen, this);
}

void TDCAVIPlay::Close()
{
    if (!Opened())
        return;
    StopPlay();
    pictures_.clear();
    frames_.clear();
    audio_ = TAviAudio{};
    Fire(OnClose, this);
}

void TDCAVIPlay::SetFileName(const std::string& Value)
{
    if (Value == fileName_)
        return;
    fileName_ = Value;
    // While loading, only the name is kept; Loaded opens the file.
    if (ComponentState().Contains(csLoading))
        return;
    // Read before Close, which stops the play and clears active_.
    const bool WasActive = active_;
    Close();
    Open();
    Invalidate();
    if (WasActive)
        Play(startFrame_, stopFrame_, repetitions_);
}

void TDCAVIPlay::Loaded()
{
    TCustomControl::Loaded();
    // Open overwrites the start and stop frames, so the values read from the stream are kept and
    // then clamped to the file.
    const int32_t Start = startFrame_, Stop = stopFrame_;
    Open();
    startFrame_ = ClampFrame(Start);
    stopFrame_ = ClampFrame(Stop);
    if (active_) {
        // Cleared so that it is set again only by Play, which runs only when the file opened;
        // otherwise the control stays inactive.
        active_ = false;
        if (Opened())
            Play(startFrame_, stopFrame_, repetitions_);
    }
}

// ------------------------------------------------------------ playing

void TDCAVIPlay::SetActive(bool Value)
{
    if (Value == active_)
        return;
    if (ComponentState().Contains(csLoading)) {
        active_ = Value;
        return;
    }
    if (Value)
        Play(startFrame_, stopFrame_, repetitions_);
    else
        StopPlay();
}

void TDCAVIPlay::Play(int32_t Start, int32_t Stop, int32_t Count)
{
    StopPlay();
    if (!Opened())
        return;
    startFrame_ = ClampFrame(Start);
    stopFrame_ = ClampFrame(Stop);
    currentFrame_ = startFrame_;
    // A Count of 0 or less plays without end; a Count of 2 plays two passes, as Tick counts them.
    passesLeft_ = std::max(Count, 0);
    Fire(OnStart, this);
    active_ = true;
    StartSound(currentFrame_, stopFrame_);
    // The timer ticks once per frame period of the file.
    timer_->SetInterval(framePeriod_);
    timer_->SetEnabled(true);
    Invalidate();
}

void TDCAVIPlay::StopPlay()
{
    timer_->SetEnabled(false);
    // The timer is stopped even when idle, but OnStop fires only for a running play.
    if (!active_)
        return;
    sound_.Stop();
    active_ = false;
    Fire(OnStop, this);
    Invalidate();
}

// One frame period on: at the end of a pass the next pass starts over, or
// the play ends after its last counted pass.
void TDCAVIPlay::Tick(TObject*)
{
    if (currentFrame_ >= stopFrame_) {
        // With passesLeft_ at 2, the first pass end leaves 1 and starts over, and the second
        // reaches 0 and stops; at 0 the decrement is never reached.
        if (passesLeft_ > 0 && --passesLeft_ == 0) {
            StopPlay();
            return;
        }
        // One before the start frame, because the increment below then moves to it; the sound
        // restarts with each pass.
        currentFrame_ = startFrame_ - 1;
        StartSound(startFrame_, stopFrame_);
    }
    ++currentFrame_;
    Invalidate();
}

void TDCAVIPlay::SetPlaySound(bool Value)
{
    playSound_ = Value;
    if (!active_)
        return;
    // Turning sound on mid-play starts it at the current frame, not at the start frame.
    if (Value)
        StartSound(currentFrame_, stopFrame_);
    else
        sound_.Stop();
}

// A frame's time in milliseconds, as the audio sample at that time.
int64_t TDCAVIPlay::SampleOfFrame(int32_t Frame) const
{
    // Frame*Scale/Rate seconds, rounded to whole milliseconds: frame 30 at Scale 1 and Rate 15 is
    // 2000 ms, which at 22050 samples a second is sample 44100.
    const int64_t Ms = std::llround(double(Frame) * scale_ * 1000.0 / rate_);
    return Ms * audio_.SamplesPerSec / 1000;
}

void TDCAVIPlay::StartSound(int32_t From, int32_t To)
{
    if (!audio_.Present() || !playSound_)
        return;
    // The control's window receives MM_WOM_DONE, which WndProc hands to the player.
    sound_.Play(Handle(), audio_, SampleOfFrame(From), SampleOfFrame(To));
}

void TDCAVIPlay::Seek(int32_t Frame)
{
    // Seeking to the current frame neither stops the play nor repaints.
    if (Frame == currentFrame_)
        return;
    StopPlay();
    currentFrame_ = Opened() ? std::clamp(Frame, 0, FrameCount() - 1) : Frame;
    Invalidate();
}

int32_t TDCAVIPlay::ClampFrame(int32_t Frame) const
{
    // Before a file is open, the frame is kept as given, so Loaded can clamp it once the file is
    // read.
    return Opened() ? std::clamp(Frame, 0, FrameCount() - 1) : Frame;
}

// ------------------------------------------------------------ drawing

void TDCAVIPlay::SetAutoSize(bool Value)
{
    autoSize_ = Value;
    ApplyAutoSize();
}

void TDCAVIPlay::ApplyAutoSize()
{
    // Takes the first picture's size; every picture is built with the file's one width and height.
    if (autoSize_ && Opened())
        SetBounds(Left(), Top(), pictures_[0]->Width(), pictures_[0]->Height());
}

void TDCAVIPlay::SetCenter(bool Value)
{
    center_ = Value;
    Invalidate();
}

void TDCAVIPlay::SetStretch(bool Value)
{
    stretch_ = Value;
    Invalidate();
}

void TDCAVIPlay::SetTransparent(bool Value)
{
    transparent_ = Value;
    Invalidate();
}

TRect TDCAVIPlay::ContentRect() const
{
    if (stretch_ || !Opened())
        return TRect{0, 0, ClientWidth(), ClientHeight()};
    const int32_t Width = pictures_[0]->Width(), Height = pictures_[0]->Height();
    // Centered, a 60 by 30 picture in a 100 by 50 client lands at 20,10 to 80,40; a larger picture
    // gets negative offsets and is cut evenly on both sides.
    const int32_t X = center_ ? (ClientWidth() - Width) / 2 : 0;
    const int32_t Y = center_ ? (ClientHeight() - Height) / 2 : 0;
    return TRect{X, Y, X + Width, Y + Height};
}

void TDCAVIPlay::SaveBackground()
{
    TWinControl* Under = Parent();
    // Renders the whole parent, erase and paint, into a bitmap the size of its client area, then
    // keeps only the part under this control's bounds.
    TBitmap Whole;
    Whole.SetSize(Under->ClientWidth(), Under->ClientHeight());
    const HDC DC = Whole.Canvas()->Handle();
    Under->Perform(WM_ERASEBKGND, WPARAM(DC), 0);
    Under->Perform(WM_PAINT, WPARAM(DC), 0);
    background_ = std::make_unique<TBitmap>();
    background_->SetSize(Width(), Height());
    background_->Canvas()->CopyRect(TRect{0, 0, Width(), Height()}, Whole.Canvas(), BoundsRect());
    backgroundStale_ = false;
}

void TDCAVIPlay::WndProc(TMessage& Message)
{
    // Moving or sizing puts other parent pixels underneath, so the saved background must be taken
    // again.
    if (Message.Msg == WM_MOVE || Message.Msg == WM_SIZE)
        backgroundStale_ = true;
    // Sound notifications go to the player and not on to the base procedure.
    if (Message.Msg == MM_WOM_DONE) {
        sound_.BufferDone();
        return;
    }
    TCustomControl::WndProc(Message);
}

void TDCAVIPlay::Paint()
{
    TCanvas& Canvas = *this->Canvas();
    if (transparent_ && Parent()) {
        // While playing, the saved background is reused for each frame unless something marked it
        // stale; while idle, each paint takes it again.
        if (backgroundStale_ || !active_)
            SaveBackground();
        Canvas.Draw(0, 0, background_.get());
    } else {
        Canvas.Brush()->SetColor(Color());
        Canvas.FillRect(TRect{0, 0, ClientWidth(), ClientHeight()});
    }
    // Nothing is drawn for a frame outside the file, such as one set by Seek before a file was
    // open.
    if (!Opened() || currentFrame_ < 0 || currentFrame_ >= FrameCount())
        return;
    // frames_ maps the frame number to the index of its picture.
    TBitmap& Frame = *pictures_[frames_[size_t(currentFrame_)]];
    Frame.SetTransparent(transparent_);
    Canvas.StretchDraw(ContentRect(), &Frame);
}
