/*
 * Builds a dialog form from an optional icon, a word-wrapped label and a row of buttons, all sized
 * in dialog units taken from the form's font. The constructor adds every control first and lays
 * them out last, since PlaceContent measures the icon and label and PlaceButtons sizes the form
 * around what it returns. ExecuteAndFree ties the form's life to one modal run.
 */
#include "platform/classes/controls/MessageForm.h"

#include "platform/classes/core/ClassBuilder.h"
#include "platform/classes/graphics/TextMeasurer.h"
#include "platform/rtl/Rounding.h"
#include "platform/win/user/SystemMetrics.h"

#include <algorithm>
#include <memory>

namespace {

// The font's dialog units: a quarter of its average character width across,
// an eighth of its height down.
class TDialogUnits {
public:
    explicit TDialogUnits(TFont* Font)
    {
        static const std::string Letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        const detail::TTextMeasurer DC(Font->Handle());
        const auto Count = int32_t(Letters.size());
        // The average width is rounded to the nearest pixel: if the 52 letters measure 390 pixels,
        // (390 + 26) / 52 gives 8.
        averageWidth_ = (DC.TextWidth(Letters.c_str(), Count) + Count / 2) / Count;
        height_ = DC.TextHeight();
    }
    // With an average width of 8 and a height of 16, Across(8) and Down(8) both give 16 pixels.
    int32_t Across(int32_t Units) const { return MulDiv(Units, averageWidth_, 4); }
    int32_t Down(int32_t Units) const { return MulDiv(Units, height_, 8); }

private:
    int32_t averageWidth_ = 0;
    int32_t height_ = 0;
};

// Layout in dialog units.
constexpr int32_t kMargin = 8;
constexpr int32_t kIconTextGap = 10;
constexpr int32_t kTextButtonGap = 10;
constexpr int32_t kButtonWidth = 50;
constexpr int32_t kButtonHeight = 14;
constexpr int32_t kButtonGap = 4;

// The widest the text may be: half the screen.
int32_t MaxTextWidth()
{
    return GetSystemMetrics(SM_CXSCREEN) / 2;
}

// Places the icon (if any) at the top left and the text to its right, both
// starting at the top margin; returns the size they take together.
SIZE PlaceContent(TImage* Image, TLabel& Message, const TDialogUnits& Units)
{
    const int32_t Margin = Units.Across(kMargin);
    const int32_t Top = Units.Down(kMargin);
    int32_t TextLeft = Margin;
    int32_t Height = 0;
    if (Image) {
        Image->SetBounds(Margin, Top, Image->Width(), Image->Height());
        TextLeft += Image->Width() + Units.Across(kIconTextGap);
        Height = Image->Height();
    }
    // Word wrap fits the label to the text broken into lines within its width.
    Message.SetBounds(TextLeft, Top, MaxTextWidth(), 0);
    Message.SetWordWrap(true);
    // The width runs from the left margin to the label's right edge, so it includes the icon and
    // its gap; the height is the taller of icon and label.
    return SIZE{Message.Left() + Message.Width() - Margin, std::max(Height, Message.Height())};
}

// Sizes the form to the content and the row of buttons, centred below it.
void PlaceButtons(TForm& Form, const std::vector<TButton*>& Buttons, const TDialogUnits& Units, SIZE Content)
{
    const int32_t Margin = Units.Across(kMargin);
    const int32_t Top = Units.Down(kMargin);
    const auto Count = int32_t(Buttons.size());
    const int32_t ButtonWidth = Units.Across(kButtonWidth);
    const int32_t ButtonGap = Units.Across(kButtonGap);
    // Count buttons take Count widths and Count - 1 gaps; the max keeps the gap count from going
    // negative with no buttons.
    const int32_t RowWidth = Count * ButtonWidth + std::max(0, Count - 1) * ButtonGap;
    // With an average width of 8, two buttons make a row of 100 + 8 + 100 = 208 pixels. Content
    // 300 wide then gives 300 + 32 = 332.
    const int32_t Width = std::max(RowWidth, Content.cx) + 2 * Margin;
    const int32_t ButtonTop = Top + Content.cy + Units.Down(kTextButtonGap);
    const int32_t ButtonHeight = Units.Down(kButtonHeight);
    Form.SetClientWidth(Width);
    Form.SetClientHeight(ButtonTop + ButtonHeight + Top);
    // The row is centred over the whole client width: (332 - 208) / 2 starts it at 62.
    int32_t X = (Width - RowWidth) / 2;
    for (TButton* Button : Buttons) {
        Button->SetBounds(X, ButtonTop, ButtonWidth, ButtonHeight);
        X += ButtonWidth + ButtonGap;
    }
}

} // namespace

const TMetaClass& TMessageForm::StaticClass()
{
    static const TMetaClass Class = TClassBuilder<TMessageForm>("TMessageForm", &TForm::StaticClass()).Build();
    return Class;
}

TMessageForm::TMessageForm(TComponent* AOwner, const std::string& Caption, const std::string& Text,
                           const std::vector<TDialogButtonSpec>& Buttons, std::size_t DefaultIndex,
                           std::optional<std::size_t> CancelIndex, HICON Icon)
    : TForm(AOwner), text_(Text)
{
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetCaption(Caption);
    if (Icon)
        AddIcon(Icon);
    // The icon is added before the message, and both before the buttons, because LayOut reads all
    // of them.
    AddMessage();
    AddButtons(Buttons, DefaultIndex, CancelIndex);
    LayOut();
}

void TMessageForm::AddButtons(const std::vector<TDialogButtonSpec>& Buttons, std::size_t DefaultIndex,
                              std::optional<std::size_t> CancelIndex)
{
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
    // The default button takes the focus. An index past the end leaves no default and the focus
    // unset.
    if (DefaultIndex < buttons_.size())
        SetActiveControl(buttons_[DefaultIndex]);
}

void TMessageForm::AddIcon(HICON Icon)
{
    image_ = new TImage(this);
    image_->SetName("Image");
    image_->Picture()->Icon()->SetHandle(Icon);
    image_->SetAutoSize(true);
    image_->SetParent(this);
}

// The text as it is, without "&" accelerators.
void TMessageForm::AddMessage()
{
    message_ = new TLabel(this);
    message_->SetName("Message");
    message_->SetParent(this);
    message_->SetShowAccelChar(false);
    message_->SetCaption(text_);
}

void TMessageForm::LayOut()
{
    const TDialogUnits Units(Font());
    PlaceButtons(*this, buttons_, Units, PlaceContent(image_, *message_, Units));
}

TModalResult ExecuteAndFree(TCustomForm* Form)
{
    // The unique_ptr frees the form when ShowModal returns or throws.
    std::unique_ptr<TCustomForm> Owned(Form);
    return Owned->ShowModal();
}
