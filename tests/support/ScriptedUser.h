// The scripted user of tests: a queue of the modal prompts a test expects
// (a form's class name or caption, and its text when given), each with what
// the user does: answer with a modal result, click a control, press keys,
// or work the form through a callback (which may type, press and click). A
// modal form that shows with nothing expected, or other than expected, or
// that would wait forever, is reported as a failure and ended with mrCancel
// at once, so no test ever blocks in a modal loop.
//
//   TScriptedUser User([](const std::string& Failure) { ADD_FAILURE() << Failure; });
//   User.Answer("Confirm", "Delete the track?", mrYes)
//       .Click("TTrackForm", "", "OK");
#pragma once

#include "platform/classes/controls/Form.h"
#include "platform/classes/controls/ModalScript.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class TScriptedUser : public TModalScript {
public:
    using TFailure = std::function<void(const std::string& Message)>;
    using TWork = std::function<void(TCustomForm& Form)>;

    // Installs itself; failures go to Fail.
    explicit TScriptedUser(TFailure Fail);
    // Puts the previous script back; expected prompts that never came are a
    // failure.
    ~TScriptedUser() override;
    TScriptedUser(const TScriptedUser&) = delete;
    TScriptedUser& operator=(const TScriptedUser&) = delete;

    // Form: the class name or the caption; Text: the prompt text (a message
    // form's message), empty for any.
    TScriptedUser& Answer(std::string Form, std::string Text, TModalResult Result);
    // Clicks the control named Control, or captioned so ('&' ignored).
    TScriptedUser& Click(std::string Form, std::string Text, std::string Control);
    // Presses and releases each virtual key in the focused control.
    TScriptedUser& Press(std::string Form, std::string Text, std::vector<WORD> Keys);
    TScriptedUser& Work(std::string Form, std::string Text, TWork Action);

    // What the steps do, for callbacks that do several things in one form.
    static void TypeChars(TCustomForm& Form, const std::string& Chars);
    static void PressKeys(TCustomForm& Form, const std::vector<WORD>& Keys);
    // False when the form has no such control.
    static bool ClickControl(TCustomForm& Form, const std::string& Control);

    // Expected prompts not shown yet.
    std::size_t Pending() const { return steps_.size(); }
    // Every prompt shown so far, as "caption: text".
    const std::vector<std::string>& Shown() const { return shown_; }

private:
    struct TStep {
        std::string Form;
        std::string Text;
        TWork Action;
    };

    void ModalShown(TCustomForm& Form) override;
    void ModalStuck(TCustomForm& Form) override;
    void Fail(TCustomForm& Form, const std::string& Message);

    TFailure fail_;
    TModalScript* previous_;
    std::deque<TStep> steps_;
    std::vector<std::string> shown_;
};
