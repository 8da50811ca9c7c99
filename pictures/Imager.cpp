/*
 * A picture control that owns a TPicture and a drawing copy. The picture's OnChange runs
 * PictureChanged, which resizes the control under AutoSize, updates its opaque style, forces
 * transparency for icons, rebuilds the drawing copy and repaints. Paint draws the copy when it is
 * not empty, else the picture, in the rectangle TargetRect gives, going through DrawTransparent
 * while Transparent is on. AspectFit holds the fitting arithmetic behind Stretch with
 * MaintainAspect.
 */
#include "pictures/Imager.h"

#include "pictures/GIFImage.h"
#include "pictures/NViewLib.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/classes/graphics/MaskedDraw.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/user/Icons.h"

#include <cmath>

namespace {

// Pictures reach the control through TPicture, GIF files among them: naming
// the GIF format here links the GIF graphic class, which registers itself.
const bool Registered = (RegisterClass(TSmartImage::StaticClass()), CF_GIF(), true);

// Under the default rounding mode, ties go to the even number: 2.5 gives 2 and 3.5 gives 4.
int32_t RoundHalfEven(double Value)
{
    return static_cast<int32_t>(std::nearbyint(Value));
}

// The icon drawn on a bitmap of Color, one row higher than the icon (the
// last row all Color).
std::unique_ptr<TBitmap> IconOnColor(TIcon* Icon, TColor Color)
{
    auto Result = std::make_unique<TBitmap>();
    Result->SetSize(Icon->Width(), Icon->Height() + 1);
    TCanvas* Canvas = Result->Canvas();
    Canvas->Brush()->SetColor(Color);
    Canvas->Brush()->SetStyle(bsSolid);
    // The fill covers the extra row too, which the icon never reaches.
    Canvas->FillRect(Rect(0, 0, Result->Width(), Result->Height()));
    Canvas->Draw(0, 0, Icon);
    return Result;
}

} // namespace

TRect AspectFit(const TRect& Picture, const TRect& Client, bool Centered)
{
    const int32_t PictureWidth = Picture.right - Picture.left;
    const int32_t PictureHeight = Picture.bottom - Picture.top;
    const int32_t ClientWidth = Client.right - Client.left;
    const int32_t ClientHeight = Client.bottom - Client.top;
    // This also avoids dividing by a zero height.
    if (PictureWidth == 0 || PictureHeight == 0 || ClientWidth == 0 || ClientHeight == 0)
        return Client;
    const double Ratio = double(PictureWidth) / PictureHeight;
    // A 200×100 picture in a 300×300 client gives ratio 2 and FitHeight 150; centred, the result
    // is (0, 75, 300, 225).
    const int32_t FitHeight = RoundHalfEven(ClientWidth / Ratio);
    // If the picture is too tall, the height is used instead: 100×200 in 300×300 gives FitHeight
    // 600, so FitWidth is 150 and, centred, left is 75.
    if (FitHeight > ClientHeight) {
        const int32_t FitWidth = RoundHalfEven(Ratio * ClientHeight);
        const int32_t Left = Client.left + (Centered ? (ClientWidth - FitWidth) / 2 : 0);
        return Rect(Left, Client.top, Left + FitWidth, Client.bottom);
    }
    const int32_t Top = Client.top + (Centered ? (ClientHeight - FitHeight) / 2 : 0);
    return Rect(Client.left, Top, Client.right, Top + FitHeight);
}

const TMetaClass& TSmartImage::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TSmartImage>("TSmartImage", &TGraphicControl::StaticClass())
                                        .Boolean("ParentColor", &TSmartImage::ParentColor, &TSmartImage::SetParentColor)
                                        .Default(true)
                                        .Object("Picture", &TSmartImage::Picture, &TSmartImage::SetPicture)
                                        .Boolean("AutoSize", &TSmartImage::AutoSize, &TSmartImage::SetAutoSize)
                                        .Default(false)
                                        .Boolean("Center", &TSmartImage::Center, &TSmartImage::SetCenter)
                                        .Default(false)
                                        .Boolean("Stretch", &TSmartImage::Stretch, &TSmartImage::SetStretch)
                                        .Default(false)
                                        .Boolean("MaintainAspect", &TSmartImage::MaintainAspect,
                                                 &TSmartImage::SetMaintainAspect)
                                        .Default(true)
                                        .Boolean("Transparent", &TSmartImage::Transparent, &TSmartImage::SetTransparent)
                                        .Default(false)
                                        .Build();
    return Class;
}

TSmartImage::TSmartImage(TComponent* AOwner)
    : TGraphicControl(AOwner), picture_(std::make_unique<TPicture>()), drawingCopy_(std::make_unique<TBitmap>())
{
    StoreBounds(0, 0, 105, 105);
    SetParentColor(true);
    picture_->OnChange = [this](TObject* Sender) { PictureChanged(Sender); };
}

TSmartImage::~TSmartImage() = default;

void TSmartImage::SetLook(bool& Field, bool Value)
{
    // An unchanged value costs no repaint.
    if (Field == Value)
        return;
    Field = Value;
    Invalidate();
}

void TSmartImage::SetCenter(bool Value)
{
    SetLook(center_, Value);
}

void TSmartImage::SetStretch(bool Value)
{
    SetLook(stretch_, Value);
}

void TSmartImage::SetMaintainAspect(bool Value)
{
    SetLook(maintainAspect_, Value);
}

void TSmartImage::SetAutoSize(bool Value)
{
    // PictureChanged runs even when the value is unchanged, so turning AutoSize on resizes the
    // control at once.
    autoSize_ = Value;
    PictureChanged(this);
}

void TSmartImage::SetTransparent(bool Value)
{
    // While an icon is shown, Transparent is left as PictureChanged set it.
    if (ShowsIcon())
        return;
    transparent_ = Value;
    // The drawing copy depends on transparent_, so it is rebuilt before the repaint.
    RebuildDrawingCopy();
    Invalidate();
}

bool TSmartImage::ShowsIcon() const
{
    return dynamic_cast<TIcon*>(picture_->Graphic()) != nullptr;
}

void TSmartImage::PictureChanged(TObject*)
{
    // A picture with no area leaves the bounds alone.
    if (autoSize_ && picture_->Width() > 0 && picture_->Height() > 0)
        SetBounds(Left(), Top(), picture_->Width(), picture_->Height());
    // Runs after SetBounds, so the bitmap is compared with the new size.
    UpdateOpaque();
    if (ShowsIcon())
        transparent_ = true;
    RebuildDrawingCopy();
    Invalidate();
}

void TSmartImage::UpdateOpaque()
{
    const auto* Bitmap = dynamic_cast<const TBitmap*>(picture_->Graphic());
    TControlStyle Style = ControlStyle();
    if (Bitmap && Bitmap->Width() == Width() && Bitmap->Height() == Height())
        Style.Include(csOpaque);
    else
        Style.Exclude(csOpaque);
    SetControlStyle(Style);
}

HPALETTE TSmartImage::GetPalette()
{
    auto* Bitmap = dynamic_cast<TBitmap*>(picture_->Graphic());
    if (!Bitmap)
        return 0;
    return drawingCopy_->Empty() ? Bitmap->Palette() : drawingCopy_->Palette();
}

void TSmartImage::RebuildDrawingCopy()
{
    TGraphic* Graphic = picture_->Graphic();
    // A non-empty icon is drawn once onto the control's colour, which is why colour messages in
    // WndProc rebuild the copy.
    if (auto* Icon = dynamic_cast<TIcon*>(Graphic); Icon && !Icon->Empty()) {
        drawingCopy_ = IconOnColor(Icon, Color());
        return;
    }
    drawingCopy_ = std::make_unique<TBitmap>();
    // Only a bitmap picture with Transparent on is copied; otherwise the copy stays empty and
    // Paint falls back to the picture.
    if (transparent_ && dynamic_cast<TBitmap*>(Graphic))
        drawingCopy_->Assign(Graphic);
}

void TSmartImage::WndProc(TMessage& Message)
{
    // The base handler runs first, so Color() already holds the new colour when the copy is
    // rebuilt.
    TGraphicControl::WndProc(Message);
    if (Message.Msg == CM_COLORCHANGED || Message.Msg == CM_SYSCOLORCHANGE || Message.Msg == CM_PARENTCOLORCHANGED)
        RebuildDrawingCopy();
}

void TSmartImage::SaveToFile(const std::string& FileName)
{
    // Only a ".jpg" extension counts here; ".jif" and all others go through TPicture.
    if (PictureKind(FileName) == pkJPG)
        SavePictureAsJPG(JPEGQuality, FileName, picture_.get());
    else
        picture_->SaveToFile(FileName);
}

TGraphic* TSmartImage::DrawnGraphic() const
{
    return drawingCopy_->Empty() ? picture_->Graphic() : drawingCopy_.get();
}

TRect TSmartImage::TargetRect(int32_t PictureWidth, int32_t PictureHeight) const
{
    // Stretch with MaintainAspect fits the picture, and Stretch alone fills the client area.
    // Center alone can give negative offsets: a 150-wide picture in a 100-wide control starts at
    // −25.
    if (stretch_ && maintainAspect_)
        return AspectFit(Rect(0, 0, PictureWidth, PictureHeight), ClientRect(), center_);
    if (stretch_)
        return ClientRect();
    if (center_) {
        const int32_t Left = (Width() - PictureWidth) / 2;
        const int32_t Top = (Height() - PictureHeight) / 2;
        return Rect(Left, Top, Left + PictureWidth, Top + PictureHeight);
    }
    return Rect(0, 0, PictureWidth, PictureHeight);
}

void TSmartImage::Paint()
{
    // At design time, a dashed outline shows the control's bounds even when there is no picture.
    if (ComponentState().Contains(csDesigning)) {
        Canvas()->Pen()->SetStyle(psDash);
        Canvas()->Brush()->SetStyle(bsClear);
        Canvas()->Rectangle(ClientRect());
    }
    TGraphic* Graphic = DrawnGraphic();
    if (!Graphic || Graphic->Empty())
        return;
    const TRect Target = TargetRect(Graphic->Width(), Graphic->Height());
    if (transparent_)
        DrawTransparent(Graphic, Target);
    else
        Canvas()->StretchDraw(Target, Graphic);
}

void TSmartImage::DrawTransparent(TGraphic* Graphic, const TRect& Target)
{
    // Drawn at the target's size first, so that centring and stretching
    // apply to a transparent picture as to any other.
    TBitmap OffScreen;
    // The picture is rendered at the target's size onto 24 bits, so the top-left pixel is read
    // after scaling.
    OffScreen.SetPixelFormat(pf24bit);
    OffScreen.SetSize(Target.right - Target.left, Target.bottom - Target.top);
    // A target with no area draws nothing.
    if (OffScreen.Empty())
        return;
    OffScreen.Canvas()->StretchDraw(Rect(0, 0, OffScreen.Width(), OffScreen.Height()), Graphic);
    // The background is the offscreen top-left pixel as an RGB value; MaskOfColour makes the mask
    // for DrawMasked from it.
    const COLORREF Background = ColorToRGB(OffScreen.Canvas()->Pixels(0, 0));
    DrawMasked(Canvas(), Target, OffScreen.Surface(), MaskOfColour(OffScreen.Surface(), Background));
}
