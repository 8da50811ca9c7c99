#include "pictures/GIFImage.h"

#include <algorithm>

TGIFImage::TGIFImage() : FHeader(this), FImages(this)
{
}

TGIFImage::~TGIFImage()
{
    FImages.Clear();
}

void TGIFImage::Clear()
{
    FImages.Clear();
    FHeader.ColorMap().Clear();
    FHeader.SetWidth(0);
    FHeader.SetHeight(0);
    FHeader.Prepare();
}

void TGIFImage::LoadFromStream(TStream* Stream)
{
    WithProgress("Loading...", [&] {
        Clear();
        FHeader.LoadFromStream(Stream);
        FImages.LoadFromStream(Stream, this);
        TGIFTrailer(this).LoadFromStream(Stream);
        FitScreenToFrames();
    });
}

void TGIFImage::SaveToStream(TStream* Stream)
{
    WithProgress("Saving...", [&] {
        FHeader.SaveToStream(Stream);
        for (int32_t i = 0; i < FImages.Count(); ++i) {
            FImages.SubImages(i)->SaveToStream(Stream);
            Progress(this, psRunning, static_cast<uint8_t>((i + 1) * 100 / FImages.Count()), false, "Saving...");
        }
        TGIFTrailer(this).SaveToStream(Stream);
    });
}

void TGIFImage::WithProgress(const std::string& Msg, const std::function<void()>& Work)
{
    Progress(this, psStarting, 0, false, Msg);
    try {
        Work();
    } catch (...) {
        Progress(this, psEnding, 0, true, Msg);
        throw;
    }
    Progress(this, psEnding, 100, true, Msg);
}

void TGIFImage::FitScreenToFrames()
{
    int32_t right = 0;
    int32_t bottom = 0;
    for (int32_t i = 0; i < FImages.Count(); ++i) {
        const TGIFSubImage* frame = FImages.SubImages(i);
        right = std::max(right, frame->Left() + frame->Width());
        bottom = std::max(bottom, frame->Top() + frame->Height());
    }
    if (FHeader.Width() == 0)
        FHeader.SetWidth(static_cast<uint16_t>(std::min(right, 0xFFFF)));
    if (FHeader.Height() == 0)
        FHeader.SetHeight(static_cast<uint16_t>(std::min(bottom, 0xFFFF)));
}

int32_t TGIFImage::LargestBitsPerPixel() const
{
    int32_t bits = FHeader.ColorMap().BitsPerPixel();
    for (int32_t i = 0; i < FImages.Count(); ++i)
        bits = std::max(bits, FImages.SubImages(i)->ColorMap().BitsPerPixel());
    return bits;
}

void TGIFImage::Warning(TObject* Sender, int32_t Severity, const std::string& Message)
{
    if (OnWarning)
        OnWarning(Sender, Severity, Message);
}

void TGIFImage::Progress(TObject* Sender, TProgressStage Stage, uint8_t PercentDone, bool RedrawNow,
                         const std::string& Msg)
{
    if (OnProgress)
        OnProgress(Sender, Stage, PercentDone, RedrawNow, TRect{}, Msg);
}
