// TCapHelp: puts a "?" button into its form's caption bar, next to the system
// buttons. A click on it puts the form into context-help mode, in which the
// next click on a control asks for that control's help. The component also
// takes the application's help requests: with an HTML help file (ChmFile)
// context help goes to the HTML help control, else to the ordinary help
// file. It works by replacing the form's window procedure and OnDestroy.
#pragma once

#include "controls/WindowHook.h"
#include "platform/classes/controls/Application.h"
#include "platform/classes/controls/Form.h"

#include <string>

class EOwnerError : public Exception {
public:
    using Exception::Exception;
};

// The "?" button's rectangle in window coordinates for a frame (empty for a
// borderless form or one without a caption).
RECT CaptionHelpRect(TFormBorderStyle BorderStyle, TBorderIcons BorderIcons, int32_t FormWidth);

class TCapHelp : public TComponent {
public:
    // EOwnerError "Class of the owner is not a TForm!" unless the owner is a
    // form.
    explicit TCapHelp(TComponent* AOwner);
    ~TCapHelp() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    const std::string& ChmFile() const { return chmFile_; }
    void SetChmFile(const std::string& Value) { chmFile_ = Value; }
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    // Whether the button shows its pressed state while the mouse holds it.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);

    RECT ButtonRect() const { return rect_; }
    bool Pressed() const { return pressed_; }
    // Context help was asked for and no control has been picked yet.
    bool ContextHelpPending() const { return pending_; }

    // The form's OnDestroy while the component is hooked: the form's own
    // handler first, then the component lets go of the form and the
    // application's help.
    void FormDestroyHook(TObject* Sender);

private:
    struct THelpHook;
    struct TDestroyHook;

    TCustomForm* Form() const { return form_; }
    bool Designing() const { return ComponentState().Contains(csDesigning); }
    void Hook();
    void Unhook();
    // The application's help handler.
    bool Help(WORD Command, int32_t Data, bool& CallHelp);
    void ReleaseApplicationHelp();
    void ReleaseFormDestroy();
    template <class THook, class TEvent>
    void Unchain(TEvent& Current, TEvent TCapHelp::*Saved);

    LRESULT FormMessage(UINT Msg, WPARAM WParam, LPARAM LParam);
    LRESULT Press(UINT Msg, WPARAM WParam, LPARAM LParam);
    LRESULT TrackMove(LPARAM LParam);
    LRESULT Release(UINT Msg, WPARAM WParam, LPARAM LParam);
    bool InButton(POINT Screen) const;
    POINT ClientToScreenPoint(LPARAM LParam) const;
    void ComputeRect();
    void Draw();
    void PaintOver(const RECT& R);

    TCustomForm* form_;
    TWindowHook hook_;
    std::string chmFile_;
    bool visible_ = true;
    bool enabled_ = false;
    RECT rect_{};
    bool pressed_ = false;
    bool tracking_ = false;
    bool requested_ = false;
    bool pending_ = false;
    bool hooked_ = false;
    bool helpHeld_ = false;
    THelpEvent savedHelp_;
    TNotifyEvent savedDestroy_;
};
