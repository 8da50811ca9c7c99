// GIF 87a/89a pictures: the image that owns a file's item tree (header,
// frames with their extensions, trailer) and reads and writes whole files.
// The items, colour maps, extensions and the LZW coding live in the
// GIFImage<Part> units included here.
#pragma once

#include "pictures/GIFImageColorMap.h"
#include "pictures/GIFImageExtensions.h"
#include "pictures/GIFImageFrame.h"
#include "pictures/GIFImageHeader.h"
#include "pictures/GIFImageItems.h"
#include "platform/classes/Graphic.h"

#include <functional>
#include <string>

using TGIFWarning = std::function<void(TObject* Sender, int32_t Severity, const std::string& Message)>;

class TGIFImage : public TPersistent {
public:
    TGIFImage();
    ~TGIFImage() override;
    std::string ClassName() const override { return "TGIFImage"; }

    TGIFHeader& Header() { return FHeader; }
    const TGIFImageList& Images() const { return FImages; }
    TGIFImageList& Images() { return FImages; }
    bool Empty() const { return FImages.Count() == 0; }
    // The logical screen.
    int32_t Width() const { return FHeader.Width(); }
    int32_t Height() const { return FHeader.Height(); }

    // Frees every frame and empties the global map; the screen becomes 0 x 0.
    void Clear();
    // Replaces the image by a whole file. A logical screen of 0 takes the
    // frames' extent. Errors raise GIFException and keep what was read.
    void LoadFromStream(TStream* Stream);
    // Header, frames, trailer ("Unsupported GIF version" for no frames).
    void SaveToStream(TStream* Stream);

    // The colour bits of the richest colour map, global or local.
    int32_t LargestBitsPerPixel() const;

    // A recoverable problem (severity 1) found by Sender; loading goes on.
    virtual void Warning(TObject* Sender, int32_t Severity, const std::string& Message);
    void Progress(TObject* Sender, TProgressStage Stage, uint8_t PercentDone, bool RedrawNow,
                  const std::string& Msg);

    TGIFWarning OnWarning;
    TProgressEvent OnProgress;

private:
    void FitScreenToFrames();
    // Runs Work between the starting and ending progress of Msg; the ending
    // reports 0 when Work raises.
    void WithProgress(const std::string& Msg, const std::function<void()>& Work);

    TGIFHeader FHeader;
    TGIFImageList FImages;
};
