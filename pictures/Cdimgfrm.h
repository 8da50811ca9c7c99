// The window that shows the picture attached to the current disc. It keeps
// its place per disc in "Velmorin.ini" (fractions of the screen, written
// when the user moves or sizes it while a disc is loaded), and its popup menu
// detaches the picture or asks the main window for a new one.
#pragma once

#include "cdcommon/DiscIdentity.h"
#include "cdcommon/VelmorinSettings.h"
#include "pictures/Imager.h"
#include "platform/classes/controls/Form.h"
#include "platform/classes/controls/Menus.h"

// Posted to the window in Tag: the user asks to attach a new picture.
constexpr UINT WM_ATTACHPICTURE = WM_USER + 1;

class TCDImageFrm : public TForm {
public:
    explicit TCDImageFrm(TComponent* AOwner);
    ~TCDImageFrm() override;

    static const TMetaClass& StaticClass();
    const TMetaClass& ClassType() const override { return StaticClass(); }

    TSmartImage* CDImage = nullptr;
    TPopupMenu* ImageMenu = nullptr;
    // The disc whose picture the window shows; no usable disc while the main
    // window has none loaded.
    TDiscIdentity Disc;

    void FormResize(TObject* Sender);
    void DetachGraphicClick(TObject* Sender);
    void AttachNewClick(TObject* Sender);

    void WndProc(TMessage& Message) override;

    // Sets the bounds without saving them: placing is no move by the user.
    void Place(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
    // Shows the window; where it would cover the caption or menu bar of the
    // window in Tag (the main window), it is first placed beside that
    // window, on the side where it shows largest: whole when it fits there,
    // else shrunk to the room keeping its shape. Where that would leave it
    // less than half its size, it goes just below the bar.
    void ShowClearOfMainWindow();

private:
    // The loaded disc's section; empty while no usable disc is loaded or
    // the window is being placed ("CD0" is never written).
    std::string DiscSection() const;
    // Shown at bounds other than those the program gave it or last saved.
    bool MovedByUser() const;

    bool placing_ = false;
    // Where the window was placed, shown or last saved.
    TPlacement known_;
};

extern TCDImageFrm* CDImageFrm;
