/*
 * Implements the framed label: registers TrhFramedLabel for form streaming, publishes its
 * properties and paints it. Paint fills the background unless the label is transparent, then calls
 * DrawLabelText and DrawFrame in that order; both are virtual, so a descendant can replace either
 * step. The text goes through DrawTextA inside TextRect, which is the client area inset by
 * TextOffset, using the flags from TextFlags. AdjustBounds sizes an AutoSize label with the same
 * inset. Each setter repaints only when its value really changes.
 */
#include "controls/RHLblFrm.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/win/gdi/DrawText.h"
#include "platform/win/gdi/Rects.h"

namespace {

// The registration runs during static initialisation of this unit; the bool exists only to hold
// the call.
const bool Registered = (RegisterClass(TrhFramedLabel::StaticClass()), true);

// Indexed by the TVertAlignment value in TextFlags, and only for alignments other than vaNone.
constexpr UINT VerticalFlags[] = {0, DT_TOP, DT_BOTTOM, DT_VCENTER};

} // namespace

std::string LabelText(const std::string& Caption)
{
    // substr keeps at most 255 characters; a shorter caption, including an empty one, comes back
    // whole.
    return Caption.substr(0, 255);
}

const TMetaClass& TrhCustomFramedLabel::StaticClass()
{
    // The local static is built once, on the first call, and reused after that; this class adds no
    // published properties of its own.
    static const TMetaClass Class =
        TClassBuilder<TrhCustomFramedLabel>("TrhCustomFramedLabel", &TLabel::StaticClass()).Build();
    return Class;
}

const TMetaClass& TrhFramedLabel::StaticClass()
{
    // The Default values match the field initialisers in the header. About is not stored because
    // its getter returns a constant and its setter ignores the value.
    static const TMetaClass Class =
        TClassBuilder<TrhFramedLabel>("TrhFramedLabel", &TrhCustomFramedLabel::StaticClass())
            .Float("About", &TrhFramedLabel::About, &TrhFramedLabel::SetAbout)
            .Stored(false)
            .Enum("AlignmentVertical", VertAlignmentType(), &TrhFramedLabel::AlignmentVertical,
                  &TrhFramedLabel::SetAlignmentVertical)
            .Default(vaNone)
            .Integer("FrameColor", &TrhFramedLabel::FrameColor, &TrhFramedLabel::SetFrameColor)
            .Idents(ColorToIdent, IdentToColor)
            .Default(clBlack)
            .Boolean("ShowFrame", &TrhFramedLabel::ShowFrame, &TrhFramedLabel::SetShowFrame)
            .Default(true)
            .Integer("TextOffset", &TrhFramedLabel::TextOffset, &TrhFramedLabel::SetTextOffset)
            .Default(1)
            .Build();
    return Class;
}

TrhCustomFramedLabel::TrhCustomFramedLabel(TComponent* AOwner) : TLabel(AOwner)
{
}

void TrhCustomFramedLabel::SetFrameColor(TColor Value)
{
    if (frameColor_ == Value)
        return;
    frameColor_ = Value;
    Invalidate();
}

void TrhCustomFramedLabel::SetShowFrame(bool Value)
{
    if (showFrame_ == Value)
        return;
    showFrame_ = Value;
    Invalidate();
}

void TrhCustomFramedLabel::SetTextOffset(TTextOffset Value)
{
    // The range is checked before the equality test, so 0 or 17 always throws and leaves the
    // offset unchanged.
    if (Value < MinTextOffset || Value > MaxTextOffset)
        throw EInvalidOperation("TextOffset must lie between 1 and 16");
    if (textOffset_ == Value)
        return;
    textOffset_ = Value;
    // The bounds are adjusted before the repaint, so an AutoSize label is resized to the new inset
    // first.
    AdjustBounds();
    Invalidate();
}

void TrhCustomFramedLabel::SetAlignmentVertical(TVertAlignment Value)
{
    if (alignmentVertical_ == Value)
        return;
    alignmentVertical_ = Value;
    Invalidate();
}

void TrhCustomFramedLabel::AdjustBounds()
{
    if (!AutoSize() || ComponentState().Contains(csLoading))
        return;
    // Measured afresh each time, so a new offset replaces the old one rather
    // than adding to it.
    const int32_t Margin = 2 * textOffset_;
    // The text is measured in the width left inside the inset. For example, a Width of 100 with an
    // offset of 4 is measured at 92, and 8 is added back to each dimension.
    const SIZE Size = TextSize(Width() - Margin);
    SetBounds(Left(), Top(), Size.cx + Margin, Size.cy + Margin);
}

UINT TrhCustomFramedLabel::TextFlags() const
{
    // vaNone wraps words over several lines. A vertical alignment forces a single line, because
    // DrawTextA applies DT_VCENTER and DT_BOTTOM only to single-line text.
    const UINT Lines = alignmentVertical_ == vaNone ? DT_WORDBREAK : DT_SINGLELINE | VerticalFlags[alignmentVertical_];
    // DT_NOPREFIX is used when ShowAccelChar is off, so "&" is drawn as itself instead of
    // underlining the next character.
    return Lines | DT_EXPANDTABS | AlignmentFlag(Alignment()) | (ShowAccelChar() ? 0 : DT_NOPREFIX);
}

void TrhCustomFramedLabel::Paint()
{
    if (!Transparent()) {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->Brush()->SetStyle(bsSolid);
        Canvas()->FillRect(ClientRect());
    }
    // The frame is drawn after the text, so it ends up on top.
    DrawLabelText(Canvas());
    DrawFrame(Canvas());
}

RECT TrhCustomFramedLabel::TextRect() const
{
    RECT R = ClientRect();
    // A negative inflation shrinks the rectangle: a 100 x 20 client with an offset of 2 gives 96 x
    // 16.
    InflateRect(&R, -textOffset_, -textOffset_);
    return R;
}

void TrhCustomFramedLabel::DrawLabelText(TCanvas* ACanvas)
{
    RECT R = TextRect();
    ACanvas->Brush()->SetColor(Color());
    ACanvas->Brush()->SetStyle(bsClear);
    ACanvas->SetFont(Font());
    // Only the canvas font is greyed; the label's own Font keeps its colour.
    if (!Enabled())
        ACanvas->Font()->SetColor(clGrayText);
    const std::string Text = LabelText(Caption());
    // A count of -1 makes DrawTextA read up to the terminating null.
    DrawTextA(ACanvas->Handle(), Text.c_str(), -1, &R, TextFlags());
}

void TrhCustomFramedLabel::DrawFrame(TCanvas* ACanvas)
{
    if (!showFrame_)
        return;
    ACanvas->Brush()->SetColor(frameColor_);
    ACanvas->Brush()->SetStyle(bsSolid);
    // FrameRect outlines the rectangle with the current brush, which is why the brush is set to
    // FrameColor first.
    ACanvas->FrameRect(ClientRect());
}
