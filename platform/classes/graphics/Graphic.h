// TGraphic: a picture of some format that draws itself on a canvas, stores
// itself in streams and files, and tells OnChange and OnProgress.
#pragma once

#include "platform/classes/graphics/GraphicsTypes.h"
#include "platform/rtl/Persistent.h"

#include <functional>
#include <memory>
#include <string>

class TCanvas;
class TStream;

enum TProgressStage { psStarting, psRunning, psEnding };
using TProgressEvent = std::function<void(TObject* Sender, TProgressStage Stage, uint8_t PercentDone, bool RedrawNow,
                                          const TRect& R, const std::string& Msg)>;

class TGraphic : public TPersistent {
public:
    std::string ClassName() const override { return "TGraphic"; }
    // Form files keep a graphic that is a property of its own (a button's
    // Glyph) as the binary property Data: the graphic's stream.
    void DefineProperties(TFiler* Filer) override;

    virtual bool Empty() const = 0;
    virtual int32_t Width() const = 0;
    virtual void SetWidth(int32_t Value) = 0;
    virtual int32_t Height() const = 0;
    virtual void SetHeight(int32_t Value) = 0;
    virtual HPALETTE Palette() { return 0; }
    virtual void SetPalette(HPALETTE) {}
    bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool Value);
    bool Modified() const { return FModified; }
    void SetModified(bool Value);

    virtual void LoadFromStream(TStream* Stream) = 0;
    virtual void SaveToStream(TStream* Stream) = 0;
    // Clipboard data of a format (a GDI object or a global memory block) and
    // its palette. Saving makes new objects the caller then owns.
    virtual void LoadFromClipboardFormat(uint16_t Format, HANDLE Data, HPALETTE Palette) = 0;
    virtual void SaveToClipboardFormat(uint16_t& Format, HANDLE& Data, HPALETTE& Palette) = 0;
    // Windows file names, through the machine's drives.
    void LoadFromFile(const std::string& FileName);
    void SaveToFile(const std::string& FileName);

    TNotifyEvent OnChange;
    TProgressEvent OnProgress;

protected:
    friend class TCanvas;
    virtual void Draw(TCanvas* ACanvas, const TRect& Rect) = 0;
    virtual void Changed(TObject* Sender);
    void Progress(TObject* Sender, TProgressStage Stage, uint8_t PercentDone, bool RedrawNow, const TRect& R,
                  const std::string& Msg);

private:
    bool FTransparent = false;
    bool FModified = false;
};

// A graphic class by name, able to make instances (the registries of
// TPicture hold these).
struct TGraphicClass {
    std::string Name;
    std::function<std::unique_ptr<TGraphic>()> Create;
};

template <typename T>
TGraphicClass GraphicClassOf()
{
    return TGraphicClass{T().ClassName(), [] { return std::unique_ptr<TGraphic>(new T()); }};
}
