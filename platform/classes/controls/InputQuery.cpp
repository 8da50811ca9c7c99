/*
 * Builds the input dialog on a message form with OK and Cancel. An edit line goes where the
 * buttons were, the buttons move below it, and the client area grows by the edit height and a gap.
 * The edit's text is copied back only when the modal loop ends with OK.
 */
#include "platform/classes/controls/InputQuery.h"

#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/MessageForm.h"
#include "platform/classes/core/ClassBuilder.h"

#include <memory>

namespace {

constexpr int32_t kEditHeight = 21;
constexpr int32_t kGap = 8;
// The longest text the edit line takes, as an edit control's default limit.
constexpr std::size_t kMaxLength = 255;

// The edit line: typed characters go to the end, backspace takes the last.
class TQueryEdit : public TCustomControl {
public:
    explicit TQueryEdit(TComponent* AOwner) : TCustomControl(AOwner) { SetTabStop(true); }

    static const TMetaClass& StaticClass()
    {
        static const TMetaClass Class = TClassBuilder<TQueryEdit>("TQueryEdit", &TCustomControl::StaticClass()).Build();
        return Class;
    }
    const TMetaClass& ClassType() const override { return StaticClass(); }

protected:
    void KeyPress(char& Key) override
    {
        TCustomControl::KeyPress(Key);
        // Key is read as unsigned so bytes above 127 count as printable rather than negative.
        // Other control characters are ignored, and typing stops at kMaxLength.
        const auto Code = static_cast<unsigned char>(Key);
        if (Code == '\b' && !Text().empty())
            SetText(Text().substr(0, Text().size() - 1));
        else if (Code >= ' ' && Text().size() < kMaxLength)
            SetText(Text() + Key);
    }
};

} // namespace

bool InputQuery(const std::string& ACaption, const std::string& APrompt, std::string& Value)
{
    const std::vector<TDialogButtonSpec> Buttons{{"OK", "OK", mrOk}, {"Cancel", "Cancel", mrCancel}};
    auto Form = std::make_unique<TMessageForm>(Application, ACaption, APrompt, Buttons, 0, 1);
    auto* Edit = new TQueryEdit(Form.get());
    Edit->SetName("Edit");
    Edit->SetText(Value);
    // The edit takes the buttons' old top. For example, buttons at 60 move to 60 + 21 + 8 = 89,
    // and the client height grows by 29.
    const int32_t EditTop = Form->Button(0)->Top();
    Edit->SetBounds(12, EditTop, Form->ClientWidth() - 24, kEditHeight);
    Edit->SetParent(Form.get());
    Edit->SetTabOrder(0);
    for (std::size_t I = 0; I < Form->ButtonCount(); ++I)
        Form->Button(I)->SetTop(EditTop + kEditHeight + kGap);
    Form->SetClientHeight(Form->ClientHeight() + kEditHeight + kGap);
    Form->SetActiveControl(Edit);
    if (Form->ShowModal() != mrOk)
        return false;
    Value = Edit->Text();
    return true;
}

std::string InputBox(const std::string& ACaption, const std::string& APrompt, const std::string& ADefault)
{
    std::string Value = ADefault;
    // A cancelled query leaves Value as ADefault.
    InputQuery(ACaption, APrompt, Value);
    return Value;
}
