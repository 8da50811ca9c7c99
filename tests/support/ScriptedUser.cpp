/*
 * Holds a queue of expected modal prompts and, as the installed modal script, gets ModalShown for
 * each modal form that appears. ModalShown pops the front step, checks the form against it and
 * runs its action. Answer, Click and Press are all Work with a ready-made action. Failures set
 * mrCancel on the form so its modal loop ends. The constructor and destructor install and restore
 * the previous script, so scripted users can nest.
 */
#include "tests/support/ScriptedUser.h"

#include "platform/classes/controls/Application.h"
#include "platform/win/user/MessageQueue.h"
#include "platform/win/user/WindowFocus.h"

#include <algorithm>

namespace {

// Gives text such as "TMessageForm 'Confirm': 'Delete?'" from class name, caption and prompt text.
std::string Describe(const TCustomForm& Form)
{
    return Form.ClassName() + " '" + Form.Caption() + "': '" + Form.PromptText() + "'";
}

std::string WithoutAccelerator(std::string Caption)
{
    std::erase(Caption, '&');
    return Caption;
}

// Depth-first over the child controls in their order, returning the first match: an exact name, or
// the same caption once '&' is removed from both, so "OK" finds "&OK".
TControl* FindByNameOrCaption(const TWinControl& Parent, const std::string& Wanted)
{
    for (int32_t I = 0; I < Parent.ControlCount(); ++I) {
        TControl* Child = Parent.Controls(I);
        if (Child->Name() == Wanted || WithoutAccelerator(Child->Caption()) == WithoutAccelerator(Wanted))
            return Child;
        if (auto* Windowed = dynamic_cast<TWinControl*>(Child))
            if (TControl* Found = FindByNameOrCaption(*Windowed, Wanted))
                return Found;
    }
    return nullptr;
}

// Posts a left click in the middle of the control, to its own window or to
// its parent's.
void PostClick(TControl& Control)
{
    auto* Windowed = dynamic_cast<TWinControl*>(&Control);
    const HWND Target = Windowed ? Windowed->Handle() : Control.Parent()->Handle();
    // A windowed control gets the click in its own client coordinates, so the centre is half its
    // size; a non-windowed one is offset within its parent, e.g. Left 10 and Width 80 give X 50.
    const int32_t X = (Windowed ? 0 : Control.Left()) + Control.Width() / 2;
    const int32_t Y = (Windowed ? 0 : Control.Top()) + Control.Height() / 2;
    const LPARAM Point = MAKELPARAM(WORD(X), WORD(Y));
    // 0x0001 is MK_LBUTTON, the left button being held down during the press.
    PostMessageA(Target, WM_LBUTTONDOWN, 0x0001, Point);
    PostMessageA(Target, WM_LBUTTONUP, 0, Point);
}

// Posts a key message to the focused window (or the form) and handles what
// is queued, so that the next key finds the focus where this one left it.
void Deliver(TCustomForm& Form, UINT Message, WPARAM WParam, LPARAM LParam)
{
    const HWND Focus = GetFocus();
    // Falls back to the form's own window when nothing has focus.
    PostMessageA(Focus ? Focus : Form.Handle(), Message, WParam, LParam);
    Application->ProcessMessages();
}

} // namespace

// The current script is saved before this one is installed, so the destructor can put it back.
TScriptedUser::TScriptedUser(TFailure Fail) : fail_(std::move(Fail)), previous_(CurrentModalScript())
{
    InstallModalScript(this);
}

TScriptedUser::~TScriptedUser()
{
    InstallModalScript(previous_);
    // Each expected prompt that was never shown is reported as its own failure.
    for (const TStep& Step : steps_)
        fail_("Expected prompt never shown: " + Step.Form + " '" + Step.Text + "'");
}

TScriptedUser& TScriptedUser::Work(std::string Form, std::string Text, TWork Action)
{
    steps_.push_back({std::move(Form), std::move(Text), std::move(Action)});
    return *this;
}

TScriptedUser& TScriptedUser::Answer(std::string Form, std::string Text, TModalResult Result)
{
    return Work(std::move(Form), std::move(Text), [Result](TCustomForm& F) { F.SetModalResult(Result); });
}

TScriptedUser& TScriptedUser::Click(std::string Form, std::string Text, std::string Control)
{
    // The action calls this user's Fail, so a missing control cancels the form as well as
    // reporting.
    return Work(std::move(Form), std::move(Text), [this, Control](TCustomForm& F) {
        if (!ClickControl(F, Control))
            Fail(F, "No control '" + Control + "' to click on " + Describe(F));
    });
}

TScriptedUser& TScriptedUser::Press(std::string Form, std::string Text, std::vector<WORD> Keys)
{
    return Work(std::move(Form), std::move(Text), [Keys](TCustomForm& F) { PressKeys(F, Keys); });
}

void TScriptedUser::TypeChars(TCustomForm& Form, const std::string& Chars)
{
    for (char Char : Chars)
        Deliver(Form, WM_CHAR, WPARAM(uint8_t(Char)), 1);
}

void TScriptedUser::PressKeys(TCustomForm& Form, const std::vector<WORD>& Keys)
{
    for (WORD Key : Keys) {
        Deliver(Form, WM_KEYDOWN, Key, 1);
        // 0xC0000001 is a repeat count of one with the previous-state and transition bits set, as
        // key-up messages carry.
        Deliver(Form, WM_KEYUP, Key, LPARAM(0xC0000001u));
    }
}

bool TScriptedUser::ClickControl(TCustomForm& Form, const std::string& Control)
{
    TControl* Found = FindByNameOrCaption(Form, Control);
    if (Found)
        PostClick(*Found);
    return Found != nullptr;
}

void TScriptedUser::ModalShown(TCustomForm& Form)
{
    shown_.push_back(Form.Caption() + ": " + Form.PromptText());
    // A prompt with nothing left in the queue fails and is cancelled.
    if (steps_.empty()) {
        Fail(Form, "Unexpected prompt: " + Describe(Form));
        return;
    }
    // The step is removed before it is checked, so a mismatched prompt uses up its step and the
    // destructor does not report that step again.
    TStep Step = std::move(steps_.front());
    steps_.pop_front();
    // The form matches by class name or caption; an empty Text accepts any prompt text.
    const bool FormMatches = Step.Form == Form.ClassName() || Step.Form == Form.Caption();
    if (!FormMatches || (!Step.Text.empty() && Step.Text != Form.PromptText())) {
        Fail(Form, "Expected prompt " + Step.Form + " '" + Step.Text + "', shown " + Describe(Form));
        return;
    }
    // The step is already off the queue, so a nested modal form opened by this action is matched
    // against the next step.
    Step.Action(Form);
}

void TScriptedUser::ModalStuck(TCustomForm& Form)
{
    Fail(Form, "Modal form would wait forever: " + Describe(Form));
}

void TScriptedUser::Fail(TCustomForm& Form, const std::string& Message)
{
    // The modal result is set before fail_ is called, so the form ends whatever the failure
    // callback does.
    Form.SetModalResult(mrCancel);
    fail_(Message);
}
