// The form behind message boxes and message dialogs: a caption, a text and a
// row of buttons, one of them the default (Enter) and maybe one the cancel
// button (Escape). The scripted user sees its text as the prompt's text.
#pragma once

#include "platform/classes/StdCtrls.h"

#include <optional>
#include <vector>

struct TDialogButtonSpec {
    std::string Name;
    std::string Caption;
    TModalResult Result = mrNone;
};

class TMessageForm : public TForm {
public:
    TMessageForm(TComponent* AOwner, const std::string& Caption, const std::string& Text,
                 const std::vector<TDialogButtonSpec>& Buttons, std::size_t DefaultIndex,
                 std::optional<std::size_t> CancelIndex);

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    std::string PromptText() const override { return text_; }
    TButton* Button(std::size_t Index) const { return buttons_.at(Index); }
    std::size_t ButtonCount() const { return buttons_.size(); }

private:
    void LayOut();

    std::string text_;
    std::vector<TButton*> buttons_;
};

// Shows the form modally and frees it; returns its modal result.
TModalResult ExecuteAndFree(TCustomForm* Form);
