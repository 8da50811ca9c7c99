// TDCAVIPlay: a control that plays the frames of an AVI clip in place,
// stretched or centred, opaque or transparent: then the frame's bottom-left
// colour is left out over what lies behind the control, as its parent paints
// it (its background and graphic controls) into a saved background. Frames advance on a timer of the window's own
// loop, one every frame period of the clip (at least 1 ms); a clip that
// cannot be read leaves the control closed, painting only its Color. With
// PlaySound, the clip's sound from the play's first frame to its stop frame
// is played with each pass. A hook on every sent message keeps a
// transparent control's background current when a window under it changes.
#pragma once

#include "lookup/AudioPlay.h"
#include "lookup/AviReader.h"
#include "platform/classes/controls/CustomControl.h"
#include "platform/classes/controls/Timer.h"
#include "platform/classes/graphics/Bitmap.h"

#include <memory>
#include <vector>

class TDCAVIPlay : public TCustomControl {
public:
    explicit TDCAVIPlay(TComponent* AOwner);
    ~TDCAVIPlay() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    bool Active() const { return active_; }
    void SetActive(bool Value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value);
    bool Center() const { return center_; }
    void SetCenter(bool Value);
    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& Value);
    bool PlaySound() const { return playSound_; }
    void SetPlaySound(bool Value);
    int32_t Repetitions() const { return repetitions_; }
    void SetRepetitions(int32_t Value) { repetitions_ = std::max(Value, 0); }
    int32_t StartFrame() const { return startFrame_; }
    void SetStartFrame(int32_t Value) { startFrame_ = ClampFrame(Value); }
    int32_t StopFrame() const { return stopFrame_; }
    void SetStopFrame(int32_t Value) { stopFrame_ = ClampFrame(Value); }
    bool Stretch() const { return stretch_; }
    void SetStretch(bool Value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value);

    TNotifyEvent OnOpen;
    TNotifyEvent OnClose;
    TNotifyEvent OnStart;
    TNotifyEvent OnStop;

    bool Opened() const { return !frames_.empty(); }
    int32_t FrameCount() const { return int32_t(frames_.size()); }
    // The distinct pictures the frames show (a picture repeated in the clip
    // is held once).
    int32_t PictureCount() const { return int32_t(pictures_.size()); }
    int32_t CurrentFrame() const { return currentFrame_; }
    uint32_t FramePeriod() const { return framePeriod_; }
    // Why the last file could not be opened; empty when it could.
    const std::string& OpenError() const { return openError_; }

    void Open();
    void Close();
    void Play(int32_t Start, int32_t Stop, int32_t Count);
    void StopPlay();
    void Seek(int32_t Frame);
    // Something was drawn or sized in the window Changed: when it lies under
    // this transparent control and belongs with it (its owner, or a sibling
    // of the same owner that is no animation control), the background is
    // taken again and the control repainted.
    void BackgroundChanged(HWND Changed);

protected:
    void Paint() override;
    void Loaded() override;
    void WndProc(TMessage& Message) override;

private:
    void Tick(TObject* Sender);
    // The sound of frames From to To (its time span), when there is sound
    // and PlaySound.
    void StartSound(int32_t From, int32_t To);
    int64_t SampleOfFrame(int32_t Frame) const;
    void ApplyAutoSize();
    int32_t ClampFrame(int32_t Frame) const;
    TRect ContentRect() const;
    std::unique_ptr<TBitmap> FrameBitmap(const std::vector<uint8_t>& Pixels, int32_t Width, int32_t Height) const;
    // The parent's picture under the control, painted into a memory bitmap.
    void SaveBackground();

    bool active_ = false;
    bool autoSize_ = true;
    bool center_ = true;
    bool playSound_ = true;
    bool stretch_ = false;
    bool transparent_ = true;
    int32_t repetitions_ = 0;
    int32_t startFrame_ = 1;
    int32_t stopFrame_ = 0;
    std::string fileName_;
    std::string openError_;
    std::vector<std::unique_ptr<TBitmap>> pictures_;
    // Each frame's picture.
    std::vector<uint32_t> frames_;
    int32_t currentFrame_ = 0;
    int32_t passesLeft_ = 0;
    uint32_t framePeriod_ = 0;
    uint32_t scale_ = 1;
    uint32_t rate_ = 1;
    TAviAudio audio_;
    TAudioPlay sound_;
    TTimer* timer_ = nullptr;
    // What lies behind the control, for transparent drawing; taken again
    // when stale (moved, resized, opened) and while the clip is not playing.
    std::unique_ptr<TBitmap> background_;
    bool backgroundStale_ = true;
};
