// The form behind message boxes and message dialogs: a caption, maybe an
// icon, a word-wrapped text and a row of buttons, one of them the default
// (Enter) and maybe one the cancel button (Escape). Sizes follow the form's
// font (dialog units); the text is at most half the screen wide. The
// scripted user sees its text as the prompt's text.
#pragma once

#include "platform/classes/controls/ExtCtrls.h"
#include "platform/classes/controls/StdCtrls.h"

#include <optional>
#include <vector>

struct TDialogButtonSpec {
    std::string Name;
    std::string Caption;
    TModalResult Result = mrNone;
};

class TMessageForm : public TForm {
public:
    // Icon: a shared icon (from LoadIconA) shown at the top left, or 0.
    TMessageForm(TComponent* AOwner, const std::string& Caption, const std::string& Text,
                 const std::vector<TDialogButtonSpec>& Buttons, std::size_t DefaultIndex,
                 std::optional<std::size_t> CancelIndex, HICON Icon = 0);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    std::string PromptText() const override { return text_; }
    TButton* Button(std::size_t Index) const { return buttons_.at(Index); }
    std::size_t ButtonCount() const { return buttons_.size(); }
    // The label showing the text, and the icon's image (null without one).
    TLabel* Message() const { return message_; }
    TImage* Image() const { return image_; }

private:
    void AddButtons(const std::vector<TDialogButtonSpec>& Buttons, std::size_t DefaultIndex,
                    std::optional<std::size_t> CancelIndex);
    void AddIcon(HICON Icon);
    void AddMessage();
    void LayOut();

    std::string text_;
    std::vector<TButton*> buttons_;
    TLabel* message_ = nullptr;
    TImage* image_ = nullptr;
};

// Shows the form modally and frees it; returns its modal result.
TModalResult ExecuteAndFree(TCustomForm* Form);
