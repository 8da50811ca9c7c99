/*
 * Builds the message-dialog form. The constructor creates one parented button per spec, marks
 * which button is the default and which cancels, focuses the default, and then calls LayOut once
 * to size the form around the text and the button row. ExecuteAndFree takes ownership of any form,
 * runs it modally and deletes it afterwards, even if ShowModal throws.
 */
#include "platform/classes/MessageForm.h"

#include "platform/classes/ClassBuilder.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int32_t kButtonWidth = 75;
constexpr int32_t kButtonHeight = 25;
constexpr int32_t kGap = 8;
constexpr int32_t kMargin = 12;
// The width of a character of the dialog font, for sizing before painting.
constexpr int32_t kCharWidth = 6;
constexpr int32_t kLineHeight = 13;

}  // namespace

const TMetaClass& TMessageForm::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TMessageForm>("TMessageForm", &TForm::StaticClass()).Build();
    return Class;
}

TMessageForm::TMessageForm(TComponent* AOwner, const std::string& Caption, const std::string& Text,
                           const std::vector<TDialogButtonSpec>& Buttons, std::size_t DefaultIndex,
                           std::optional<std::size_t> CancelIndex)
    : TForm(AOwner), text_(Text)
{
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetCaption(Caption);
    for (std::size_t I = 0; I < Buttons.size(); ++I) {
        auto* Button = new TButton(this);
        Button->SetName(Buttons[I].Name);
        Button->SetCaption(Buttons[I].Caption);
        Button->SetModalResult(Buttons[I].Result);
        Button->SetDefault(I == DefaultIndex);
        Button->SetCancel(CancelIndex && *CancelIndex == I);
        Button->SetParent(this);
        buttons_.push_back(Button);
    }
    // A DefaultIndex past the end gives no default button and leaves the active control unset.
    if (DefaultIndex < buttons_.size())
        SetActiveControl(buttons_[DefaultIndex]);
    LayOut();
}

void TMessageForm::LayOut()
{
    std::size_t Longest = 0;
    std::size_t Lines = 1;
    std::size_t Start = 0;
    // Measures each '\n'-separated line to find the longest one; empty text counts as one line of
    // length 0.
    for (std::size_t End = text_.find('\n'); ; End = text_.find('\n', Start)) {
        Longest = std::max(Longest, (End == std::string::npos ? text_.size() : End) - Start);
        if (End == std::string::npos)
            break;
        ++Lines;
        Start = End + 1;
    }
    const auto Count = int32_t(buttons_.size());
    const int32_t RowWidth = Count * kButtonWidth + std::max(0, Count - 1) * kGap;
    const int32_t TextWidth = int32_t(std::min<std::size_t>(Longest, 100)) * kCharWidth;
    const int32_t TextHeight = int32_t(std::min<std::size_t>(Lines, 40)) * kLineHeight;
    // For "Hello\nWorld!!" with two buttons: RowWidth is 158, TextWidth is 7*6=42 and TextHeight
    // is 2*13=26. The client area is then 182 by 87, and the button row starts at X 12. For
    // sizing, the text is capped at 100 characters and 40 lines.
    const int32_t Width = std::max(RowWidth, TextWidth) + 2 * kMargin;
    SetClientWidth(Width);
    SetClientHeight(kMargin + TextHeight + kMargin + kButtonHeight + kMargin);
    int32_t X = (Width - RowWidth) / 2;
    for (TButton* Button : buttons_) {
        Button->SetBounds(X, kMargin + TextHeight + kMargin, kButtonWidth, kButtonHeight);
        X += kButtonWidth + kGap;
    }
}

TModalResult ExecuteAndFree(TCustomForm* Form)
{
    std::unique_ptr<TCustomForm> Owned(Form);
    return Owned->ShowModal();
}
