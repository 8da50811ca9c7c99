// The seam through which tests answer modal forms: every modal form (message
// boxes and dialogs included) tells the installed script when it has shown,
// and when its wait could never end because nothing is queued or due.
#pragma once

#include <cstdint>

class TCustomForm;

class TModalScript {
public:
    virtual ~TModalScript() = default;
    // A modal form has shown and its loop is about to wait.
    virtual void ModalShown(TCustomForm& Form) = 0;
    // The modal form still waits, and no message, timer or device event
    // could ever end the wait.
    virtual void ModalStuck(TCustomForm& Form) = 0;
};

// nullptr: modal forms wait for the real user. The caller keeps the script
// alive while installed.
void InstallModalScript(TModalScript* Script);
TModalScript* CurrentModalScript();

// Nothing is queued and no timer or device event is due ever (a caret's
// blink aside): a wait for a message would block until something outside the
// program happens.
bool NothingQueuedOrDue();

// How long, on the clock, a scripted modal form may wait for its answer: a
// repeating timer (a caret blinking) keeps events due for ever, so a script
// that never answers is caught by time instead.
constexpr uint64_t ScriptedModalWaitLimitMs = 10 * 60 * 1000;
