// TSmartImage: the picture control of both programs. It shows its picture at
// the top left, centred, stretched to the control or fitted with its aspect
// kept, optionally with the colour of its top-left pixel left out, and can
// size itself to the picture.
#pragma once

#include "platform/classes/controls/GraphicControl.h"
#include "platform/classes/graphics/Picture.h"

#include <memory>

class TSmartImage : public TGraphicControl {
public:
    explicit TSmartImage(TComponent* AOwner);
    ~TSmartImage() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TPicture* Picture() const { return picture_.get(); }
    // Copies Value into the control's own picture.
    void SetPicture(TPicture* Value) { picture_->Assign(Value); }
    // The control takes the picture's size whenever the picture changes.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value);
    bool Center() const { return center_; }
    void SetCenter(bool Value);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool Value);
    // With Stretch: the largest rectangle of the picture's proportions.
    bool MaintainAspect() const { return maintainAspect_; }
    void SetMaintainAspect(bool Value);
    // Leaves out the colour of the picture's top-left pixel. An icon is
    // always drawn transparently: writes are ignored while it is shown.
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool Value);

    // Writes the picture in its own format; a ".jpg" name gets a JPEG file of
    // JPEGQuality through the image library.
    void SaveToFile(const std::string& FileName);

    void WndProc(TMessage& Message) override;
    // For a bitmap picture the drawing copy's palette (the picture's while
    // the copy is empty); none for other graphics.
    HPALETTE GetPalette() override;

protected:
    void Paint() override;

private:
    void PictureChanged(TObject* Sender);
    // Opaque exactly when the picture is a bitmap of the control's size.
    void UpdateOpaque();
    // The copy that is drawn instead of the picture: the bitmap while
    // Transparent is on, an icon on the control's colour, else empty.
    void RebuildDrawingCopy();
    bool ShowsIcon() const;
    TGraphic* DrawnGraphic() const;
    TRect TargetRect(int32_t PictureWidth, int32_t PictureHeight) const;
    void DrawTransparent(TGraphic* Graphic, const TRect& Target);
    void SetLook(bool& Field, bool Value);

    std::unique_ptr<TPicture> picture_;
    std::unique_ptr<TBitmap> drawingCopy_;
    bool autoSize_ = false;
    bool center_ = false;
    bool stretch_ = false;
    bool maintainAspect_ = true;
    bool transparent_ = false;
};

// The largest rectangle of Picture's proportions inside Client, from Client's
// top left or, with Centered, in the middle of the spare room; Client itself
// when either has no area.
TRect AspectFit(const TRect& Picture, const TRect& Client, bool Centered);
