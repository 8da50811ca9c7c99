/*
 * Implements bit buttons and speed buttons, which share TButtonGlyph to lay out and draw a glyph
 * next to a caption. A glyph bitmap is a strip of up to four pictures, one per button state. Each
 * picture is cut out of the strip, its bottom-left colour is made transparent, and a disabled
 * picture is embossed when it has no picture of its own. A bit button's Kind sets its caption,
 * glyph, modal result, and default and cancel flags. Speed buttons that share a parent and a
 * nonzero GroupIndex act as one group in which at most one button is down.
 */
#include "platform/classes/controls/Buttons.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/ControlPaint.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/classes/graphics/MaskedDraw.h"
#include "platform/win/gdi/DeviceContext.h"
#include "platform/win/gdi/DrawText.h"
#include "platform/win/gdi/Edges.h"
#include "platform/win/gdi/FrameControls.h"
#include "platform/win/gdi/GdiObjects.h"
#include "platform/win/gdi/Rects.h"
#include "platform/win/gdi/Shapes.h"
#include "platform/win/gdi/SysColors.h"
#include "platform/win/kernel/Resources.h"

#include <algorithm>

using detail::TSurface;

namespace {

// Registration runs during static initialisation, so both classes can be found by name before any
// form file is read.
const bool Registered = (RegisterClasses({&TBitBtn::StaticClass(), &TSpeedButton::StaticClass()}), true);

// What a bit button's Kind gives it.
struct TKindLook {
    const char* Caption;
    TModalResult Result;
    const char* Glyph; // the BITMAP resource
};

const TKindLook& LookOf(TBitBtnKind Kind)
{
    // The table is indexed by Kind, so its rows must stay in the order of the names in
    // BitBtnKindType. The bkCustom row has no glyph.
    static const TKindLook Looks[] = {
        {"", mrNone, nullptr},
        {"OK", mrOk, "BTNKIND_OK"},
        {"Cancel", mrCancel, "BTNKIND_CANCEL"},
        {"&Help", mrNone, "BTNKIND_HELP"},
        {"&Yes", mrYes, "BTNKIND_YES"},
        {"&No", mrNo, "BTNKIND_NO"},
        {"&Close", mrNone, "BTNKIND_CLOSE"},
        {"Abort", mrAbort, "BTNKIND_ABORT"},
        {"&Retry", mrRetry, "BTNKIND_RETRY"},
        {"&Ignore", mrIgnore, "BTNKIND_IGNORE"},
        {"&All", mrAll, "BTNKIND_ALL"},
    };
    return Looks[Kind];
}

// The glyph of a kind from the program's resources; empty when the program
// has none.
std::unique_ptr<TBitmap> LoadKindGlyph(TBitBtnKind Kind)
{
    auto Bitmap = std::make_unique<TBitmap>();
    // A kind without a resource name, such as bkCustom, leaves the bitmap empty.
    if (const char* Name = LookOf(Kind).Glyph)
        Bitmap->SetHandle(LoadBitmapA(HInstance, Name));
    return Bitmap;
}

// One picture of a strip, in the display's format.
TSurface PieceOf(const TSurface& Strip, int32_t Index, int32_t Width)
{
    TSurface Piece(Width, Strip.Height(), detail::DisplayFormat());
    // Copies strip columns Index*Width through Index*Width+Width-1, converting each pixel through
    // its colour: with Width 16 and Index 2, that is columns 32 to 47.
    for (int32_t Y = 0; Y < Strip.Height(); ++Y)
        for (int32_t X = 0; X < Width; ++X)
            Piece.SetValue(X, Y, Piece.ValueOf(Strip.ColorOf(Strip.Value(Index * Width + X, Y))));
    return Piece;
}

TSurface SolidSurface(int32_t Width, int32_t Height, COLORREF Colour)
{
    TSurface Surface(Width, Height, detail::DisplayFormat());
    const uint32_t Value = Surface.ValueOf(Colour);
    for (int32_t Y = 0; Y < Height; ++Y)
        for (int32_t X = 0; X < Width; ++X)
            Surface.SetValue(X, Y, Value);
    return Surface;
}

// Draws a picture with its bottom-left colour transparent; disabled, only its
// dark pixels, embossed in highlight and shadow.
void DrawGlyphPiece(TCanvas* Canvas, const TSurface& Piece, POINT At, bool Embossed)
{
    // The bottom-left pixel decides which colour is see-through.
    const COLORREF Transparent = Piece.ColorOf(Piece.Value(0, Piece.Height() - 1));
    TSurface Mask = MaskOfColour(Piece, Transparent);
    const TRect Place{At.x, At.y, At.x + Piece.Width(), At.y + Piece.Height()};
    if (!Embossed) {
        DrawMasked(Canvas, Place, Piece, Mask);
        return;
    }
    for (int32_t Y = 0; Y < Piece.Height(); ++Y)
        for (int32_t X = 0; X < Piece.Width(); ++X) {
            const COLORREF C = Piece.ColorOf(Piece.Value(X, Y));
            // Pixels whose three channels are all at least 0xC0 join the mask, so only the darker
            // pixels are drawn.
            if (GetRValue(C) >= 0xC0 && GetGValue(C) >= 0xC0 && GetBValue(C) >= 0xC0)
                Mask.SetValue(X, Y, 1); // light pixels vanish
        }
    // Highlight is drawn one pixel down and to the right, then shadow in the glyph's own place on
    // top, which gives the etched look.
    const TRect Raised{Place.left + 1, Place.top + 1, Place.right + 1, Place.bottom + 1};
    DrawMasked(Canvas, Raised, SolidSurface(Piece.Width(), Piece.Height(), GetSysColor(COLOR_BTNHIGHLIGHT)), Mask);
    DrawMasked(Canvas, Place, SolidSurface(Piece.Width(), Piece.Height(), GetSysColor(COLOR_BTNSHADOW)), Mask);
}

// Fills R with the checkered highlight and face of a button that stays down.
void FillChecked(HDC DC, const RECT& R)
{
    // Monochrome bitmap rows are word-aligned, hence one 16-bit value per row. Alternating 0xAA
    // and 0x55 makes a checkerboard in which each bit selects either face or highlight through the
    // DC's text and background colours.
    static const uint16_t Rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    const HBITMAP Pattern = CreateBitmap(8, 8, 1, 1, Rows);
    const HBRUSH Brush = CreatePatternBrush(Pattern);
    const COLORREF OldText = SetTextColor(DC, GetSysColor(COLOR_BTNFACE));
    const COLORREF OldBk = SetBkColor(DC, GetSysColor(COLOR_BTNHIGHLIGHT));
    FillRect(DC, &R, Brush);
    // The DC's colours are put back, and the brush and bitmap are deleted, so the fill leaves no
    // state or objects behind.
    SetTextColor(DC, OldText);
    SetBkColor(DC, OldBk);
    DeleteObject(Brush);
    DeleteObject(Pattern);
}

// Where a glyph and a caption start along one side of the button: Extent is
// the room, Glyph and Text their sizes; Reversed lays them out from the far
// end (glyph right or bottom).
std::pair<int32_t, int32_t> PlaceAlong(int32_t Extent, int32_t Glyph, int32_t Text, int32_t Margin, int32_t Spacing,
                                       bool Reversed)
{
    // A spacing has no meaning without both a glyph and a text.
    if (Glyph == 0 || Text == 0)
        Spacing = 0;
    // A value of -1 centres the content. With Extent 100, Glyph 16 and Text 40, both -1 give 14
    // each, so the glyph starts at 14 and the text at 44. With Margin -1 and Spacing 4, the margin
    // is (100-16-4-40)/2 = 20.
    if (Margin == -1 && Spacing == -1)
        Margin = Spacing = (Extent - Glyph - Text) / 3;
    else if (Margin == -1)
        Margin = (Extent - Glyph - Spacing - Text) / 2;
    else if (Spacing == -1)
        Spacing = (Extent - Margin - Glyph - Text) / 2;
    // Reversed, the margin is measured from the far end and the text goes before the glyph.
    if (Reversed) {
        const int32_t GlyphAt = Extent - Margin - Glyph;
        return {GlyphAt, GlyphAt - Spacing - Text};
    }
    return {Margin, Margin + Glyph + Spacing};
}

} // namespace

const TEnumType& ButtonLayoutType()
{
    static const TEnumType Type("TButtonLayout", {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"});
    return Type;
}

namespace detail {

TButtonGlyph::TButtonGlyph() : glyph_(std::make_unique<TBitmap>())
{
    glyph_->OnChange = [this](TObject*) { Changed(); };
}

void TButtonGlyph::Changed()
{
    if (OnChange)
        OnChange(nullptr);
}

void TButtonGlyph::SetNumGlyphs(TNumGlyphs Value)
{
    // Keeps the picture count between 1 and 4.
    numGlyphs_ = std::clamp(Value, 1, 4);
    Changed();
}

void TButtonGlyph::SetLayout(TButtonLayout Value)
{
    layout_ = Value;
    Changed();
}

void TButtonGlyph::SetMargin(int32_t Value)
{
    // Anything below -1 becomes -1, which means the margin is worked out.
    margin_ = std::max(Value, -1);
    Changed();
}

void TButtonGlyph::SetSpacing(int32_t Value)
{
    spacing_ = std::max(Value, -1);
    Changed();
}

std::pair<POINT, POINT> TButtonGlyph::Place(const RECT& Client, SIZE Glyph, SIZE Text) const
{
    const int32_t Width = Client.right - Client.left;
    const int32_t Height = Client.bottom - Client.top;
    POINT GlyphAt{};
    POINT TextAt{};
    // Left and right layouts place along the width and centre on the height; top and bottom
    // layouts do the opposite.
    if (layout_ == blGlyphLeft || layout_ == blGlyphRight) {
        std::tie(GlyphAt.x, TextAt.x) = PlaceAlong(Width, Glyph.cx, Text.cx, margin_, spacing_, layout_ == blGlyphRight);
        GlyphAt.y = (Height - Glyph.cy) / 2;
        TextAt.y = (Height - Text.cy) / 2;
    } else {
        std::tie(GlyphAt.y, TextAt.y) = PlaceAlong(Height, Glyph.cy, Text.cy, margin_, spacing_,
                                                   layout_ == blGlyphBottom);
        GlyphAt.x = (Width - Glyph.cx) / 2;
        TextAt.x = (Width - Text.cx) / 2;
    }
    return {POINT{Client.left + GlyphAt.x, Client.top + GlyphAt.y},
            POINT{Client.left + TextAt.x, Client.top + TextAt.y}};
}

void TButtonGlyph::Draw(TCanvas* Canvas, RECT Client, const std::string& Caption, TButtonState State,
                        TBitmap* Picture) const
{
    // A glyph of its own wins over Picture, which is a bit button's kind glyph, and only its own
    // glyph is split into NumGlyphs pictures.
    const bool Own = !glyph_->Empty();
    const TBitmap* Strip = Own ? glyph_.get() : Picture;
    const int32_t Pictures = Own ? numGlyphs_ : 1;
    // A strip narrower than its pictures shows none.
    const SIZE GlyphSize = Strip && Strip->Width() >= Pictures ? SIZE{Strip->Width() / Pictures, Strip->Height()}
                                                               : SIZE{0, 0};
    RECT TextRect{0, 0, 0, 0};
    if (!Caption.empty())
        DrawTextA(Canvas->Handle(), Caption.c_str(), -1, &TextRect, DT_SINGLELINE | DT_CALCRECT);
    const SIZE TextSize{TextRect.right, TextRect.bottom};
    const auto [GlyphAt, TextAt] = Place(Client, GlyphSize, TextSize);
    if (GlyphSize.cx > 0) {
        // A state without its own picture shows the down one or the up one.
        const int32_t Index = State < Pictures ? State : (State == bsExclusive && Pictures > bsDown ? bsDown : bsUp);
        // The disabled state is embossed only when it falls back to another state's picture.
        DrawGlyphPiece(Canvas, PieceOf(Strip->Surface(), Index, GlyphSize.cx), GlyphAt,
                       State == bsDisabled && Index != bsDisabled);
    }
    const RECT Text{TextAt.x, TextAt.y, TextAt.x + TextSize.cx, TextAt.y + TextSize.cy};
    detail::DrawControlText(*Canvas, Text, Caption, DT_SINGLELINE, State != bsDisabled);
}

} // namespace detail

const TEnumType& BitBtnKindType()
{
    static const TEnumType Type("TBitBtnKind",
                                {"bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose", "bkAbort",
                                 "bkRetry", "bkIgnore", "bkAll"});
    return Type;
}

const TMetaClass& TBitBtn::StaticClass()
{
    // Stored makes the caption and glyph be written only when they differ from what the kind
    // supplies.
    static const TMetaClass Class = TClassBuilder<TBitBtn>("TBitBtn", &TButton::StaticClass())
                                        .String("Caption", &TBitBtn::Caption, &TBitBtn::SetCaption)
                                        .Stored(&TBitBtn::IsCustomCaption)
                                        .Object("Glyph", &TBitBtn::Glyph)
                                        .Stored(&TBitBtn::IsCustomGlyph)
                                        .Enum("Kind", BitBtnKindType(), &TBitBtn::Kind, &TBitBtn::SetKind)
                                        .Default(bkCustom)
                                        .Enum("Layout", ButtonLayoutType(), &TBitBtn::Layout, &TBitBtn::SetLayout)
                                        .Default(blGlyphLeft)
                                        .Integer("Margin", &TBitBtn::Margin, &TBitBtn::SetMargin)
                                        .Default(-1)
                                        .Integer("NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs)
                                        .Default(1)
                                        .Integer("Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing)
                                        .Default(4)
                                        .Build();
    return Class;
}

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner)
{
    // Any glyph or layout change repaints the button.
    glyph_.OnChange = [this](TObject*) { Invalidate(); };
}

TBitBtn::~TBitBtn()
{
    // Cleared so that a change reported during teardown does not call Invalidate on this button.
    glyph_.OnChange = nullptr;
}

void TBitBtn::SetKind(TBitBtnKind Value)
{
    if (Value == kind_)
        return;
    kind_ = Value;
    // Drops the cached glyph; KindGlyph loads the new kind's glyph at the next paint.
    kindGlyph_.reset();
    // Setting bkCustom leaves the caption, modal result, Default and Cancel as they were.
    if (Value != bkCustom) {
        const TKindLook& Look = LookOf(Value);
        SetDefault(Value == bkOK || Value == bkYes);
        SetCancel(Value == bkCancel || Value == bkNo);
        // A form file gives its own caption before the kind.
        if (!ComponentState().Contains(csLoading) || Caption().empty())
            SetCaption(Look.Caption);
        SetModalResult(Look.Result);
    }
    Invalidate();
}

bool TBitBtn::IsCustomCaption() const
{
    // A caption that matches the kind's caption is not stored, because SetKind restores it.
    return kind_ == bkCustom || Caption() != LookOf(kind_).Caption;
}

TBitmap* TBitBtn::KindGlyph() const
{
    // The cache is filled on first use, even from a const call.
    if (!kindGlyph_)
        kindGlyph_ = LoadKindGlyph(kind_);
    return kindGlyph_.get();
}

void TBitBtn::Click()
{
    // A Close button closes its form instead of returning a modal result. Without a parent form,
    // it clicks like a plain button.
    if (kind_ == bkClose) {
        if (TCustomForm* Form = GetParentForm(this)) {
            Form->Close();
            return;
        }
    }
    if (kind_ == bkHelp) {
        // Uses the first nonzero HelpContext on the way up the parents. When none is found, or
        // there is no Application, the click goes on as usual.
        const TControl* Control = this;
        while (Control && Control->HelpContext() == 0)
            Control = Control->Parent();
        if (Control && Application) {
            Application->HelpContext(Control->HelpContext());
            return;
        }
    }
    TButton::Click();
}

void TBitBtn::PaintFace(RECT Face)
{
    // A bit button shows only the up or disabled picture.
    glyph_.Draw(Canvas(), Face, Caption(), Enabled() ? bsUp : bsDisabled, KindGlyph());
}

const TMetaClass& TSpeedButton::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TSpeedButton>("TSpeedButton", &TGraphicControl::StaticClass())
                                        .String("Caption", &TSpeedButton::Caption, &TSpeedButton::SetCaption)
                                        .Boolean("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp)
                                        .Default(false)
                                        .Integer("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex)
                                        .Default(0)
                                        .Boolean("Down", &TSpeedButton::Down, &TSpeedButton::SetDown)
                                        .Default(false)
                                        .Boolean("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat)
                                        .Default(false)
                                        .Object("Glyph", &TSpeedButton::Glyph)
                                        .Enum("Layout", ButtonLayoutType(), &TSpeedButton::Layout,
                                              &TSpeedButton::SetLayout)
                                        .Default(blGlyphLeft)
                                        .Integer("Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin)
                                        .Default(-1)
                                        .Integer("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs)
                                        .Default(1)
                                        .Integer("Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing)
                                        .Default(4)
                                        .Build();
    return Class;
}

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner)
{
    SetColor(clBtnFace);
    StoreBounds(0, 0, 25, 25);
    glyph_.OnChange = [this](TObject*) { Invalidate(); };
}

TSpeedButton::~TSpeedButton()
{
    glyph_.OnChange = nullptr;
}

template <typename Visit>
void TSpeedButton::ForEachInGroup(Visit&& Each) const
{
    // Group 0 means ungrouped. Only siblings under the same parent with the same index count.
    if (!Parent() || groupIndex_ == 0)
        return;
    for (int32_t I = 0; I < Parent()->ControlCount(); ++I)
        if (auto* Other = dynamic_cast<TSpeedButton*>(Parent()->Controls(I));
            Other && Other != this && Other->groupIndex_ == groupIndex_)
            Each(*Other);
}

void TSpeedButton::SetGroupIndex(int32_t Value)
{
    groupIndex_ = Value;
    if (Value == 0)
        SetDown(false);
}

void TSpeedButton::SetDown(bool Value)
{
    // Outside loading, an ungrouped button can't be down. While loading, Down may be read before
    // GroupIndex, and Loaded corrects that.
    if (groupIndex_ == 0 && !ComponentState().Contains(csLoading))
        Value = false;
    // A down button stays down unless AllowAllUp is set. For example, in group 1 with A down,
    // A.SetDown(false) does nothing, while B.SetDown(true) raises A.
    if (Value == down_ || (down_ && !allowAllUp_ && !ComponentState().Contains(csLoading)))
        return;
    down_ = Value;
    if (Value)
        ForEachInGroup([](TSpeedButton& Other) {
            // Writes down_ directly, which bypasses the AllowAllUp guard and does not recurse into
            // the other buttons.
            Other.down_ = false;
            Other.Invalidate();
        });
    Invalidate();
}

void TSpeedButton::Loaded()
{
    TGraphicControl::Loaded();
    if (groupIndex_ == 0)
        down_ = false; // read before a group index that never came
}

void TSpeedButton::SetAllowAllUp(bool Value)
{
    allowAllUp_ = Value;
    // AllowAllUp is copied to the whole group so that all its buttons follow the same rule.
    ForEachInGroup([Value](TSpeedButton& Other) { Other.allowAllUp_ = Value; });
}

void TSpeedButton::SetFlat(bool Value)
{
    flat_ = Value;
    Invalidate();
}

void TSpeedButton::SetHeld(bool Value)
{
    if (Value == held_)
        return;
    held_ = Value;
    Invalidate();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !Enabled())
        return;
    dragging_ = true;
    // The held look appears only on a button that is not already down.
    SetHeld(!down_);
}

void TSpeedButton::MouseMove(TShiftState Shift, int32_t X, int32_t Y)
{
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!dragging_)
        return;
    const RECT Client = ClientRect();
    // Dragging off the button raises it, and coming back pushes it again.
    SetHeld(!down_ && PtInRect(&Client, POINT{X, Y}));
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)
{
    if (Button == mbLeft && dragging_) {
        dragging_ = false;
        SetHeld(false);
        const RECT Client = ClientRect();
        if (groupIndex_ != 0 && PtInRect(&Client, POINT{X, Y}))
            SetDown(!down_); // the click that follows sees the new state
    }
    // The base handler runs after the group toggle.
    TGraphicControl::MouseUp(Button, Shift, X, Y);
}

void TSpeedButton::WndProc(TMessage& Message)
{
    TGraphicControl::WndProc(Message);
    if (Message.Msg == CM_MOUSEENTER || Message.Msg == CM_MOUSELEAVE) {
        // Only a flat button changes its look on hover, showing a raised edge while the enabled
        // button is under the pointer.
        mouseInside_ = Message.Msg == CM_MOUSEENTER;
        if (flat_)
            Invalidate();
    }
}

void TSpeedButton::Paint()
{
    const HDC DC = Canvas()->Handle();
    RECT Face = ClientRect();
    if (!flat_) {
        // Pushed, a black frame around a flat shadow, as a pushed button.
        if (Pushed()) {
            FrameRect(DC, &Face, GetSysColorBrush(COLOR_WINDOWFRAME));
            InflateRect(&Face, -1, -1);
        }
        DrawFrameControl(DC, &Face, DFC_BUTTON, DFCS_BUTTONPUSH | (Pushed() ? DFCS_PUSHED | DFCS_FLAT : 0));
        // The face shrinks inside the frame that was drawn: by 1 pixel when pushed, otherwise by
        // 2.
        InflateRect(&Face, Pushed() ? -1 : -2, Pushed() ? -1 : -2);
    } else if (Pushed() || (mouseInside_ && Enabled())) {
        DrawEdge(DC, &Face, Pushed() ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
    } else {
        InflateRect(&Face, -1, -1);
    }
    // A button that stays down and is not being held shows the checkered fill.
    if (down_ && !held_)
        FillChecked(DC, Face);
    // The glyph and caption move one pixel down and to the right while the button looks pushed.
    if (Pushed())
        OffsetRect(&Face, 1, 1);
    // Disabled wins over down, which wins over held.
    const TButtonState State = !Enabled() ? bsDisabled : down_ ? bsExclusive : held_ ? bsDown : bsUp;
    glyph_.Draw(Canvas(), Face, Caption(), State, nullptr);
}
