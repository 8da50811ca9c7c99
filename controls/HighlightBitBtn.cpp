/*
 * The button watches two labels through free notifications. On CM_MOUSEENTER and CM_MOUSELEAVE it
 * recolours both label fonts between the highlight and normal colours, tracking the current state
 * in highlighted_. Labels freed elsewhere are cleared in Notification, so the mouse handlers then
 * see null and do nothing.
 */
#include "controls/HighlightBitBtn.h"

#include "platform/classes/controls/ControlMessages.h"
#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/core/ClassRegistry.h"
#include "platform/win/user/WindowPaint.h"

namespace {

const bool Registered = (RegisterClass(THighlightBitBtn::StaticClass()), true);

// Paints what is waiting in the label's part of its parent's window now.
void RepaintNow(TLabel* Label)
{
    Label->Invalidate();
    // A label draws on its parent, so updating the parent's window paints the invalidated area
    // immediately instead of at the next paint cycle.
    if (TWinControl* Parent = Label->Parent(); Parent && Parent->HandleAllocated())
        UpdateWindow(Parent->Handle());
}

} // namespace

const TMetaClass& THighlightBitBtn::StaticClass()
{
    using B = THighlightBitBtn;
    static const TMetaClass Class = TClassBuilder<B>("THighlightBitBtn", &TBitBtn::StaticClass())
                                        .Component("SourceLabel", &B::SourceLabel, &B::SetSourceLabel)
                                        .Component("DestinationLabel", &B::DestinationLabel, &B::SetDestinationLabel)
                                        .Integer("HighlightFontColor", &B::HighlightFontColor, &B::SetHighlightFontColor)
                                        .Idents(ColorToIdent, IdentToColor)
                                        .Integer("NormalFontColor", &B::NormalFontColor, &B::SetNormalFontColor)
                                        .Idents(ColorToIdent, IdentToColor)
                                        .Default(clWindowText)
                                        .Build();
    return Class;
}

THighlightBitBtn::THighlightBitBtn(TComponent* AOwner) : TBitBtn(AOwner)
{
}

THighlightBitBtn::~THighlightBitBtn()
{
    // Clearing both references through SetLabel removes the button's free notification from each
    // label it still names.
    SetLabel(sourceLabel_, nullptr);
    SetLabel(destinationLabel_, nullptr);
}

void THighlightBitBtn::SetLabel(TLabel*& Field, TLabel* Value)
{
    if (Field == Value)
        return;
    // The other reference may still name the old label.
    const TLabel* Other = &Field == &sourceLabel_ ? destinationLabel_ : sourceLabel_;
    // When both references name the same label, its notification stays for the other. For example,
    // with both set to L, clearing the source keeps it, and clearing the destination then removes
    // it.
    if (Field && Field != Other)
        Field->RemoveFreeNotification(this);
    Field = Value;
    if (Value)
        Value->FreeNotification(this);
}

void THighlightBitBtn::Notification(TComponent* AComponent, TOperation Operation)
{
    TBitBtn::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // Both fields are tested, since one freed label may be both source and destination.
    if (AComponent == sourceLabel_)
        sourceLabel_ = nullptr;
    if (AComponent == destinationLabel_)
        destinationLabel_ = nullptr;
}

void THighlightBitBtn::WndProc(TMessage& Message)
{
    TBitBtn::WndProc(Message);
    if (Message.Msg == CM_MOUSEENTER)
        MouseEntered();
    else if (Message.Msg == CM_MOUSELEAVE)
        MouseLeft();
}

void THighlightBitBtn::MouseEntered()
{
    // Both labels must be set because ColourLabels dereferences each; highlighted_ keeps repeated
    // enters from recolouring again.
    if (!HasLabels() || highlighted_ || !Enabled())
        return;
    highlighted_ = true;
    ColourLabels(highlightFontColor_);
    sourceLabel_->Invalidate();
    destinationLabel_->Invalidate();
}

void THighlightBitBtn::MouseLeft()
{
    if (!HasLabels() || !highlighted_ || !Enabled())
        return;
    highlighted_ = false;
    ColourLabels(normalFontColor_);
    // Leaving repaints both labels at once, while entering only invalidates them.
    RepaintNow(sourceLabel_);
    RepaintNow(destinationLabel_);
}

void THighlightBitBtn::ColourLabels(TColor Color)
{
    sourceLabel_->Font()->SetColor(Color);
    destinationLabel_->Font()->SetColor(Color);
}
